#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Vorn {

// LibraryOrganisation: how the user arranged the document's own library: folders,
// a colour per folder, and per library item its folder, colour and tags. A plain
// value held by the document store, which saves it as the metadata "asset_catalog".
// Item ids and folder paths are opaque texts compared exactly; nothing here checks
// that an item exists. Colours are ARGB; 0 means none and is never stored for a
// folder. No operation fails: unusable JSON reads as whatever could be read.
class LibraryOrganisation
{
public:
    struct ItemEntry
    {
        QString folder; // empty: the library root
        quint32 colour = 0;
        QStringList tags; // order and duplicates kept
    };

    QString itemFolder(const QString &itemId) const { return m_itemEntries.value(itemId).folder; }
    quint32 itemColour(const QString &itemId) const { return m_itemEntries.value(itemId).colour; }
    QStringList itemTags(const QString &itemId) const { return m_itemEntries.value(itemId).tags; }
    quint32 folderColour(const QString &path) const { return m_folderColours.value(path, 0); }
    QSet<QString> explicitFolders() const { return m_explicitFolders; }

    void createFolder(const QString &path);
    void setFolderColour(const QString &path, quint32 colour);
    void setItemFolder(const QString &itemId, const QString &path) { m_itemEntries[itemId].folder = path; }
    void setItemColour(const QString &itemId, quint32 colour) { m_itemEntries[itemId].colour = colour; }
    void setItemTags(const QString &itemId, const QStringList &tags) { m_itemEntries[itemId].tags = tags; }

    // Every folder path, sorted: the explicit folders and the non-empty folders
    // that items are filed in.
    QStringList folders() const;
    // Renames the folder and every path below it (old path, a '/', the rest), in
    // the folder list, the folder colours and the items' folders. True when any
    // folder path changed; empty paths and equal paths change nothing.
    bool renameFolder(const QString &oldPath, const QString &newPath);
    // Removes the folder and its sub-folders; their items go to the root. True
    // when anything was removed or moved.
    bool deleteFolder(const QString &path);

    void clear();
    // Compact JSON with sorted keys; a null string when there is nothing to write
    // (then the project file gets no "asset_catalog" row).
    QString toJson() const;
    // Clears, then reads the text; parts of another shape are skipped silently.
    void fromJson(const QString &json);

private:
    QHash<QString, ItemEntry> m_itemEntries;
    QSet<QString> m_explicitFolders;
    QHash<QString, quint32> m_folderColours;
};

} // namespace Vorn
