#pragma once

#include "scene/data/CompositeObject.h"

#include <QList>
#include <QStringList>

namespace Vorn {

class ScheduleObject;

// ScheduleResult: what running a schedule gives: the column headers and the
// rows of cell texts.
struct ScheduleResult
{
    QStringList headers;
    QList<QStringList> rows;
    friend bool operator==(const ScheduleResult &, const ScheduleResult &) = default;
};

// ScheduleTableObject: a schedule drawn as a table on a sheet (or in the
// model). A linked table follows its schedule ("ScheduleLink"): its view
// provider runs the schedule and hands the result to applyTable; a static
// table keeps its content in "ScheduleTableGrid". This is the object as far as
// views need it: the table's own child layout belongs to the schedule area.
class ScheduleTableObject : public CompositeObject
{
    Q_OBJECT

public:
    ScheduleTableObject();
    ~ScheduleTableObject() override;

    QString typeName() const override;

    // schedule: the linked schedule, or null.
    ScheduleObject *schedule() const;
    // isLinked: a schedule is linked (resolved or not).
    bool isLinked() const;
    // refreshGeometry: brings the drawn table in line with its stored grid.
    void refreshGeometry();
    // applyTable: takes a new result; the table is no longer out of date.
    void applyTable(const ScheduleResult &result);
    const ScheduleResult &lastResult() const { return m_lastResult; }
    int appliedCount() const { return m_appliedCount; }
    bool isUpdating() const { return m_updating; }
    bool isOutOfDate() const { return m_outOfDate; }
    void setOutOfDate(bool outOfDate);

    AttributeLink &scheduleLink() { return m_scheduleLink; }

Q_SIGNALS:
    void outOfDateChanged();

private:
    AttributeString m_grid;
    AttributeLink m_scheduleLink;
    AttributeFloat m_textHeight;
    AttributeString m_fontFamily;
    AttributeInt m_textColor;
    AttributeInt m_lineColor;
    AttributeFloat m_lineWidth;
    AttributeInt m_backgroundColor;
    AttributeInt m_headerBackground;
    AttributeFloat m_maxHeight;
    AttributeBool m_showHeader;
    AttributeBool m_rowLines;
    AttributeBool m_zebra;
    AttributeInt m_zebraColor;
    AttributeInt m_builtRowsPerCol;
    AttributeInt m_builtFlowCols;
    AttributeInt m_builtColCount;
    bool m_updating = false;
    bool m_outOfDate = false;
    int m_appliedCount = 0;
    ScheduleResult m_lastResult;
};

} // namespace Vorn
