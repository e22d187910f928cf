#pragma once

#include "io/DwgEntities.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace Vorn {

class SceneGroup;
class Viewport;

// importLayouts: the paper-space layouts of an imported drawing as sheets
// (a page setup and the scene description that holds the sheet's objects),
// in tab order. Each layout's entities are converted at the layout's sheet
// scale, viewports become sheet viewports and block inserts groups of their
// block's entities; the content is moved so that the layout's paper fills
// the sheet. `target.scale` is the model's scene units per drawing unit.
// Appends to `warnings` what the sheets cannot show as drawn (twisted or
// switched-off viewports). Leaves the last sheet as the active container.
void importLayouts(const QJsonArray &layouts, const QJsonArray &blockRecords, const DwgEntityTarget &target,
                   QStringList &warnings);

// importViewport: one VIEWPORT record as a sheet viewport of the active
// sheet, `sheet.scale` scene units per paper unit and `unitScale` per model
// unit; none when the record gives no positive size. A twisted view is shown
// untwisted and counted in *twistedCount.
Viewport *importViewport(const QJsonObject &record, double unitScale, const DwgEntityTarget &sheet, int number,
                         int *twistedCount);

// dwgStatusFlags: a viewport's "status" number as its flag bits; a value
// no integer can hold has none.
inline qint64 dwgStatusFlags(double status)
{
    return std::isfinite(status) && std::abs(status) < 9.0e18 ? qint64(status) : 0;
}

// DwgPaperInserts: expands the block inserts of one layout. Every insert
// converts its block's entities again, about the block's base point, into a
// group placed, turned and scaled as the insert; nested inserts nest groups
// (at most 17 deep), and entities drawn by block take the insert's colour.
class DwgPaperInserts
{
public:
    DwgPaperInserts(const QJsonArray &blockRecords, const DwgEntityTarget &sheet);

    // expandPaperSpaceInsert: the group of one insert, or none when its block
    // is unknown, the nesting too deep or the block yields nothing.
    SceneGroup *expandPaperSpaceInsert(const QJsonObject &insert, int depth);

private:
    QHash<QString, QJsonObject> m_blocks;
    const DwgEntityTarget &m_sheet;
};

} // namespace Vorn
