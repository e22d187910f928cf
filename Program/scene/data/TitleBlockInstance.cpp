#include "scene/data/TitleBlockInstance.h"

#include "scene/data/Document.h"
#include "scene/data/FieldContext.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/TitleBlockLayout.h"

#include <QStringList>

namespace Vorn {

TitleBlockInstance::RebuildHook &TitleBlockInstance::rebuildHook()
{
    static RebuildHook hook = nullptr;
    return hook;
}

TitleBlockInstance::TitleBlockInstance()
{
    labelAttribute().set(QStringLiteral("Title Block"));
    registerAttribute(&m_layoutLink, QStringLiteral("LayoutLink"));
    registerAttribute(&m_sheetLink, QStringLiteral("SheetLink"));
    registerAttribute(&m_renderMode, QStringLiteral("RenderMode"));
    registerAttribute(&m_overrideTokens, QStringLiteral("OverrideTokens"));
    registerAttribute(&m_overrideValues, QStringLiteral("OverrideValues"));
    registerAttribute(&m_warnings, QStringLiteral("Warnings"));
    registerAttribute(&m_usedTokens, QStringLiteral("UsedTokens"));
}

TitleBlockInstance::~TitleBlockInstance() = default;

QString TitleBlockInstance::typeName() const
{
    return QStringLiteral("TitleBlockInstance");
}

QString TitleBlockInstance::sheetTokenValues(Document *document) const
{
    auto *sheet = qobject_cast<PaperProperties *>(m_sheetLink.target());
    if (!document || !sheet)
        return {};
    FieldContext context;
    context.document = document;
    context.sheet = sheet;
    QStringList values;
    for (const char *key : {"sheet.number", "sheet.count", "sheet.scale"})
        values.append(resolveFieldKey(QString::fromLatin1(key), context, true));
    return values.join(QLatin1Char('|'));
}

void TitleBlockInstance::clearChildren(Document *document)
{
    if (!document)
        return;
    QList<UniqueId> ids;
    for (DocumentObject *child : childrenLinks().targets())
        if (child)
            ids.append(child->id());
    childrenLinks().clear();
    if (!ids.isEmpty())
        document->removeObjects(ids);
}

void TitleBlockInstance::rebuild(Document *document, const QString &fileName)
{
    if (!document || m_rebuilding)
        return;
    m_rebuilding = true;
    clearChildren(document);
    const bool complete = qobject_cast<TitleBlockLayout *>(m_layoutLink.target())
                          && qobject_cast<PaperProperties *>(m_sheetLink.target());
    if (!complete) {
        m_warnings.set({});
        m_rebuilding = false;
        return;
    }
    if (RebuildHook hook = rebuildHook())
        hook(*this, *document, fileName);
    m_sheetSignature = sheetTokenValues(document);
    m_rebuilding = false;
}

} // namespace Vorn
