#include "library/AssetKindRegistry.h"

#include "scene/data/BuiltInObjectTypes.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ThemedSvgIcon.h"

#include <array>

namespace Vorn {

namespace {

struct AssetKindRegistryOwnKind
{
    const char *kind;
    const char *caption;
    int red, green, blue;
};

constexpr std::array<AssetKindRegistryOwnKind, 8> kAssetKindRegistryOwnKinds = {{
    {"2d-object", "2D Object", 90, 140, 240},
    {"3d-object", "3D Object", 48, 176, 168},
    {"2d3d-object", "2D3D Object", 138, 120, 216},
    {"texture", "Texture", 80, 160, 90},
    {"gdtf", "GDTF", 210, 150, 60},
    {"title-block", "Title Block", 200, 110, 150},
    {"title-block-part", "Title Block Part", 140, 120, 205},
    {"data-tag-style", "Data Tag Style", 80, 160, 190},
}};

const QString kAssetKindRegistryTexture = QStringLiteral("texture");

// The theme's secondary text colour, the ink of every kind icon.
QIcon assetKindRegistryIcon(const QString &resource)
{
    return themedSvgIcon(resource, ThemeManager::instance()->palette.panelTextMuted, 16);
}

QIcon assetKindRegistryAssetIcon()
{
    return assetKindRegistryIcon(QStringLiteral(":/icons/ui/Asset.svg"));
}

QIcon assetKindRegistryImageIcon()
{
    return assetKindRegistryIcon(QStringLiteral(":/icons/ui/Image.svg"));
}

} // namespace

AssetKindRegistry &AssetKindRegistry::instance()
{
    static AssetKindRegistry registry;
    return registry;
}

void AssetKindRegistry::ensureBuilt()
{
    if (m_built)
        return;
    m_built = true; // a call during the build does nothing
    const QIcon assetIcon = assetKindRegistryAssetIcon();
    for (const AssetKindRegistryOwnKind &own : kAssetKindRegistryOwnKinds) {
        const QString kind = QString::fromLatin1(own.kind);
        add({kind, QString::fromLatin1(own.caption), QColor(own.red, own.green, own.blue),
             kind == kAssetKindRegistryTexture ? assetKindRegistryImageIcon() : assetIcon});
    }
    const QIcon typeIcon = assetKindRegistryAssetIcon();
    for (const BuiltInObjectType &type : builtInObjectTypes())
        add({type.name, type.name, QColor::fromRgba(type.colour), typeIcon});
}

void AssetKindRegistry::refreshIcons()
{
    if (m_kinds.isEmpty())
        return;
    const QIcon assetIcon = assetKindRegistryAssetIcon();
    for (const AssetKindRegistryOwnKind &own : kAssetKindRegistryOwnKinds) {
        const QString kind = QString::fromLatin1(own.kind);
        auto found = m_kinds.find(kind);
        if (found == m_kinds.end())
            continue;
        found->icon = kind == kAssetKindRegistryTexture ? assetKindRegistryImageIcon() : assetIcon;
    }
    for (const BuiltInObjectType &type : builtInObjectTypes()) {
        auto found = m_kinds.find(type.name);
        if (found != m_kinds.end())
            found->icon = assetIcon;
    }
}

const AssetKind *AssetKindRegistry::find(const QString &kind) const
{
    auto found = m_kinds.constFind(kind);
    return found == m_kinds.constEnd() ? nullptr : &found.value();
}

QColor AssetKindRegistry::colour(const QString &kind) const
{
    const AssetKind *record = find(kind);
    return record ? record->colour : QColor();
}

QIcon AssetKindRegistry::icon(const QString &kind) const
{
    const AssetKind *record = find(kind);
    return record ? record->icon : QIcon();
}

void AssetKindRegistry::add(const AssetKind &record)
{
    if (!record.kind.isEmpty())
        m_kinds.insert(record.kind, record);
}

} // namespace Vorn
