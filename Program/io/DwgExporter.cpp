#include "io/DwgExporter.h"

#include "scene/data/ArcObject.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/HatchObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SplineObject.h"
#include "scene/data/TextObject.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QUuid>

namespace Vorn {

namespace {

// DwgExporterCounts: what the warnings report.
struct DwgExporterCounts
{
    QMap<QString, int> unsupported;
    int missingImages = 0;
    int textureWithoutImage = 0;
};

QList<QList<QPointF>> dwgExporterLoop(const QList<QPointF> &points)
{
    return {points};
}

// The records of one 2D object, appended in their order: its fill, its image,
// then its outline.
void dwgExporterRecords(const SceneObject2D *object, double unitScale, DxfImageExportState &images,
                        DwgExporterCounts &counts, QJsonArray &entities)
{
    const QString type = object->typeName();
    const QString layer = DxfRecords::layerNameFor(object);
    const StrokeFillAttributes &fill = object->strokeFill();
    const bool closed = fill.isClosed.get();
    const int fillType = fill.fillType.get();
    const bool visibleFill = fill.fillOpacity.get() > 0.001;
    const bool filled = closed && (fillType == 0 || fillType == 2) && visibleFill;
    const bool textured = closed && fillType == 1 && visibleFill;
    bool outline = true;
    if (textured) {
        outline = false;
        if (type != QLatin1String("RectangleObject") && type != QLatin1String("TextObject"))
            ++counts.textureWithoutImage;
    }
    if (fill.strokeWidth.get() > 0.0)
        outline = true;
    else if (filled)
        outline = false;

    const auto add = [&entities](const QJsonObject &record) {
        if (!record.isEmpty())
            entities.append(record);
    };
    if (type == QLatin1String("CircleObject") || type == QLatin1String("ArcObject")
        || type == QLatin1String("EllipseObject") || type == QLatin1String("SplineObject")) {
        if (filled) {
            const QList<QPointF> polygon = DxfRecords::outlinePolygon(object);
            if (polygon.size() > 2)
                add(DxfRecords::fillRecord(object, dwgExporterLoop(polygon), unitScale, layer));
        }
        if (!outline)
            return;
        if (const auto *circle = qobject_cast<const CircleObject *>(object))
            add(DxfRecords::circleRecord(circle, circle->radiusAttribute().get(), unitScale, layer));
        else if (const auto *arc = qobject_cast<const ArcObject *>(object))
            add(DxfRecords::arcRecord(arc, unitScale, layer));
        else if (const auto *ellipse = qobject_cast<const EllipseObject *>(object))
            add(DxfRecords::ellipseRecord(ellipse, unitScale, layer));
        else if (const auto *spline = qobject_cast<const SplineObject *>(object))
            add(DxfRecords::splineRecord(spline, unitScale, layer));
    } else if (type == QLatin1String("LineObject")) {
        add(DxfRecords::lineRecord(object, unitScale, layer));
    } else if (type == QLatin1String("PointObject")) {
        add(DxfRecords::pointRecord(object, unitScale, layer));
    } else if (type == QLatin1String("TextObject")) {
        add(DxfRecords::textRecord(qobject_cast<const TextObject *>(object), unitScale, layer));
    } else if (type == QLatin1String("RectangleObject")) {
        const auto *rectangle = qobject_cast<const RectangleObject *>(object);
        if (filled) {
            const glm::dvec3 c1 = rectangle->corner1Attribute().get(), c2 = rectangle->corner2Attribute().get();
            add(DxfRecords::fillRecord(
                object, {{QPointF(c1.x, c1.y), QPointF(c2.x, c1.y), QPointF(c2.x, c2.y), QPointF(c1.x, c2.y)}},
                unitScale, layer));
        }
        if (textured) {
            const QJsonObject image = DxfRecords::imageRecord(rectangle, unitScale, layer, images);
            if (image.isEmpty())
                ++counts.missingImages;
            add(image);
        }
        if (outline)
            add(DxfRecords::rectangleOutlineRecord(rectangle, unitScale, layer));
    } else if (type == QLatin1String("PolylineObject")) {
        const auto *polyline = qobject_cast<const PolylineObject *>(object);
        if (filled) {
            QList<QPointF> loop;
            for (const glm::dvec3 &p : polyline->pointsAttribute().get())
                loop.append(QPointF(p.x, p.y));
            add(DxfRecords::fillRecord(object, dwgExporterLoop(loop), unitScale, layer));
        }
        if (outline)
            add(DxfRecords::polylineRecord(polyline, unitScale, layer));
    } else if (type == QLatin1String("HatchObject")) {
        add(DxfRecords::hatchRecord(qobject_cast<const HatchObject *>(object), unitScale, layer));
    } else {
        ++counts.unsupported[type];
    }
}

} // namespace

DwgExporter::ExportResult DwgExporter::exportToDxf(GeneralSceneDescription *scene, const QString &outputPath,
                                                   double unitScale, const QString &workerPath,
                                                   DocumentAssetStore *assetStore)
{
    ExportResult result;
    const QFileInfo output(outputPath);
    ImageExportState images;
    images.store = assetStore;
    images.imagesDirName = output.completeBaseName() + QStringLiteral("_images");
    images.imagesDirPath = output.absolutePath() + QLatin1Char('/') + images.imagesDirName;
    if (!scene) {
        result.error = QStringLiteral("exportToDxf: null GeneralSceneDescription");
        return result;
    }
    if (!(unitScale > 0.0)) {
        result.error = QStringLiteral("exportToDxf: unitScale must be > 0");
        return result;
    }

    const std::vector<DocumentObject *> objects = scene->objectsAttribute().targets();
    QSet<QString> hidden;
    for (DocumentObject *object : objects) {
        if (const auto *tag = qobject_cast<const DataTagInstance *>(object))
            DxfRecords::hiddenTagShapes(tag, hidden);
    }

    QJsonArray entities;
    QHash<QString, bool> layers;
    DwgExporterCounts counts;
    for (DocumentObject *object : objects) {
        const auto *shape = qobject_cast<const SceneObject2D *>(object);
        if (!shape || hidden.contains(shape->id().toString()))
            continue;
        // An object of a type without a record still brings its layer.
        const QString layer = DxfRecords::layerNameFor(shape);
        if (const auto *type = qobject_cast<const ObjectType *>(shape->objectTypeLink().target());
            type && type->path() == layer)
            layers.insert(layer, type->effectiveVisibility() >= 0.5);
        const qsizetype before = entities.size();
        dwgExporterRecords(shape, unitScale, images, counts, entities);
        result.written += int(entities.size() - before);
    }
    result.skipped = 0;
    for (const int n : std::as_const(counts.unsupported))
        result.skipped += n;

    for (DocumentObject *object : objects) {
        const auto *tag = qobject_cast<const DataTagInstance *>(object);
        if (!tag || !tag->hasLeader() || !tag->targetObject() || tag->isDetached())
            continue;
        for (const QJsonValue &record : DxfRecords::leaderRecords(tag, unitScale)) {
            entities.append(record);
            ++result.written;
        }
    }

    for (auto it = counts.unsupported.cbegin(); it != counts.unsupported.cend(); ++it)
        result.warnings.append(QStringLiteral("Skipped %1 %2 (export not yet supported)").arg(it.value()).arg(it.key()));
    if (counts.missingImages > 0)
        result.warnings.append(
            QStringLiteral("%1 image(s) could not be written (missing image data)").arg(counts.missingImages));
    if (counts.textureWithoutImage > 0)
        result.warnings.append(QStringLiteral("%1 texture fill(s) on non-rectangular shapes exported without their image")
                                   .arg(counts.textureWithoutImage));
    if (!images.writtenImages.isEmpty())
        result.warnings.append(QStringLiteral("%1 image file(s) written to %2 (keep this folder beside the DXF)")
                                   .arg(images.writtenImages.size())
                                   .arg(images.imagesDirName));

    QJsonObject payload{{QLatin1String("entities"), entities}};
    if (!layers.isEmpty()) {
        QJsonArray layerRecords;
        for (auto it = layers.cbegin(); it != layers.cend(); ++it)
            layerRecords.append(QJsonObject{{QLatin1String("name"), it.key()}, {QLatin1String("visible"), it.value()}});
        payload.insert(QLatin1String("layers"), layerRecords);
    }
    const QByteArray bytes = QJsonDocument(payload).toJson(QJsonDocument::Compact);

    const QString payloadPath = QDir::tempPath() + QStringLiteral("/dwg_export_")
                                + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json");
    QFile payloadFile(payloadPath);
    if (!payloadFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = QStringLiteral("Failed to write export temp file: ") + payloadPath;
        return result;
    }
    payloadFile.write(bytes);
    payloadFile.close();
    qDebug() << "[DwgExporter] JSON payload:" << bytes.size() << "bytes," << result.written << "entities,"
             << result.skipped << "skipped";

    QProcess worker;
    worker.setProcessChannelMode(QProcess::SeparateChannels);
    worker.start(workerPath, {payloadPath, outputPath});
    if (!worker.waitForStarted(5000)) {
        QFile::remove(payloadPath);
        result.error = QStringLiteral("Export worker failed to start: ") + worker.errorString();
        return result;
    }
    if (!worker.waitForFinished(120000)) {
        worker.kill();
        worker.waitForFinished(1000);
        QFile::remove(payloadPath);
        result.error = QStringLiteral("Export worker timed out (120 s).");
        return result;
    }
    const QByteArray errors = worker.readAllStandardError();
    if (!errors.isEmpty())
        qDebug().noquote() << "[DwgExporter] Worker stderr:" << QString::fromLocal8Bit(errors).trimmed();
    QFile::remove(payloadPath);
    if (worker.exitStatus() == QProcess::NormalExit && worker.exitCode() == 0) {
        result.ok = true;
        return result;
    }
    result.error = QStringLiteral("Export worker exited with code %1").arg(worker.exitCode());
    const QByteArray said = worker.readAllStandardOutput();
    if (!said.isEmpty())
        result.error += QStringLiteral(": ") + QString::fromLocal8Bit(said);
    return result;
}

} // namespace Vorn
