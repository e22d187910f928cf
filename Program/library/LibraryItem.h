#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Vorn {

// LibraryItem: one entry of a library source's listing, a plain value. The id
// is the source's own (a database row, a catalog id, an object id as text);
// the kind says what the item is ("Lighting Device", "Speaker",
// "Straight Truss", "symbol", ...).
struct LibraryItem
{
    QString id;
    QString sourceId;
    QString kind;
    QString name;
    QString folder;
    QColor colour;
    QStringList tags;
    std::uint32_t modified = 0;
    std::int32_t useCount = 0;
};

} // namespace Vorn
