#pragma once

// Helpers of the store tests: a scratch folder, the object factory filled with every
// class of the program (plus the document-core test classes and a mesh class for
// generated geometry), a filler that moves every attribute away from its default,
// direct access to a project file's rows for checks and tampering, and a scope in
// which a file can only be read.

#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject3D.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"

#include "../scene/data/DocumentState.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

// Readable failures: gtest prints QString as its text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Vorn::Testing {

inline const QString kStoreTestMeshType = QStringLiteral("StoreTestMesh");

// Readable failure messages from texts and lists of texts.
inline std::string storeText(const QString &text)
{
    return text.toStdString();
}

inline std::string storeText(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// StoreTestMesh: the generated 3D member of a composite (a mesh class of its own
// does not exist yet).
class StoreTestMesh : public SceneObject3D
{
public:
    QString typeName() const override { return kStoreTestMeshType; }
    AttributeVectorList &vertices = meshVerticesAttribute();
    AttributeVectorList &edges = meshEdgesAttribute();
};

inline void registerStoreTestTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerDocumentObjectTypes();
        registerTestTypes();
        DocumentObjectFactory::registerClass<StoreTestMesh>(kStoreTestMeshType);
    });
}

// A scratch folder that others may enter (for the read-only cases, which run as
// another user when the tests run as root).
class StoreScratch
{
public:
    StoreScratch() { ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A value of the same kind as the attribute's current one and different from it;
// links point at the given targets. Invalid for a kind the filler does not know.
inline QVariant storeChangedValue(const Attribute &attribute, int seed, const std::vector<UniqueId> &targets)
{
    const QString kind = attribute.typeName();
    const QVariant current = attribute.value();
    const double d = 1.25 + 0.125 * seed;
    const QString target = targets[size_t(seed) % targets.size()].toString();
    const QString other = targets[size_t(seed + 1) % targets.size()].toString();
    QVariantList list = current.toList();
    if (kind == QLatin1String("AttributeFloat"))
        return current.toDouble() + d;
    if (kind == QLatin1String("AttributeInt"))
        return current.toInt() + 7 + seed;
    if (kind == QLatin1String("AttributeBool"))
        return !current.toBool();
    if (kind == QLatin1String("AttributeString"))
        return current.toString() + QStringLiteral(" \u2713 \"%1\"\n\u00e9").arg(seed);
    if (kind == QLatin1String("AttributeFloatList"))
        return list << d << -0.5;
    if (kind == QLatin1String("AttributeIntList"))
        return list << 3 + seed << -4;
    if (kind == QLatin1String("AttributeStringList"))
        return list << QStringLiteral("a") << QStringLiteral("b \u00e9") << QString();
    if (kind == QLatin1String("AttributeVector")) {
        while (list.size() < 3)
            list.append(0.0);
        return QVariantList{list[0].toDouble() + d, list[1].toDouble() - 2.25, list[2].toDouble() + 0.5};
    }
    if (kind == QLatin1String("AttributeVectorList"))
        return list << QVariant(QVariantList{d, -1.0, 2.0}) << QVariant(QVariantList{0.0, d, -3.5});
    if (kind == QLatin1String("AttributePlacement"))
        return QVariantMap{{QStringLiteral("position"), QVariantList{d, 2.0, -3.0}},
                           {QStringLiteral("rotation"), QVariantList{0.5, 0.5, -0.5, 0.5}}};
    if (kind == QLatin1String("AttributeLink"))
        return target;
    if (kind == QLatin1String("AttributeLinkList"))
        return list << target << other << target;
    return {};
}

// Gives every attribute of the object (but its instance schema) a changed value
// through the unrecorded setter; returns the kinds it could not fill.
inline QStringList storeFill(DocumentObject &object, int seed, const std::vector<UniqueId> &targets)
{
    QStringList unknown;
    for (Attribute *attribute : object.attributes()) {
        if (attribute->name() == QLatin1String("InstanceSchema"))
            continue;
        const QVariant changed = storeChangedValue(*attribute, seed++, targets);
        if (!changed.isValid())
            unknown.append(attribute->typeName());
        else
            attribute->setValue(changed);
    }
    return unknown;
}

inline QMap<QString, QString> storeStamps(const Document &document)
{
    QMap<QString, QString> out;
    for (const auto &object : document.objects())
        out.insert(object->id().toString(), canonical(object->modifiedStamps()));
    return out;
}

inline QStringList storeIdsInOrder(const Document &document)
{
    QStringList out;
    for (const auto &object : document.objects())
        out.append(object->id().toString());
    return out;
}

struct StoreFileRow
{
    QString id;
    QString typeName;
    QByteArray data;
    friend bool operator==(const StoreFileRow &, const StoreFileRow &) = default;
};

// The objects rows in stored order, read over a connection of their own.
inline std::vector<StoreFileRow> storeFileRows(const QString &path)
{
    std::vector<StoreFileRow> rows;
    SqliteDatabase db;
    if (!db.open(path))
        return rows;
    SqliteStatement query(db, QStringLiteral("SELECT id, type_name, data FROM objects"));
    while (query.step() == SqliteStatement::Row)
        rows.push_back({query.columnText(0), query.columnText(1), query.columnBlob(2)});
    return rows;
}

// The data column of a stack table in position order, or the metadata as a map.
inline QStringList storeStackRows(const QString &path, const QString &table)
{
    QStringList rows;
    SqliteDatabase db;
    if (!db.open(path))
        return rows;
    SqliteStatement query(db, QStringLiteral("SELECT data FROM %1 ORDER BY position").arg(table));
    while (query.step() == SqliteStatement::Row)
        rows.append(query.columnText(0));
    return rows;
}

inline QMap<QString, QString> storeMetadata(const QString &path)
{
    QMap<QString, QString> out;
    SqliteDatabase db;
    if (!db.open(path))
        return out;
    SqliteStatement query(db, QStringLiteral("SELECT key, value FROM metadata"));
    while (query.step() == SqliteStatement::Row)
        out.insert(query.columnText(0), query.columnText(1));
    return out;
}

// Runs the test's own constant SQL on the file; returns the error text, empty on success.
inline QString storeExec(const QString &path, const QString &sql)
{
    SqliteDatabase db;
    if (!db.open(path) || !db.exec(sql))
        return db.lastError();
    return {};
}

// Runs one of the test's statements with bound values: texts for strings, blobs
// for byte arrays, numbers for the rest. Returns the error text, empty on success.
inline QString storeRun(const QString &path, const QString &sql, const QVariantList &values)
{
    SqliteDatabase db;
    if (!db.open(path))
        return db.lastError();
    SqliteStatement statement(db, sql);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        const bool bound = v.typeId() == QMetaType::QByteArray ? statement.bindBlob(i + 1, v.toByteArray())
                           : v.typeId() == QMetaType::QString  ? statement.bindText(i + 1, v.toString())
                                                               : statement.bindDouble(i + 1, v.toDouble());
        if (!bound)
            return statement.lastError();
    }
    if (!statement.execute())
        return statement.lastError();
    return {};
}

// Replaces (or adds) one objects row with bound values.
inline QString storeWriteRow(const QString &path, const QString &id, const QString &typeName, const QByteArray &data,
                             bool asText = false)
{
    SqliteDatabase db;
    if (!db.open(path))
        return db.lastError();
    SqliteStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO objects (id, type_name, data) VALUES (?, ?, ?)"));
    const bool bound = insert.bindText(1, id) && insert.bindText(2, typeName)
                       && (asText ? insert.bindText(3, QString::fromUtf8(data)) : insert.bindBlob(3, data));
    if (!bound || !insert.execute())
        return insert.lastError();
    return {};
}

// Every row of the test's own query, each column as the bytes SQLite gives for it
// (numbers as their text), rows sorted so that unordered tables compare.
inline std::vector<std::vector<QByteArray>> storeRows(const QString &path, const QString &sql, int columns)
{
    std::vector<std::vector<QByteArray>> rows;
    SqliteDatabase db;
    if (!db.open(path))
        return rows;
    SqliteStatement query(db, sql);
    while (query.step() == SqliteStatement::Row) {
        std::vector<QByteArray> row;
        for (int c = 0; c < columns; ++c)
            row.push_back(query.columnBlob(c));
        rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The application object that pixmaps need; made once, kept for the whole run.
inline void storeGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_store";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

// A picture with a pattern of its own for each seed, and the same as file bytes.
inline QImage storePicture(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((x * 7 + seed * 40) & 255, (y * 5 + seed) & 255, (x + y) & 255, 255 - seed));
    }
    return image;
}

inline QByteArray storeEncoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QByteArray storeFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// StoreReadOnlyScope: the file is read-only for this process while the scope lives.
// Permission bits do not stop root, so a root test run acts as "nobody" meanwhile.
class StoreReadOnlyScope
{
public:
    explicit StoreReadOnlyScope(const QString &path) : m_path(QFile::encodeName(path))
    {
        ::chmod(m_path.constData(), 0444);
        if (::geteuid() == 0)
            m_dropped = ::seteuid(65534) == 0;
    }
    ~StoreReadOnlyScope()
    {
        if (m_dropped)
            (void)!::seteuid(0);
        ::chmod(m_path.constData(), 0644);
    }
    StoreReadOnlyScope(const StoreReadOnlyScope &) = delete;
    StoreReadOnlyScope &operator=(const StoreReadOnlyScope &) = delete;

    // False when the file could not be made read-only for this process.
    bool active() const { return ::faccessat(AT_FDCWD, m_path.constData(), W_OK, AT_EACCESS) != 0; }

private:
    QByteArray m_path;
    bool m_dropped = false;
};

} // namespace Vorn::Testing
