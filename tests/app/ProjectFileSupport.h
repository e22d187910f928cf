#pragma once

// Writes a real project file of n line objects for the start-up tests.

#include "app/ObjectTypeRegistration.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "store/DocumentStore.h"

#include <QFile>
#include <QVariantList>

#include <memory>

namespace VornTest {

// The lines take the stroke colour when one is given (ARGB, alpha non-zero).
inline bool writeProjectFile(const QString &path, int lines, uint strokeColour = 0)
{
    static const bool registered = [] {
        Vorn::registerProgramObjectTypes();
        return true;
    }();
    Q_UNUSED(registered);
    Vorn::Document document;
    for (int i = 0; i < lines; ++i) {
        std::unique_ptr<Vorn::DocumentObject> line(Vorn::DocumentObjectFactory::create(QStringLiteral("LineObject")));
        if (Vorn::Attribute *end = line->attribute(QStringLiteral("EndPoint")))
            end->setValue(QVariantList{100.0 + i, 50.0, 0.0});
        if (Vorn::Attribute *label = line->attribute(QStringLiteral("Label")))
            label->setValue(QStringLiteral("line %1").arg(i));
        Vorn::Attribute *stroke = line->attribute(QStringLiteral("StrokeColor"));
        if (stroke && strokeColour != 0)
            stroke->setValue(strokeColour);
        document.addObject(std::move(line));
    }
    Vorn::DocumentStore store;
    return store.open(path) && store.save(&document);
}

// Writes the bytes as the whole file; whether that worked.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace VornTest
