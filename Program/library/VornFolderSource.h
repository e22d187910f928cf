#pragma once

#include "library/LibrarySource.h"

#include <QHash>

#include <memory>

class QFileSystemWatcher;

namespace Vorn {

class Asset;
class Document;

// VornFolderSource: a read-only library source over one folder: every project
// file ("*.VORN") and library item file ("*.vornlib") directly in it is one
// folder of the source (named by its complete base name), every asset inside
// such a file one item. Item ids are the file's absolute path, a '|' and the
// asset's id. Files are opened only when the folder listing holds them, and
// loaded once per modification time into private cached documents. Nothing is
// ever written; every edit is refused. GUI thread only.
class VornFolderSource : public LibrarySource
{
    Q_OBJECT

public:
    VornFolderSource(const QString &folderPath, const QString &sourceId, const QString &displayName,
                     QObject *parent = nullptr);
    // The default library folder: "vorn-files", "Files".
    explicit VornFolderSource(QObject *parent = nullptr);
    ~VornFolderSource() override;

    static QString defaultFolder();
    QString folderPath() const { return m_folderPath; }

    QString id() const override;
    QString displayName() const override;
    QStringList folders() const override;
    QList<LibraryItem> items(const QString &folder) const override;
    // Answers only from an up-to-date cached document; never loads a file.
    QList<LibraryItem> itemsSortedByName(const QString &folder, int limit) const override;
    QPixmap thumbnail(const QString &itemId, int side) const override;
    QList<SymbolOutlineShape> previewPaths(const QString &itemId) const override;
    QString itemFilePath(const QString &itemId) const override;
    bool requiresImport() const override;
    // "Import Asset": a new asset of copies of the source asset's drawn
    // objects with an actor, its origin recorded; false when nothing was made.
    bool importItem(const QString &itemId, Document *document) override;

    static QString makeItemId(const QString &path, const QString &assetId);
    static bool splitItemId(const QString &itemId, QString *path, QString *assetId);

public Q_SLOTS:
    void onDirChanged();

private:
    struct CachedDocument
    {
        qint64 seconds = 0;
        std::shared_ptr<Document> document;
    };

    void rescan() const;
    std::shared_ptr<Document> loadDocument(const QString &path) const;
    // The file of a folder name, rescanning an empty map first.
    QString fileOfFolder(const QString &folder) const;
    // The asset of an id and the document that keeps it alive.
    Asset *findAsset(const QString &itemId, std::shared_ptr<Document> *keep) const;

    QString m_folderPath;
    QString m_sourceId;
    QString m_displayName;
    QFileSystemWatcher *m_watcher = nullptr;
    mutable QHash<QString, QString> m_folderFiles;
    mutable QHash<QString, CachedDocument> m_documents;
};

} // namespace Vorn
