#pragma once

#include <Qt>

namespace Vorn {

// The data roles of library item lists (the panel's grid, the picker's list):
// what each tile carries for the painter and for the code that acts on it.
enum LibraryGridRole : int {
    ItemIdRole = Qt::UserRole + 1,
    SourceIdRole = Qt::UserRole + 2,
    KindRole = Qt::UserRole + 3,
    FolderRole = Qt::UserRole + 4,
    ColourRole = Qt::UserRole + 5,
    KindIconRole = Qt::UserRole + 6,
    TagsRole = Qt::UserRole + 7,
    FolderTileRole = Qt::UserRole + 8,
    FolderColourRole = Qt::UserRole + 9,
    FolderPreviewsRole = Qt::UserRole + 10,
    DropHighlightRole = Qt::UserRole + 11,
    UseCountRole = Qt::UserRole + 12,
    RequestTileRole = Qt::UserRole + 13,
};

} // namespace Vorn
