#include "scene/data/DataTag.h"

#include "scene/data/Viewport.h"

namespace Vorn {

DataTag::DataTag()
{
    // Set before registration and before the object has a document: nothing records.
    labelAttribute().set(QStringLiteral("Data Tag"));
    fontSizeAttribute().set(12.0);
    textColorAttribute().set(qint32(0xff000000));
    richTextAttribute().set(QStringLiteral("<p></p>"));
    m_attachmentValid.set(true);
    m_attributeName.set(QStringLiteral("Label"));
    m_formatString.set(QStringLiteral("{value}"));
    m_showLeader.set(true);
    m_lineColor.set(qint32(0xff000000));
    registerAttribute(&m_targetObject, QStringLiteral("TargetObject"));
    registerAttribute(&m_viewport, QStringLiteral("Viewport"));
    registerAttribute(&m_sourceObjectId, QStringLiteral("SourceObjectId"));
    registerAttribute(&m_sourceInstanceId, QStringLiteral("SourceInstanceId"));
    registerAttribute(&m_featureId, QStringLiteral("FeatureId"));
    registerAttribute(&m_sourceCoordinate, QStringLiteral("SourceCoordinate"));
    registerAttribute(&m_attachmentValid, QStringLiteral("AttachmentValid"));
    registerAttribute(&m_attributeName, QStringLiteral("AttributeName"));
    registerAttribute(&m_formatString, QStringLiteral("FormatString"));
    registerAttribute(&m_showLeader, QStringLiteral("ShowLeader"));
    registerAttribute(&m_textOverridden, QStringLiteral("TextOverridden"));
    registerAttribute(&m_lineColor, QStringLiteral("LineColor"));
}

DataTag::~DataTag() = default;

QString DataTag::typeName() const
{
    return QStringLiteral("DataTag");
}

QString DataTag::labelText() const
{
    const QString placeholder = QStringLiteral("{value}");
    QString pattern = m_formatString.get();
    if (pattern.isEmpty())
        pattern = placeholder;
    QString value;
    if (DocumentObject *target = m_targetObject.target()) {
        const auto *viewport = qobject_cast<const Viewport *>(m_viewport.target());
        if (viewport && !viewport->visibleIndexContains(UniqueId::fromString(m_sourceObjectId.get())))
            return pattern.replace(placeholder, QString());
        const QString key = m_attributeName.get().isEmpty() ? QStringLiteral("Label") : m_attributeName.get();
        if (const Attribute *attribute = target->attribute(key))
            value = attribute->value().toString();
    }
    return pattern.replace(placeholder, value);
}

QString DataTag::generatedRichText() const
{
    return QStringLiteral("<p>") + labelText().toHtmlEscaped() + QStringLiteral("</p>");
}

void DataTag::refreshText()
{
    if (m_regenerating || m_textOverridden.get())
        return;
    m_regenerating = true;
    richTextAttribute().set(generatedRichText());
    m_regenerating = false;
}

void DataTag::recompute()
{
    TextObject::recompute();
    if (const auto *viewport = qobject_cast<const Viewport *>(m_viewport.target())) {
        const UniqueId id = UniqueId::fromString(m_sourceObjectId.get());
        m_attachmentValid.set(!id.isNull() && m_targetObject.target() && viewport->visibleIndexContains(id));
    } else if (!m_targetObject.target() && !m_sourceObjectId.get().isEmpty()) {
        m_attachmentValid.set(false);
    }
    refreshText();
}

} // namespace Vorn
