#include "library/LibrarySource.h"

namespace Vorn {

LibrarySource::LibrarySource(QObject *parent)
    : QObject(parent)
{
}

LibrarySource::~LibrarySource() = default;

QString LibrarySource::geometryJson(const QString &) const
{
    return QString();
}

bool LibrarySource::requiresImport() const
{
    return false;
}

bool LibrarySource::importItem(const QString &, Document *)
{
    return false;
}

} // namespace Vorn
