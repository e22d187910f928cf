#include "app/FileStatisticsCache.h"

#include <QDateTime>
#include <QFileInfo>

namespace Vorn {

namespace {

struct FileStatisticsCacheEntry
{
    QString path;
    qint64 size = -1;
    QDateTime modified;
    bool valid = false;
    DocumentStore::FileStatistics statistics;
};

} // namespace

bool cachedFileStatistics(const QString &path, DocumentStore::FileStatistics *out)
{
    static FileStatisticsCacheEntry last;
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    if (last.path != absolute || last.size != info.size() || last.modified != info.lastModified()) {
        last.path = absolute;
        last.size = info.size();
        last.modified = info.lastModified();
        last.valid = DocumentStore::readStatistics(absolute, &last.statistics);
    }
    if (last.valid && out)
        *out = last.statistics;
    return last.valid;
}

} // namespace Vorn
