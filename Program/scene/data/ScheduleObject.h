#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"

namespace Vorn {

// ScheduleObject: a saved query over the document (where its rows come from,
// a filter expression, the columns shown and their formatting), kept as
// attributes so it is saved, undone and copied like any object. Never drawn;
// the schedule engine evaluates it and schedule tables link to it.
class ScheduleObject : public DocumentObject
{
    Q_OBJECT

public:
    ScheduleObject();
    ~ScheduleObject() override;

    QString typeName() const override;

    AttributeString &objectTypeAttribute() { return m_objectType; }
    AttributeInt &sourceKindAttribute() { return m_sourceKind; }
    AttributeString &sourceValueAttribute() { return m_sourceValue; }
    AttributeString &filterExprAttribute() { return m_filterExpr; }
    AttributeString &tableColumnsAttribute() { return m_tableColumns; }
    const AttributeString &objectTypeAttribute() const { return m_objectType; }
    const AttributeBool &includeSubtypesAttribute() const { return m_includeSubtypes; }
    const AttributeInt &sourceKindAttribute() const { return m_sourceKind; }
    const AttributeString &sourceValueAttribute() const { return m_sourceValue; }

private:
    AttributeString m_objectType;
    AttributeBool m_includeSubtypes;
    AttributeString m_groupKeys;
    AttributeString m_columns;
    AttributeString m_filters;
    AttributeLink m_viewport;
    AttributeString m_tableColumns;
    AttributeInt m_rowMode;
    AttributeInt m_sourceKind;
    AttributeString m_sourceValue;
    AttributeString m_sourceIds;
    AttributeString m_filterExpr;
    AttributeString m_groupKey;
    AttributeInt m_unitPrecision;
    AttributeBool m_showUnits;
};

} // namespace Vorn
