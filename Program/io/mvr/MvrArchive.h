#pragma once

#include "io/zip/ZipReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

namespace Vorn {

// An .mvr file opened in memory: its entry names decoded and indexed, so that
// a file reference of the scene finds its entry under the exact stored name.
struct MvrArchive
{
    QByteArray bytes;
    ZipReader zip;
    QStringList names;
    QList<int> entryIndex;
    QHash<QString, int> byName;
    QHash<QString, int> byLowerName;

    bool hasSceneDescription() const;
    QByteArray sceneDescriptionBytes() const;
    QString findExact(const QString &name) const;
    QString findIgnoringCase(const QString &name) const;
    bool readEntry(const QString &storedName, QByteArray &out) const;
};

bool openMvrArchive(MvrArchive &archive, const QByteArray &fileBytes, QString *error = nullptr,
                    bool *unsupported = nullptr);
QString resolveMvrResource(const MvrArchive &archive, const QString &reference, bool fixtureType);

// The archive an export writes: the scene description first, then the
// resource files in the order added, each name used once. The scene
// description, and the files added with `compress`, are stored DEFLATE-
// compressed when that makes them smaller; fixture types (themselves ZIP
// archives) are added uncompressed.
struct MvrArchiveWriter
{
    struct Entry
    {
        QString name;
        QByteArray data;
        bool compress = false;
    };
    QList<Entry> entries;
    QHash<QString, int> lowerNames;
    QByteArray sceneDescription;

    QString addFile(const QString &requestedName, const QByteArray &data, bool compress);
    // save: the whole archive in memory; false with a short English reason
    // (an empty scene description, an entry or archive too large for ZIP
    // without its 64-bit extension, too many entries).
    [[nodiscard]] bool save(QByteArray &out, QString *error = nullptr) const;
    // save to a file: built in memory first, then written through a save file
    // and committed in one piece, so a failure leaves the target untouched.
    [[nodiscard]] bool save(const QString &path, QString *error = nullptr) const;
};

QString mvrArchiveFileName(const QString &name);

} // namespace Vorn
