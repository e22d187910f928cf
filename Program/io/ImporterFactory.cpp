#include "io/ImporterFactory.h"

#include "io/DwgImportSource.h"
#include "io/GdtfImportSource.h"
#include "io/Importer.h"
#include "io/Model3DImportSource.h"
#include "io/PdfImportSource.h"
#include "io/SvgImportSource.h"

namespace Vorn {

namespace {

MvrImporterMaker importerFactoryMvr = nullptr;

} // namespace

std::unique_ptr<Importer> createImporter(const QString &extension, bool compressDefault)
{
    const QString suffix = extension.toLower();
    if (suffix == QLatin1String("dwg") || suffix == QLatin1String("dxf")) {
        // Without the drawing exchange a drawing could be read but not applied.
        if (!dwgDrawingApply())
            return nullptr;
        return std::make_unique<DwgImportSource>(compressDefault);
    }
    if (suffix == QLatin1String("pdf"))
        return std::make_unique<PdfImportSource>();
    if (suffix == QLatin1String("svg"))
        return std::make_unique<SvgImportSource>();
    if (suffix == QLatin1String("gdtf"))
        return std::make_unique<GdtfImportSource>();
    if (suffix == QLatin1String("mvr"))
        return importerFactoryMvr ? importerFactoryMvr() : nullptr;
    static const QLatin1String models[] = {QLatin1String("glb"), QLatin1String("gltf"), QLatin1String("obj"),
                                           QLatin1String("stl"), QLatin1String("fbx"),  QLatin1String("dae"),
                                           QLatin1String("ply"), QLatin1String("3ds")};
    for (const QLatin1String &model : models) {
        if (suffix == model)
            return std::make_unique<Model3DImportSource>();
    }
    return nullptr;
}

QList<QString> importableExtensions()
{
    return {QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("pdf"), QStringLiteral("svg"),
            QStringLiteral("gdtf"), QStringLiteral("mvr"), QStringLiteral("glb"), QStringLiteral("gltf"),
            QStringLiteral("obj"), QStringLiteral("stl"), QStringLiteral("fbx"), QStringLiteral("dae"),
            QStringLiteral("ply"), QStringLiteral("3ds")};
}

void installMvrImporter(MvrImporterMaker maker)
{
    importerFactoryMvr = maker;
}

} // namespace Vorn
