#include "io/ImporterFactory.h"

#include "io/Importer.h"

namespace Vorn {

std::unique_ptr<Importer> createImporter(const QString &extension, bool compressDefault)
{
    Q_UNUSED(compressDefault);
    // The format readers (drawings, PDF, SVG, fixtures, rigs and 3D models)
    // plug in here by suffix as they are written; until then every suffix is
    // without an importer and the commands that need one stay hidden.
    const QString suffix = extension.toLower();
    Q_UNUSED(suffix);
    return nullptr;
}

QList<QString> importableExtensions()
{
    return {QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("pdf"), QStringLiteral("svg"),
            QStringLiteral("gdtf"), QStringLiteral("glb"), QStringLiteral("gltf"), QStringLiteral("obj"),
            QStringLiteral("stl"), QStringLiteral("fbx"), QStringLiteral("dae"), QStringLiteral("ply"),
            QStringLiteral("3ds")};
}

} // namespace Vorn
