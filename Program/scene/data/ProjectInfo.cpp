#include "scene/data/ProjectInfo.h"

#include "scene/data/Document.h"

#include <memory>

namespace Vorn {

ProjectInfo::ProjectInfo()
{
    registerAttribute(&m_projectName, QStringLiteral("ProjectName"));
    registerAttribute(&m_client, QStringLiteral("Client"));
    registerAttribute(&m_venue, QStringLiteral("Venue"));
    registerAttribute(&m_drawnBy, QStringLiteral("DrawnBy"));
    registerAttribute(&m_checkedBy, QStringLiteral("CheckedBy"));
    registerAttribute(&m_company, QStringLiteral("Company"));
    registerAttribute(&m_revision, QStringLiteral("Revision"));
    registerAttribute(&m_customFieldNames, QStringLiteral("CustomFieldNames"));
    registerAttribute(&m_customFieldValues, QStringLiteral("CustomFieldValues"));
    registerAttribute(&m_defaultTitleBlockLayout, QStringLiteral("DefaultTitleBlockLayout"));
    registerAttribute(&m_displayUnit, QStringLiteral("DisplayUnit"));

    // In no document yet, so the setters record nothing.
    labelAttribute().set(QStringLiteral("Project Info"));
    m_displayUnit.set(-1);
}

ProjectInfo *ProjectInfo::find(const Document *document)
{
    if (!document)
        return nullptr;
    for (const auto &object : document->objects()) {
        if (object->typeName() != QLatin1String("ProjectInfo"))
            continue;
        if (auto *info = qobject_cast<ProjectInfo *>(object.get()))
            return info;
    }
    return nullptr;
}

ProjectInfo *ProjectInfo::ensure(Document *document)
{
    if (!document)
        return nullptr;
    if (ProjectInfo *existing = find(document))
        return existing;
    return static_cast<ProjectInfo *>(document->addObject(std::make_unique<ProjectInfo>()));
}

QList<ProjectInfo::CustomField> ProjectInfo::customFields() const
{
    const std::vector<QString> &names = m_customFieldNames.get();
    const std::vector<QString> &values = m_customFieldValues.get();
    QList<CustomField> fields;
    fields.reserve(qsizetype(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        fields.append(CustomField(names[i], i < values.size() ? values[i] : QString()));
    return fields;
}

void ProjectInfo::setCustomFields(const QList<CustomField> &fields)
{
    std::vector<QString> names;
    std::vector<QString> values;
    for (const CustomField &field : fields) {
        const QString name = field.first.trimmed();
        if (name.isEmpty())
            continue;
        names.push_back(name);
        values.push_back(field.second);
    }
    m_customFieldNames.set(names);
    m_customFieldValues.set(values);
}

} // namespace Vorn
