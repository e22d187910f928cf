#include "scene/data/ScheduleObject.h"

namespace Vorn {

ScheduleObject::ScheduleObject()
{
    labelAttribute().set(QStringLiteral("Schedule"));
    m_includeSubtypes.set(true);
    m_unitPrecision.set(-1);
    registerAttribute(&m_objectType, QStringLiteral("ScheduleObjectType"));
    registerAttribute(&m_includeSubtypes, QStringLiteral("ScheduleIncludeSubtypes"));
    registerAttribute(&m_groupKeys, QStringLiteral("ScheduleGroupKeys"));
    registerAttribute(&m_columns, QStringLiteral("ScheduleColumns"));
    registerAttribute(&m_filters, QStringLiteral("ScheduleFilters"));
    registerAttribute(&m_viewport, QStringLiteral("ScheduleViewport"));
    registerAttribute(&m_tableColumns, QStringLiteral("ScheduleTableColumns"));
    registerAttribute(&m_rowMode, QStringLiteral("ScheduleRowMode"));
    registerAttribute(&m_sourceKind, QStringLiteral("ScheduleSourceKind"));
    registerAttribute(&m_sourceValue, QStringLiteral("ScheduleSourceValue"));
    registerAttribute(&m_sourceIds, QStringLiteral("ScheduleSourceIds"));
    registerAttribute(&m_filterExpr, QStringLiteral("ScheduleFilterExpr"));
    registerAttribute(&m_groupKey, QStringLiteral("ScheduleGroupKey"));
    registerAttribute(&m_unitPrecision, QStringLiteral("ScheduleUnitPrecision"));
    registerAttribute(&m_showUnits, QStringLiteral("ScheduleShowUnits"));
}

ScheduleObject::~ScheduleObject() = default;

QString ScheduleObject::typeName() const
{
    return QStringLiteral("Schedule");
}

} // namespace Vorn
