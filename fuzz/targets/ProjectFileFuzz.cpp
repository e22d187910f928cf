// A project file: what a user opens, often made by someone else. Loaded with
// its history, then what the program does with what loads: bounds of every
// object, copy and paste into another drawing, save.

#include "FuzzProject.h"
#include "FuzzTarget.h"

#include "ops/Clipboard.h"
#include "scene/data/SceneObject.h"

#include <QMimeData>

VORN_FUZZ_TARGET(ProjectFile)
{
    Vorn::Document document;
    if (!VornFuzz::loadProject(VornFuzz::inputBytes(data, size), &document, true))
        return 0;
    QList<Vorn::DocumentObject *> all;
    for (const auto &object : document.objects()) {
        if (auto *scene = qobject_cast<Vorn::SceneObject *>(object.get()))
            (void)scene->boundingRect();
        all.append(object.get());
    }
    if (const std::unique_ptr<QMimeData> copied = Vorn::Clipboard::objectsToMimeData(all)) {
        Vorn::Document other;
        (void)Vorn::Clipboard::pasteMimeData(&other, copied.get(), Vorn::Clipboard::PasteMode::Offset, QPointF());
    }
    (void)VornFuzz::saveProject(&document);
    return 0;
}

#ifdef VORN_FUZZ_ENGINE
VORN_FUZZ_MUTATOR(ProjectFile)
{
    return VornFuzz::mutateProjectRows(data, size, maxSize, seed, {"objects", "objects", "objects", "metadata"});
}
#endif
