// How long one unit of a model file is: FBX files say it in their header,
// GLB files are measured, other formats get the unit their authors usually
// mean.

#include "view3d/assets/GlbReader.h"
#include "view3d/assets/Model3DImporter.h"
#include "store/DocumentAssetStore.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace Vorn::Model3DImporter {

namespace {

constexpr double modelUnitGuessLow = 0.001;
constexpr double modelUnitGuessHigh = 100000.0;

bool modelUnitGuessPlausible(double value)
{
    return value >= modelUnitGuessLow && value <= modelUnitGuessHigh;
}

// The unit factor after an FBX "UnitScaleFactor" key, in centimetres; 0 when
// none is found.
double modelUnitGuessFbxFactor(const QByteArray &bytes)
{
    const qsizetype key = bytes.indexOf("UnitScaleFactor");
    if (key < 0)
        return 0.0;
    const qsizetype n = bytes.size();
    const qsizetype end = std::min<qsizetype>(key + 111, n - 9);
    for (qsizetype i = key + 15; i < end; ++i) {
        if (bytes.at(i) != 'D')
            continue;
        double value = 0.0;
        std::memcpy(&value, bytes.constData() + i + 1, sizeof value);
        if (modelUnitGuessPlausible(value))
            return value;
    }
    static const QRegularExpression text(
        QStringLiteral("\"\\s*,\\s*(-?[0-9]+(?:\\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)"));
    const QString window = QString::fromLatin1(bytes.mid(key + 15, 160));
    const QRegularExpressionMatch match = text.match(window);
    if (match.hasMatch()) {
        const double value = match.captured(1).toDouble();
        if (modelUnitGuessPlausible(value))
            return value;
    }
    return 0.0;
}

} // namespace

QString storedModelExtension(const DocumentAssetStore *store, const QString &assetId)
{
    if (!store || assetId.isEmpty())
        return QString();
    for (const AssetRecord &record : store->assetIds()) {
        if (record.id != assetId)
            continue;
        if (record.mimeType == QLatin1String("model/gltf-binary"))
            return QStringLiteral("glb");
        if (record.mimeType == QLatin1String("model/gltf+json"))
            return QStringLiteral("gltf");
        return QString();
    }
    return QString();
}

UnitGuess detectUnitScale(const QByteArray &bytes, const QString &extension)
{
    const QString suffix = extension.toLower();
    UnitGuess guess;
    if (suffix == QLatin1String("fbx")) {
        const double factor = modelUnitGuessFbxFactor(bytes);
        if (factor > 0.0) {
            guess.scale = factor * 0.01;
            guess.source = QStringLiteral("FBX header");
        } else {
            guess.source = QStringLiteral("assumed for FBX");
        }
        return guess;
    }
    if (isGltfExtension(suffix)) {
        guess.source = QStringLiteral("glTF spec");
        const GlbMeshData mesh = parseGlbMesh(bytes);
        if (mesh.ok && !mesh.positions.empty()) {
            const QVector3D extent = mesh.boundsMax - mesh.boundsMin;
            const double largest = std::max({double(extent.x()), double(extent.y()), double(extent.z())});
            if (largest > 5000.0) {
                guess.scale = 0.001;
                guess.source = QStringLiteral("estimated from model size");
            } else if (largest > 50.0) {
                guess.scale = 0.01;
                guess.source = QStringLiteral("estimated from model size");
            }
        }
        return guess;
    }
    if (suffix == QLatin1String("stl") || suffix == QLatin1String("3ds"))
        guess.scale = 0.001;
    guess.source = QStringLiteral("assumed for %1").arg(suffix.toUpper());
    return guess;
}

} // namespace Vorn::Model3DImporter
