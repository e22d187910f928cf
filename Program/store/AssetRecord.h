#pragma once

#include <QString>

namespace Vorn {

// AssetRecord: the registry entry of one embedded asset: its id (36 characters,
// no braces), its registry type ("image" for everything this program stores,
// payloads that are no images included), its display name and its MIME type.
struct AssetRecord
{
    QString id;
    QString type;
    QString name;
    QString mimeType;
};

} // namespace Vorn
