#include "render2d/TitleBlockInstanceViewProvider.h"

#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/FieldContext.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ProjectInfo.h"
#include "scene/data/TitleBlockInstance.h"
#include "scene/data/TitleBlockLayout.h"
#include "scene/data/Viewport.h"

#include <QJsonValue>
#include <QTimer>
#include <QUuid>

namespace Vorn {

namespace {

QString titleBlockKeyId(const AttributeLink &link)
{
    return link.targetId().toUuid().toString(QUuid::WithoutBraces);
}

} // namespace

TitleBlockInstanceViewProvider::TitleBlockInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer,
                                                               QObject *parent)
    : GroupViewProvider(object, renderer, parent)
{
    TitleBlockInstance *tb = instance();
    m_settingsKey = settingsKey();
    if (tb)
        connect(tb, &DocumentObject::objectChanged, this, &TitleBlockInstanceViewProvider::onInstanceChanged);
    reconnectSources();
    if (!tb)
        return;
    if (Document *document = tb->document()) {
        connect(document, &Document::objectAdded, this, &TitleBlockInstanceViewProvider::onSheetAddedOrRemoved);
        connect(document, &Document::aboutToRemoveObject, this,
                &TitleBlockInstanceViewProvider::onSheetAddedOrRemoved);
    }
    if (tb->childrenLinks().size() > 0) {
        if (!tb->sheetSignature().isEmpty() && tb->sheetSignature() != tb->sheetTokenValues(tb->document()))
            scheduleRefresh();
    } else {
        m_rebuildOnlyIfEmpty = true;
        scheduleRefresh();
    }
}

TitleBlockInstanceViewProvider::~TitleBlockInstanceViewProvider()
{
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        QObject::disconnect(c);
}

TitleBlockInstance *TitleBlockInstanceViewProvider::instance() const
{
    return qobject_cast<TitleBlockInstance *>(object());
}

QString TitleBlockInstanceViewProvider::settingsKey() const
{
    const TitleBlockInstance *tb = instance();
    if (!tb)
        return {};
    QString key = titleBlockKeyId(tb->layoutLink()) + QLatin1Char('|') + titleBlockKeyId(tb->sheetLink())
                  + QLatin1Char('|') + titleBlockKeyId(tb->designLayerLink()) + QLatin1Char('|')
                  + titleBlockKeyId(tb->objectTypeLink()) + QLatin1Char('|')
                  + QString::number(tb->renderModeAttribute().get());
    for (const QString &token : tb->overrideTokensAttribute().get())
        key += QChar(0x1f) + token;
    key += QLatin1Char('|');
    for (const QString &value : tb->overrideValuesAttribute().get())
        key += QChar(0x1f) + value;
    return key;
}

QString TitleBlockInstanceViewProvider::sheetScaleText() const
{
    const TitleBlockInstance *tb = instance();
    if (!tb)
        return {};
    FieldContext context;
    context.document = tb->document();
    context.sheet = qobject_cast<PaperProperties *>(tb->sheetLink().target());
    return resolveFieldKey(QStringLiteral("sheet.scale"), context, true);
}

void TitleBlockInstanceViewProvider::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &TitleBlockInstanceViewProvider::refresh);
}

void TitleBlockInstanceViewProvider::refresh()
{
    TitleBlockInstance *tb = instance();
    Document *document = tb ? tb->document() : nullptr;
    if (document) {
        if (document->hasOpenTransaction()) {
            QTimer::singleShot(50, this, &TitleBlockInstanceViewProvider::refresh);
            return;
        }
        const bool onlyIfEmpty = m_rebuildOnlyIfEmpty;
        m_refreshPending = false;
        m_rebuildOnlyIfEmpty = false;
        if (!onlyIfEmpty || tb->childrenLinks().size() == 0)
            tb->rebuild(document, QString());
    } else {
        m_refreshPending = false;
        m_rebuildOnlyIfEmpty = false;
    }
    m_settingsKey = settingsKey();
    reconnectSources();
}

void TitleBlockInstanceViewProvider::onInstanceChanged()
{
    TitleBlockInstance *tb = instance();
    if (!tb || tb->isRebuilding())
        return;
    const QString key = settingsKey();
    if (key == m_settingsKey)
        return;
    m_settingsKey = key;
    m_rebuildOnlyIfEmpty = false;
    scheduleRefresh();
}

void TitleBlockInstanceViewProvider::onViewportChanged()
{
    TitleBlockInstance *tb = instance();
    if (!tb || tb->isRebuilding())
        return;
    if (sheetScaleText() != m_sheetScaleText)
        scheduleRefresh();
}

void TitleBlockInstanceViewProvider::onSheetAddedOrRemoved(DocumentObject *object)
{
    if (!qobject_cast<PaperProperties *>(object))
        return;
    QTimer::singleShot(0, this, &TitleBlockInstanceViewProvider::checkSheetTokens);
}

void TitleBlockInstanceViewProvider::checkSheetTokens()
{
    TitleBlockInstance *tb = instance();
    if (!tb || tb->isRebuilding())
        return;
    if (tb->sheetSignature() != tb->sheetTokenValues(tb->document()))
        scheduleRefresh();
}

void TitleBlockInstanceViewProvider::reconnectSources()
{
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        QObject::disconnect(c);
    m_sourceConnections.clear();
    TitleBlockInstance *tb = instance();
    if (!tb)
        return;
    auto sourceChanged = [this] { scheduleRefresh(); };
    DocumentObject *layout = tb->layoutLink().target();
    DocumentObject *sheet = tb->sheetLink().target();
    if (layout)
        m_sourceConnections.append(connect(layout, &DocumentObject::objectChanged, this, sourceChanged));
    if (sheet)
        m_sourceConnections.append(connect(sheet, &DocumentObject::objectChanged, this, sourceChanged));
    Document *document = tb->document();
    if (document)
        if (ProjectInfo *info = ProjectInfo::find(document))
            m_sourceConnections.append(connect(info, &DocumentObject::objectChanged, this, sourceChanged));
    if (document && qobject_cast<PaperProperties *>(sheet)) {
        const auto *container = qobject_cast<GeneralSceneDescription *>(document->containerOf(tb));
        if (container)
            for (DocumentObject *member : container->objectsAttribute().targets())
                if (auto *viewport = qobject_cast<Viewport *>(member))
                    m_sourceConnections.append(connect(viewport, &Viewport::visibleObjectIndexChanged, this,
                                                       &TitleBlockInstanceViewProvider::onViewportChanged));
    }
    m_sheetScaleText = sheetScaleText();
    if (document)
        if (const auto *layoutObject = qobject_cast<const TitleBlockLayout *>(layout))
            for (const TitleBlockSlot &slot : layoutObject->storedSlots()) {
                const QString part = slot.content.value(QStringLiteral("part")).toString();
                if (part.isEmpty())
                    continue;
                if (DocumentObject *partObject = document->findObject(UniqueId(QUuid::fromString(part))))
                    m_sourceConnections.append(
                        connect(partObject, &DocumentObject::objectChanged, this, sourceChanged));
            }
}

} // namespace Vorn
