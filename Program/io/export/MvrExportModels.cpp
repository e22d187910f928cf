#include "io/export/MvrCollector.h"

#include "io/export/GltfWriter.h"
#include "io/export/MvrExportTexts.h"
#include "io/gdtf/fixture/GdtfFixtureDevice.h"
#include "io/mvr/MvrArchive.h"
#include "scene/data/RigMemberObject.h"
#include "scene/data/SceneObject3D.h"
#include "scene/data/TrussGeometry.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"
#include "view3d/assets/ModelToGlb.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// A glTF document that needs nothing outside itself: no required
// extension, and every image and buffer inside the file or a data: URI.
bool mvrExportModelsSelfContained(const QByteArray &bytes)
{
    QByteArray json = bytes;
    if (bytes.startsWith("glTF")) {
        if (bytes.size() < 20 || bytes.mid(16, 4) != QByteArrayLiteral("JSON"))
            return false;
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 12);
        if (quint64(length) + 20 > quint64(bytes.size()))
            return false;
        json = bytes.mid(20, length);
    }
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.isEmpty() || !root.value(QStringLiteral("extensionsRequired")).toArray().isEmpty())
        return false;
    for (const char *list : {"images", "buffers"})
        for (const QJsonValue &entry : root.value(QLatin1StringView(list)).toArray()) {
            const QString uri = entry.toObject().value(QStringLiteral("uri")).toString();
            if (!uri.isEmpty() && !uri.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive))
                return false;
        }
    return true;
}

void mvrExportModelsBake(std::vector<glm::dvec3> &points, const glm::dmat4 &m, const std::vector<glm::dvec3> &vertices)
{
    const size_t whole = vertices.size() / 3 * 3;
    for (size_t i = 0; i < whole; ++i)
        points.push_back(glm::dvec3(m * glm::dvec4(vertices[i], 1.0)));
}

} // namespace

QString Collector::modelFileForAsset(const MeshRef &ref, const QString &displayName)
{
    if (!store || !writer)
        return {};
    const std::shared_ptr<ImageAsset> asset = GdtfImporter::cachedFixture(&store->assetStore(), ref.assetId);
    const QByteArray bytes = asset ? asset->data() : QByteArray();
    if (bytes.isEmpty())
        return {};
    const QString registered = store->assetStore().assetInfo(ref.assetId).name;
    QString base = QFileInfo(registered).completeBaseName().trimmed();
    if (base.isEmpty())
        base = ref.label.trimmed().isEmpty() ? displayName.trimmed() : ref.label.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("model");
    QString format = ref.format.trimmed().toLower();
    if (format.isEmpty())
        format = QFileInfo(registered).suffix().toLower();
    if (format.isEmpty())
        format = QStringLiteral("glb");
    QByteArray out;
    QString suffix = QStringLiteral(".glb");
    if (bytes.startsWith("glTF")) {
        out = mvrExportModelsSelfContained(bytes) ? bytes : convertModelToGlb(bytes, QStringLiteral("glb"), 1.0);
        if (!mvrExportModelsSelfContained(out))
            out.clear();
    } else if (format == QLatin1StringView("gltf")) {
        if (mvrExportModelsSelfContained(bytes)) {
            out = bytes;
            suffix = QStringLiteral(".gltf");
        } else {
            out = convertModelToGlb(bytes, QStringLiteral("gltf"), 1.0);
            if (!mvrExportModelsSelfContained(out))
                out.clear();
        }
    } else {
        out = convertModelToGlb(bytes, format, 1.0);
    }
    if (out.isEmpty())
        return {};
    return writer->addFile(base + suffix, out, true);
}

QString Collector::generatedModelFile(const std::vector<glm::dvec3> &points, const QString &displayName)
{
    const QByteArray glb = writeGltf(points, QColor(180, 180, 180));
    if (glb.isEmpty() || !writer)
        return {};
    const QByteArray digest = QCryptographicHash::hash(glb, QCryptographicHash::Sha1);
    if (const auto it = modelFilesByContent.constFind(digest); it != modelFilesByContent.cend())
        return *it;
    const QString base = displayName.trimmed().isEmpty() ? QStringLiteral("shape") : displayName;
    const QString name = writer->addFile(base + QStringLiteral(".glb"), glb, true);
    modelFilesByContent.insert(digest, name);
    return name;
}

void Collector::writeModels(Node *node, MvrObject &record)
{
    if (node->kind == MvrObject::GroupObject || node->kind == MvrObject::Fixture)
        return;
    ++modelsWritten;
    reportProgress(QStringLiteral("Writing 3D models (%1 of %2)…").arg(formatCount(modelsWritten), formatCount(modelTotal)),
                   modelTotal > 0 ? double(modelsWritten) / modelTotal * 0.75 + 0.1 : 0.85,
                   modelsWritten == modelTotal);
    const QString displayName = displayNameOf(node->object);
    const glm::dmat4 toLocal = glm::inverse(fromMvrMatrix(node->placement));
    const MvrMatrix fromWorld = MvrMatrix::inverted(node->placement);
    std::vector<glm::dvec3> points;
    QList<MeshRef> meshes;
    gatherGeometry(node->object, toLocal, points, meshes, 0);

    if (const auto *member = qobject_cast<const RigMemberObject *>(node->object);
        member && member->memberKind() == RigMemberKind::Truss) {
        const std::vector<glm::dvec3> mesh =
            trussMesh(int(member->crossSection()), member->length(), member->width(), member->height(),
                      member->chordDiameter());
        mvrExportModelsBake(points, toLocal * member->worldMatrix(), mesh);
    }

    QHash<QString, qsizetype> parts;
    for (const MeshRef &ref : std::as_const(meshes)) {
        const MvrMatrix placed = MvrMatrix::compose(fromWorld, toMvrMatrix(ref.matrix));
        if (!ref.partKey.isEmpty() && parts.contains(ref.assetId)) {
            // Parts of one model share its file, in the file's arrangement.
            const MvrMatrix &first = record.geometries.at(parts.value(ref.assetId)).matrix;
            double d = 0;
            for (int i = 0; i < 3; ++i) {
                d = std::max({d, std::abs(first.u[i] - placed.u[i]), std::abs(first.v[i] - placed.v[i]),
                              std::abs(first.w[i] - placed.w[i]), std::abs(first.o[i] - placed.o[i]) * 0.001});
            }
            if (d > 1e-6 && !modelPartsMovedNames.contains(displayName))
                modelPartsMovedNames.append(displayName);
            continue;
        }
        if (!modelFiles.contains(ref.assetId))
            modelFiles.insert(ref.assetId, modelFileForAsset(ref, displayName));
        const QString file = modelFiles.value(ref.assetId);
        if (file.isEmpty()) {
            const std::vector<glm::dvec3> fallback =
                ref.sourceObject ? ref.sourceObject->meshVerticesAttribute().get() : std::vector<glm::dvec3>();
            if (fallback.size() < 3) {
                const QString name = ref.label.isEmpty() ? displayName : ref.label;
                if (!modelLeftOutNames.contains(name))
                    appendLimited(modelLeftOutNames, name);
            } else {
                mvrExportModelsBake(points, toLocal * ref.matrix, fallback);
            }
            continue;
        }
        MvrGeometryRef geometry;
        geometry.kind = 0;
        geometry.fileName = file;
        geometry.matrix = placed;
        record.geometries.append(geometry);
        if (!ref.partKey.isEmpty())
            parts.insert(ref.assetId, record.geometries.size() - 1);
    }

    if (!points.empty()) {
        const QString file = generatedModelFile(points, displayName);
        if (!file.isEmpty()) {
            MvrGeometryRef geometry;
            geometry.fileName = file;
            record.geometries.append(geometry);
        }
    }
    record.hasGeometries = !record.geometries.isEmpty();
    if (record.geometries.isEmpty() && (node->source == Hoist || node->source == RigMember))
        appendLimited(noShapeNames, displayName);
    if (node->mirrored && !record.geometries.isEmpty())
        appendLimited(mirroredObjectNames, displayName);
}

} // namespace Vorn
