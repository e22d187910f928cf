#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Vorn {

// UserLibraryRows: what the thumbnail routines need of the user library
// store: its rows, a row's model format and geometry JSON, and storing a
// row's thumbnail. The library area's store implements it.
class UserLibraryRows
{
public:
    struct Row
    {
        QString id;
        QString name;
        QString type; // "symbol" for a row without a type
    };

    virtual ~UserLibraryRows();
    virtual QList<Row> listRows() const = 0;
    virtual QString modelFormat(const QString &id) const = 0;
    virtual QString geometryJson(const QString &id) const = 0;
    // setThumbnail: replaces the row's thumbnail; false when it could not be stored.
    [[nodiscard]] virtual bool setThumbnail(const QString &id, const QByteArray &png) = 0;
};

} // namespace Vorn
