// Fills, raster images and PDF underlays of an imported drawing: each becomes
// one fill-only object without outline, except an image whose file cannot be
// found, which is kept as its outline so the drawing still shows where it was.
// Image and PDF files are copied into the document's asset store, so the
// document stays self-contained.

#include "io/DwgEntityContext.h"
#include "scene/data/HatchObject.h"
#include "scene/data/PdfObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "store/DocumentAssetStore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>

#include <cmath>

namespace Vorn {

namespace {

constexpr double kDwgAreaEntitiesPointToScene = 3.5277777777777777; // 25.4 / 72 mm in 0.1 mm

std::vector<glm::dvec3> dwgAreaEntitiesPoints(const DwgEntityContext &c, const char *key)
{
    std::vector<glm::dvec3> points;
    for (const QJsonValue &vertex : c.entity.value(QLatin1String(key)).toArray()) {
        const glm::dvec3 p = c.arrayPoint(vertex);
        points.emplace_back(p.x, p.y, 0.0);
    }
    return points;
}

// A closed, fill-only polyline about the centre of its points' bounds.
PolylineObject *dwgAreaEntitiesFill(const DwgEntityContext &c, std::vector<glm::dvec3> points, qint32 fill)
{
    auto *polyline = c.create<PolylineObject>();
    const glm::dvec3 centre = dwgBoundsCentre(points);
    polyline->locationAttribute().set(centre.x, centre.y, 0.0);
    polyline->pointsAttribute().set(points);
    polyline->strokeFill().isClosed.set(true);
    polyline->strokeFill().fillColor.set(fill);
    polyline->strokeFill().fillOpacity.set(dwgEntityAlpha(c.entity.value(QLatin1String("color")), c.layer(),
                                                          *c.target.tables));
    polyline->strokeFill().strokeColor.set(0);
    polyline->strokeFill().strokeWidth.set(0.0);
    return polyline;
}

HatchObject *dwgAreaEntitiesHatch(const DwgEntityContext &c)
{
    std::vector<glm::dvec3> points;
    std::vector<double> loopSizes;
    for (const QJsonValue &value : c.entity.value(QLatin1String("loops")).toArray()) {
        const QJsonArray numbers = value.toArray();
        // Fewer than three points enclose nothing.
        if (numbers.size() < 6)
            continue;
        const qsizetype count = numbers.size() / 2;
        for (qsizetype i = 0; i < count; ++i)
            points.push_back(c.point(numbers.at(2 * i).toDouble(), numbers.at(2 * i + 1).toDouble()));
        loopSizes.push_back(double(count));
    }
    if (loopSizes.empty())
        return nullptr;
    auto *hatch = c.create<HatchObject>();
    const glm::dvec3 centre = dwgBoundsCentre(points);
    hatch->locationAttribute().set(centre.x, centre.y, 0.0);
    hatch->pointsAttribute().set(points);
    hatch->loopSizesAttribute().set(loopSizes);
    hatch->strokeFill().isClosed.set(true);
    hatch->strokeFill().fillColor.set(dwgOpaqueColour(c.colour()));
    double opacity = dwgEntityAlpha(c.entity.value(QLatin1String("color")), c.layer(), *c.target.tables);
    // A pattern fill shows as a half-transparent solid fill.
    const QJsonValue solid = c.entity.value(QLatin1String("solid"));
    if (solid.isBool() && !solid.toBool())
        opacity /= 2.0;
    hatch->strokeFill().fillOpacity.set(opacity);
    hatch->strokeFill().strokeColor.set(0);
    hatch->strokeFill().strokeWidth.set(0.0);
    return hatch;
}

// The image file as the drawing names it: where it says, else beside the
// drawing under the same relative path or the same file name.
QString dwgAreaEntitiesImageFile(const QString &stored, const QString &sourceFolder)
{
    if (stored.isEmpty())
        return {};
    const QString path = QDir::fromNativeSeparators(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute() && QFileInfo::exists(path))
        return path;
    if (sourceFolder.isEmpty())
        return {};
    const QDir folder(sourceFolder);
    for (const QString &candidate : {folder.filePath(path), folder.filePath(QFileInfo(path).fileName())}) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace

SceneObject *importDwgArea(const DwgEntityContext &c, const QString &kind)
{
    SceneObject *made = nullptr;
    if (kind == QLatin1String("WIPEOUT")) {
        std::vector<glm::dvec3> points = dwgAreaEntitiesPoints(c, "verts");
        if (points.empty())
            return nullptr;
        // The mask takes the inverse of the entity colour: white on the usual
        // black, so it hides what lies under it on a white sheet.
        const QColor colour = readDwgColour(c.entity.value(QLatin1String("color")), c.layer(), c.target.tables->colours);
        const QColor mask = colour.isValid() ? QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue())
                                             : QColor(Qt::white);
        made = dwgAreaEntitiesFill(c, std::move(points), dwgOpaqueColour(mask));
    } else if (kind == QLatin1String("SOLID")) {
        std::vector<glm::dvec3> points = dwgAreaEntitiesPoints(c, "pts");
        if (points.size() < 3)
            return nullptr;
        made = dwgAreaEntitiesFill(c, std::move(points), dwgOpaqueColour(c.colour()));
    } else {
        made = dwgAreaEntitiesHatch(c);
    }
    if (made && c.owner)
        made->parentAssetLink().set(c.owner);
    return made;
}

SceneObject *importDwgImage(const DwgEntityContext &c)
{
    const double k = c.k();
    const glm::dvec3 u = glm::dvec3(c.number("ux") * k, -c.number("uy") * k, 0.0) * c.number("sw");
    const glm::dvec3 v = glm::dvec3(c.number("vx") * k, -c.number("vy") * k, 0.0) * c.number("sh");
    const double w = std::hypot(u.x, u.y), h = std::hypot(v.x, v.y);
    if (w < 1e-9 || h < 1e-9)
        return nullptr;
    // Skewed images become rectangles: only the length of V is used.
    const glm::dvec3 centre = c.point(c.number("px0"), c.number("py0")) + (u + v) / 2.0;
    const QString stored = c.string("path");
    const QString file = dwgAreaEntitiesImageFile(stored, c.target.sourceFolder);
    QString assetId;
    if (c.target.assetStore && !file.isEmpty())
        assetId = c.target.assetStore->importImageFile(file, QString());

    auto *image = c.create<RectangleObject>();
    image->locationAttribute().set(centre.x, centre.y, 0.0);
    image->rotationAttribute().set(0.0, 0.0, std::atan2(u.y, u.x));
    image->corner1Attribute().set(-w / 2.0, -h / 2.0, 0.0);
    image->corner2Attribute().set(w / 2.0, h / 2.0, 0.0);
    image->strokeFill().isClosed.set(true);
    if (!assetId.isEmpty()) {
        image->strokeFill().fillType.set(1);
        image->strokeFill().fillTextureId.set(assetId);
        image->strokeFill().fillTextureFit.set(0);
        image->strokeFill().fillOpacity.set(1.0);
        image->strokeFill().strokeColor.set(0);
        image->strokeFill().strokeWidth.set(0.0);
    } else {
        qWarning().noquote() << "[DwgImporter] IMAGE file not found, placed as outline:"
                             << QStringLiteral("\"%1\"").arg(stored);
        image->strokeFill().fillOpacity.set(0.0);
        image->strokeFill().strokeColor.set(dwgOpaqueColour(c.colour()));
        image->strokeFill().strokeWidth.set(1.0);
    }
    if (c.owner)
        image->parentAssetLink().set(c.owner);
    return image;
}

SceneObject *importDwgPdfUnderlay(const DwgEntityContext &c)
{
    const QString path = c.string("path");
    if (!c.target.assetStore || path.isEmpty())
        return nullptr;
    const int page = std::max(0, c.integer("page", 1) - 1);
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None || page >= pdf.pageCount()) {
        qWarning().noquote() << "[DwgImporter] PDFUNDERLAY could not read PDF, skipped:"
                             << QStringLiteral("\"%1\"").arg(path);
        return nullptr;
    }
    const QSizeF size = pdf.pagePointSize(page);
    if (size.width() <= 0.0 || size.height() <= 0.0)
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[DwgImporter] PDFUNDERLAY could not open PDF, skipped:"
                             << QStringLiteral("\"%1\"").arg(path);
        return nullptr;
    }
    const QString assetId = c.target.assetStore->storeRawAsset(file.readAll(), QStringLiteral("application/pdf"),
                                                               QFileInfo(path).completeBaseName());
    if (assetId.isEmpty())
        return nullptr;
    // The page keeps its printed size whatever the drawing's units.
    const double width = c.number("sx", 1.0) * size.width() * kDwgAreaEntitiesPointToScene;
    const double height = c.number("sy", 1.0) * size.height() * kDwgAreaEntitiesPointToScene;
    if (width < 1e-9 || height < 1e-9)
        return nullptr;
    const double a = c.number("angle");
    const glm::dvec3 insertion = c.point(c.number("ix"), c.number("iy"));
    const double cx = insertion.x + (width * std::cos(a) - height * std::sin(a)) / 2.0;
    const double cy = insertion.y + (-width * std::sin(a) - height * std::cos(a)) / 2.0;
    auto *underlay = c.create<PdfObject>();
    underlay->locationAttribute().set(cx, cy, 0.0);
    underlay->rotationAttribute().set(0.0, 0.0, std::atan2(-width * std::sin(a), width * std::cos(a)));
    underlay->widthAttribute().set(width);
    underlay->heightAttribute().set(height);
    underlay->pageNumberAttribute().set(page + 1);
    underlay->sourceFileAttribute().set(QFileInfo(path).fileName());
    underlay->sourceAssetIdAttribute().set(assetId);
    if (c.owner)
        underlay->parentAssetLink().set(c.owner);
    return underlay;
}

} // namespace Vorn
