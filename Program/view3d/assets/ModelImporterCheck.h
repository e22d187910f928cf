#pragma once

#include <QByteArray>
#include <QString>

namespace Vorn {

// checkGltfAccessors: whether a glTF text (version 1 or 2) can be handed to
// the model importer. The importer asserts, ending the process, when an
// accessor reaches past its buffer view, so every accessor must lie inside
// its view, every view inside its buffer, and an embedded buffer (a data URI)
// must hold the bytes it declares; the text must be a JSON object in UTF-8,
// as glTF requires. False with a reason otherwise.
[[nodiscard]] bool checkGltfAccessors(const QByteArray &bytes, QString *why);

// checkModelBeforeImporter: the check of the format the extension names (any
// case): check3dsChunks for "3ds", checkGltfAccessors for "gltf"; other
// formats pass.
[[nodiscard]] bool checkModelBeforeImporter(const QByteArray &bytes, const QString &extension, QString *why);

} // namespace Vorn
