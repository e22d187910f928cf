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
// resource files in the order added, each name used once.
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
    bool save(QByteArray &out, QString *error = nullptr) const;
};

QString mvrArchiveFileName(const QString &name);

} // namespace Vorn
