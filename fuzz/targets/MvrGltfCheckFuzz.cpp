// A glTF or GLB model as an MVR file carries it: the checks that decide
// whether the import passes it on, converts it or leaves it out (Draco,
// separate data files), and whether the export may write it unchanged.

#include "FuzzTarget.h"

#include "io/mvr/import/MvrModels.h"

#include <QJsonArray>
#include <QJsonDocument>

VORN_FUZZ_TARGET(MvrGltfCheck)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonObject chunk = Vorn::glbJsonChunk(bytes);
    (void)Vorn::gltfUsesEmbeddedDataOnly(chunk);
    if (Vorn::isSelfContainedGltf(bytes)) {
        // Only a readable object with no required extension and no outside
        // file passes; what the export writes unchanged must be that.
        const QJsonObject gltf = bytes.startsWith("glTF") ? chunk : QJsonDocument::fromJson(bytes).object();
        if (gltf.isEmpty() || !gltf.value(QStringLiteral("extensionsRequired")).toArray().isEmpty()
            || !Vorn::gltfUsesEmbeddedDataOnly(gltf))
            __builtin_trap();
    }
    return 0;
}
