#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

#include <QList>
#include <QPair>
#include <QString>

namespace Vorn {

class Document;

// ProjectInfo: the project's descriptive data (name, client, venue, people,
// revision, custom named fields), the title-block layout that new sheets get and
// an optional project display unit. A document holds at most one in practice;
// it is found as the first of its type and created on demand.
class ProjectInfo : public DocumentObject
{
    Q_OBJECT

public:
    using CustomField = QPair<QString, QString>; // (name, value)

    ProjectInfo();

    QString typeName() const override { return QStringLiteral("ProjectInfo"); }

    static ProjectInfo *find(const Document *document);
    // Creates and adds one when there is none; the creation is recorded only when
    // the caller has a transaction open.
    static ProjectInfo *ensure(Document *document);

    // Pairs by position; a name without a value reads an empty value and values
    // beyond the last name are ignored.
    QList<CustomField> customFields() const;
    // Trims the names and drops blank ones; values are kept as typed. Writes both
    // lists (recorded only where they differ from what is stored).
    void setCustomFields(const QList<CustomField> &fields);

    AttributeString &projectNameAttribute() { return m_projectName; }
    AttributeString &clientAttribute() { return m_client; }
    AttributeString &venueAttribute() { return m_venue; }
    AttributeString &drawnByAttribute() { return m_drawnBy; }
    AttributeString &checkedByAttribute() { return m_checkedBy; }
    AttributeString &companyAttribute() { return m_company; }
    AttributeString &revisionAttribute() { return m_revision; }
    AttributeStringList &customFieldNamesAttribute() { return m_customFieldNames; }
    AttributeStringList &customFieldValuesAttribute() { return m_customFieldValues; }
    AttributeLink &defaultTitleBlockLayoutAttribute() { return m_defaultTitleBlockLayout; }
    // -1 for none, otherwise a SceneUnits unit.
    AttributeInt &displayUnitAttribute() { return m_displayUnit; }

private:
    AttributeString m_projectName;
    AttributeString m_client;
    AttributeString m_venue;
    AttributeString m_drawnBy;
    AttributeString m_checkedBy;
    AttributeString m_company;
    AttributeString m_revision;
    AttributeStringList m_customFieldNames;
    AttributeStringList m_customFieldValues;
    AttributeLink m_defaultTitleBlockLayout;
    AttributeInt m_displayUnit;
};

} // namespace Vorn
