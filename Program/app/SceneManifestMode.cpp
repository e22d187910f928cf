#include "app/SceneManifestMode.h"

#include "app/DwgExportMode.h"
#include "app/HeadlessModes.h"
#include "devtools/selftests/SelfTestOutput.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace Vorn {

namespace {

const char *const kSceneManifestUsage = "Usage: MirlowApp --scene-manifest <in> <out.json> [--scale N]\n";

int sceneManifestModeRun(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QLatin1String("--scene-manifest"));
    const QStringList rest = arguments.mid(at + 1);
    if (rest.size() < 2 || rest.at(0).startsWith(QLatin1Char('-')) || rest.at(1).startsWith(QLatin1Char('-'))) {
        std::fputs(kSceneManifestUsage, stderr);
        std::fflush(stderr);
        return 64;
    }
    double scale = 0.0;
    bool scaleGiven = false;
    if (const int refused = headlessScaleOption(arguments, kSceneManifestUsage, &scale, &scaleGiven))
        return refused;
    return runSceneManifest(rest.at(0), rest.at(1), scale, scaleGiven);
}

QJsonObject sceneManifestObject(const SceneObject *object)
{
    QJsonObject record;
    record.insert(QStringLiteral("type"), object->typeName());
    if (auto *type = qobject_cast<const ObjectType *>(object->objectTypeLink().target())) {
        record.insert(QStringLiteral("layer"), type->path());
        record.insert(QStringLiteral("visible"), type->effectiveVisibility());
    }
    const QRectF bounds = object->boundingRect();
    if (bounds.width() != 0.0 || bounds.height() != 0.0)
        record.insert(QStringLiteral("bounds"),
                      QJsonArray{bounds.x(), bounds.y(), bounds.x() + bounds.width(), bounds.y() + bounds.height()});
    QJsonArray verts;
    for (const QPointF &point : object->keyPoints())
        verts.append(QJsonArray{point.x(), point.y()});
    record.insert(QStringLiteral("verts"), verts);
    return record;
}

} // namespace

int runSceneManifest(const QString &inputPath, const QString &outputPath, double scale, bool scaleGiven)
{
    Document document;
    double used = 0.0;
    int entities = 0;
    GeneralSceneDescription *model =
        scanDwg(&document, inputPath, scale, scaleGiven, QStringLiteral("scene-manifest"), &used, &entities);
    if (!model)
        return 1;
    QJsonArray objects;
    for (DocumentObject *entry : model->objectsAttribute().targets())
        if (auto *object = qobject_cast<SceneObject *>(entry))
            objects.append(sceneManifestObject(object));
    QList<ObjectType *> types;
    for (const auto &owned : document.objects())
        if (auto *type = qobject_cast<ObjectType *>(owned.get()))
            types.append(type);
    std::stable_sort(types.begin(), types.end(),
                     [](const ObjectType *a, const ObjectType *b) { return a->path() < b->path(); });
    QJsonArray layers;
    for (const ObjectType *type : std::as_const(types)) {
        QJsonObject layer;
        layer.insert(QStringLiteral("effectiveVisibility"), type->effectiveVisibility());
        layer.insert(QStringLiteral("name"), type->path());
        layer.insert(QStringLiteral("visibility"), type->visibility());
        layers.append(layer);
    }
    QJsonObject manifest;
    manifest.insert(QStringLiteral("source"), QFileInfo(inputPath).fileName());
    manifest.insert(QStringLiteral("scale"), used);
    manifest.insert(QStringLiteral("entityCount"), entities);
    manifest.insert(QStringLiteral("objectCount"), objects.size());
    manifest.insert(QStringLiteral("layers"), layers);
    manifest.insert(QStringLiteral("objects"), objects);
    // Written whole or not at all: a failed write leaves no cut-off manifest.
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(manifest).toJson(QJsonDocument::Indented)) < 0
        || !file.commit()) {
        printLine(QStringLiteral("scene-manifest: cannot write %1").arg(outputPath));
        return 3;
    }
    printLine(QStringLiteral("scene-manifest: %1 -> %2 (%3 objects, scale=%4)")
                  .arg(QFileInfo(inputPath).fileName(), outputPath)
                  .arg(objects.size())
                  .arg(QString::number(used, 'g', 6)));
    return 0;
}

void registerSceneManifestMode()
{
    registerHeadlessMode(QStringLiteral("--scene-manifest"), &sceneManifestModeRun);
}

} // namespace Vorn
