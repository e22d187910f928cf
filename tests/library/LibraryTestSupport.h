#pragma once

// Helpers of the library tests: a document with registered object types,
// rectangles made inside an undo step, and saving and reopening a project file.

#include "WidgetTestSupport.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentStore.h"

#include <QTemporaryDir>

#include <memory>

namespace VornLibraryTest {

inline void setUpLibraryTest()
{
    VornTest::app();
    static const bool registered = [] {
        Vorn::registerDocumentObjectTypes();
        return true;
    }();
    (void)registered;
}

// A rectangle from (x1, y1) to (x2, y2) in scene units, made in the caller's
// open transaction (or unrecorded without one).
inline Vorn::RectangleObject *addRectangle(Vorn::Document &document, double x1, double y1, double x2, double y2)
{
    auto *rect = document.createObject<Vorn::RectangleObject>();
    rect->corner1Attribute().set(0.0, 0.0, 0.0);
    rect->corner2Attribute().set(x2 - x1, y2 - y1, 0.0);
    rect->locationAttribute().set(x1, y1, 0.0);
    return rect;
}

// An asset "name" holding one rectangle per entry, made as one committed step.
inline Vorn::Asset *addAsset(Vorn::Document &document, const QString &name, int rectangles = 1)
{
    document.openTransaction(QStringLiteral("Make Asset"));
    auto *asset = document.createObject<Vorn::Asset>();
    asset->nameAttribute().set(name);
    for (int i = 0; i < rectangles; ++i) {
        Vorn::RectangleObject *rect = addRectangle(document, 100.0 * i, 0.0, 100.0 * i + 50.0, 40.0);
        rect->parentAssetLink().set(asset);
        asset->childObjectsAttribute().append(rect);
    }
    document.commitTransaction();
    return asset;
}

// Saves the document into the path and loads it back into a new document.
inline std::unique_ptr<Vorn::Document> saveAndReopen(Vorn::Document &document, const QString &path)
{
    {
        Vorn::DocumentStore store;
        if (!store.open(path) || !store.save(&document))
            return nullptr;
    }
    auto reopened = std::make_unique<Vorn::Document>();
    Vorn::DocumentStore store;
    if (!store.open(path) || !store.load(reopened.get(), true, true))
        return nullptr;
    return reopened;
}

template <typename T>
QList<T *> objectsOf(const Vorn::Document &document)
{
    QList<T *> out;
    for (const auto &owned : document.objects()) {
        if (auto *t = qobject_cast<T *>(owned.get()))
            out.append(t);
    }
    return out;
}

} // namespace VornLibraryTest
