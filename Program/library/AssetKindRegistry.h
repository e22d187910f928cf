#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>

namespace Vorn {

// AssetKind: how one kind of library entry is shown: its caption, signature
// colour and a 16-pixel icon tinted for the current theme.
struct AssetKind
{
    QString kind; // compared exactly
    QString caption;
    QColor colour;
    QIcon icon;
};

// AssetKindRegistry: the process-wide table of asset kinds: the eight kinds of
// library content and one per built-in object type. The library panel builds
// it once and re-tints its icons on theme changes; everyone else only reads.
// GUI thread only.
class AssetKindRegistry
{
public:
    static AssetKindRegistry &instance();

    // Fills the table once; later calls do nothing.
    void ensureBuilt();
    // Re-tints the stored records' icons for the current theme.
    void refreshIcons();

    // Null when no record has exactly that kind.
    const AssetKind *find(const QString &kind) const;
    // Invalid when there is no record.
    QColor colour(const QString &kind) const;
    // Null when there is no record.
    QIcon icon(const QString &kind) const;
    // Stores (or replaces) the record; an empty kind is ignored.
    void add(const AssetKind &record);

    int size() const { return int(m_kinds.size()); }

private:
    AssetKindRegistry() = default;

    QHash<QString, AssetKind> m_kinds;
    bool m_built = false;
};

} // namespace Vorn
