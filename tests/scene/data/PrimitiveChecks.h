#pragma once

// Shared checks of the 2D primitive tests: rounded text forms of points, boxes,
// handles, edges and values (so a table compares whole lists and a failure shows
// them), the attribute-map round trip through the factory, a table-driven vertex
// edit inside an open transaction, and one recorded edit undone and redone.

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneObject2D.h"

#include "DocumentState.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace Vorn::Testing {

// Readable failures: gtest prints std::string as text.
inline std::string primText(const QString &text)
{
    return text.toStdString();
}

inline std::string primText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Six decimals, and -0 shown as 0: geometry is compared up to rounding.
inline QString roundedNumber(double v)
{
    return QString::number(std::round(v * 1e6) / 1e6 + 0.0, 'g', 15);
}

inline QString roundedText(QPointF p)
{
    return QLatin1Char('(') + roundedNumber(p.x()) + QStringLiteral(", ") + roundedNumber(p.y()) + QLatin1Char(')');
}

inline QString roundedText(const QList<QPointF> &points)
{
    QStringList parts;
    for (const QPointF &p : points)
        parts.append(roundedText(p));
    return parts.join(QLatin1Char(' '));
}

inline QString roundedText(const QRectF &r)
{
    return QStringLiteral("[%1 %2 %3 %4]")
        .arg(roundedNumber(r.x()), roundedNumber(r.y()), roundedNumber(r.width()), roundedNumber(r.height()));
}

inline QString roundedText(const QList<EditHandle> &handles)
{
    QStringList parts;
    for (const EditHandle &h : handles)
        parts.append(QString::number(h.index) + QLatin1Char('@') + roundedText(h.position)
                     + (h.removable ? QStringLiteral("r") : QString()));
    return parts.join(QLatin1Char(' '));
}

inline QString roundedText(const QList<QLineF> &edges)
{
    QStringList parts;
    for (const QLineF &e : edges)
        parts.append(roundedText(e.p1()) + QStringLiteral("-") + roundedText(e.p2()));
    return parts.join(QLatin1Char(' '));
}

// A stored value with its numbers rounded: vectors as lists, doubles, other kinds as text.
inline QString roundedValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return roundedNumber(v.toDouble());
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts.append(roundedValue(e));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return canonical(v);
}

inline QVariantList xyz(double x, double y, double z = 0.0)
{
    return {x, y, z};
}

// `fill` with a placement added: location, turn about z, and x and y scale.
inline QVariantMap withPlacement(QVariantMap fill, double x, double y, double rotationZ, double sx = 1.0, double sy = 1.0)
{
    fill.insert(QStringLiteral("Location"), xyz(x, y));
    fill.insert(QStringLiteral("Rotation"), xyz(0.0, 0.0, rotationZ));
    fill.insert(QStringLiteral("Scale"), xyz(sx, sy, 1.0));
    return fill;
}

// The names an object registered after those of SceneObject2D, in order.
inline QStringList ownAttributeNames(const DocumentObject &object)
{
    QStringList names;
    bool own = false;
    for (const Attribute *attr : object.attributes()) {
        if (own)
            names.append(attr->name());
        if (attr->name() == QLatin1String("ExtrudeHeight"))
            own = true;
    }
    return names;
}

// Everything a view, snapping and editing read from a primitive, as one text.
inline QString geometrySignature(const SceneObject2D &object)
{
    return QStringLiteral("box %1 | keys %2 | outline %3 %4 | handles %5 | edges %6")
        .arg(roundedText(object.boundingRect()), roundedText(object.keyPoints()), roundedText(object.outlinePoints(48)),
             object.isClosed() ? QStringLiteral("closed") : QStringLiteral("open"), roundedText(object.editHandles()),
             roundedText(object.edgeSegments()));
}

// A new object of `typeName` from the factory, filled by name from `fill`.
inline std::unique_ptr<SceneObject2D> makePrimitive(const QString &typeName, const QVariantMap &fill = {})
{
    registerDocumentObjectTypes();
    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(typeName));
    auto *primitive = qobject_cast<SceneObject2D *>(made.get());
    if (!primitive)
        return nullptr;
    made.release();
    primitive->setValues(fill);
    return std::unique_ptr<SceneObject2D>(primitive);
}

// Creates `typeName`, fills it, reads its map, rebuilds a second object by type
// name from that map and expects the two to agree in every value and in geometry,
// and every filled value to have arrived under its name.
inline void expectFactoryRoundTrip(const QString &typeName, const QVariantMap &fill)
{
    SCOPED_TRACE(typeName.toStdString());
    std::unique_ptr<SceneObject2D> original = makePrimitive(typeName, fill);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->typeName(), typeName);
    const QVariantMap map = original->values();
    for (auto it = fill.cbegin(); it != fill.cend(); ++it)
        EXPECT_EQ(primText(canonical(map.value(it.key()))), primText(canonical(it.value()))) << it.key().toStdString();

    std::unique_ptr<DocumentObject> made(DocumentObjectFactory::create(typeName));
    ASSERT_NE(made, nullptr);
    made->materializeDynamicAttributes(map);
    made->setValues(map);
    auto *rebuilt = qobject_cast<SceneObject2D *>(made.get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->typeName(), typeName);
    EXPECT_EQ(primText(canonical(rebuilt->values())), primText(canonical(map)));
    EXPECT_EQ(primText(geometrySignature(*rebuilt)), primText(geometrySignature(*original)));
}

// One row of a vertex-edit table: the object's values, the edit, whether it is
// accepted, and the values expected afterwards (only those listed are checked).
struct PrimitiveEditCase
{
    const char *name;
    QVariantMap fill;
    std::function<bool(SceneObject2D &)> edit;
    bool accepted;
    QVariantMap expected;
};

// Runs the edit on a filled object of `typeName` in a document inside an open
// transaction: an accepted edit leaves the expected values, a refused one leaves
// every value as it was and records nothing.
inline void runPrimitiveEditCase(const QString &typeName, const PrimitiveEditCase &row)
{
    SCOPED_TRACE(row.name);
    Document doc;
    std::unique_ptr<SceneObject2D> made = makePrimitive(typeName, row.fill);
    ASSERT_NE(made, nullptr);
    SceneObject2D *object = made.get();
    doc.addObject(std::move(made));
    const QVariantMap before = object->values();
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    EXPECT_EQ(row.edit(*object), row.accepted);
    if (row.accepted) {
        for (auto it = row.expected.cbegin(); it != row.expected.cend(); ++it) {
            const Attribute *attr = object->attribute(it.key());
            ASSERT_NE(attr, nullptr) << it.key().toStdString();
            EXPECT_EQ(primText(roundedValue(attr->value())), primText(roundedValue(it.value()))) << it.key().toStdString();
        }
    } else {
        EXPECT_EQ(primText(canonical(object->values())), primText(canonical(before)));
        EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    }
    doc.commitTransaction();
}

// Adds a filled object of `typeName` to a document, runs `edit` as one step, and
// expects undo to restore the state before and redo the state after, geometry included.
inline void expectEditUndoesAndRedoes(const QString &typeName, const QVariantMap &fill,
                                      const std::function<void(SceneObject2D &)> &edit)
{
    SCOPED_TRACE(typeName.toStdString());
    Document doc;
    std::unique_ptr<SceneObject2D> made = makePrimitive(typeName, fill);
    ASSERT_NE(made, nullptr);
    SceneObject2D *object = made.get();
    doc.addObject(std::move(made));
    const DocState before = capture(doc);
    const QString geometryBefore = geometrySignature(*object);
    doc.openTransaction(QStringLiteral("Edit"));
    edit(*object);
    doc.commitTransaction();
    const DocState after = capture(doc);
    const QString geometryAfter = geometrySignature(*object);
    ASSERT_FALSE(differences(before, after).isEmpty()) << "the edit changed nothing";

    doc.undo();
    EXPECT_EQ(primText(differences(before, capture(doc))), "");
    EXPECT_EQ(primText(geometrySignature(*object)), primText(geometryBefore));
    doc.redo();
    EXPECT_EQ(primText(differences(after, capture(doc))), "");
    EXPECT_EQ(primText(geometrySignature(*object)), primText(geometryAfter));
}

} // namespace Vorn::Testing
