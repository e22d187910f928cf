#include "tools/PaperworkTools.h"

#include "scene/data/Annotation.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/ScaleBar.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/TitleBlockLayout.h"

#include <QMouseEvent>

namespace Vorn {

namespace {

TitleBlockTool::Assigner &paperworkToolsAssigner()
{
    static TitleBlockTool::Assigner assigner;
    return assigner;
}

} // namespace

AnnotationTool::AnnotationTool(QObject *parent)
    : DrawingTool(parent)
    , m_pendingAnnotation(UniqueId::create())
{
    setText(QStringLiteral("Annotation"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/Annotation.svg"));
    updateShortcutAndToolTip();
    setInsertionMode(1);
}

QList<ToolInsertionMode> AnnotationTool::insertionModes() const
{
    const QString icon = QStringLiteral(":/icons/tools/paperwork/Annotation.svg");
    return {{QStringLiteral("Text"), icon}, {QStringLiteral("Box"), icon}, {QStringLiteral("Bubble"), icon},
            {QStringLiteral("Arrow"), icon}};
}

void AnnotationTool::placePoint(QPointF point, Document *document)
{
    if (!document) {
        finishObject();
        return;
    }
    if (m_pendingCallout) {
        if (auto *annotation = qobject_cast<Annotation *>(document->findObject(m_pendingAnnotation))) {
            document->openTransaction(QStringLiteral("Set Callout Target"));
            const QPointF local = annotation->mapFromScene(point);
            annotation->leaderTargetAttribute().set(local.x(), local.y(), 0.0);
            document->commitTransaction();
            Q_EMIT objectInserted(annotation);
        }
        m_pendingCallout = false;
        m_pendingAnnotation = UniqueId();
        finishObject();
        return;
    }
    const int shape = insertionMode;
    document->openTransaction(QStringLiteral("Insert Annotation"));
    auto *annotation = document->createObject<Annotation>();
    annotation->locationAttribute().set(point.x(), point.y(), 0.0);
    annotation->shapeAttribute().set(shape);
    annotation->createChildren(document);
    document->commitTransaction();
    if (shape == 2 || shape == 3) {
        m_pendingAnnotation = annotation->id();
        m_pendingCallout = true;
        return;
    }
    Q_EMIT objectInserted(annotation);
    finishObject();
}

void AnnotationTool::resetPoints()
{
    m_pendingCallout = false;
    m_pendingAnnotation = UniqueId();
}

ScaleBarTool::ScaleBarTool(QObject *parent)
    : DrawingTool(parent)
{
    setText(QStringLiteral("Scale Bar"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/ScaleBar.svg"));
    updateShortcutAndToolTip();
}

void ScaleBarTool::placePoint(QPointF point, Document *document)
{
    if (document) {
        document->openTransaction(QStringLiteral("Insert Scale Bar"));
        auto *bar = document->createObject<ScaleBar>();
        bar->locationAttribute().set(point.x(), point.y(), 0.0);
        bar->unitFormatAttribute().set(SceneUnits::isImperial(SceneUnits::instance().unit())
                                           ? QStringLiteral("Imperial")
                                           : QStringLiteral("Metric"));
        bar->createChildren(document);
        document->commitTransaction();
        Q_EMIT objectInserted(bar);
    }
    finishObject();
}

TitleBlockTool::TitleBlockTool(QObject *parent)
    : Tool(parent)
{
    setText(QStringLiteral("Title Block"));
    setIconPath(QStringLiteral(":/icons/tools/paperwork/TitleBlock.svg"));
    updateShortcutAndToolTip();
}

void TitleBlockTool::setAssigner(Assigner assigner)
{
    paperworkToolsAssigner() = std::move(assigner);
}

bool TitleBlockTool::mousePressEvent(QMouseEvent *event, QPointF, Document *document)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (!document)
        return true;
    auto *scene = qobject_cast<GeneralSceneDescription *>(document->activeContainer());
    auto *sheet = scene ? qobject_cast<PaperProperties *>(scene->paperSetupAttribute().target()) : nullptr;
    if (!sheet) {
        Q_EMIT errorRaised(tr("Title Block: click on a sheet."));
        return true;
    }
    if (!layoutProvider) {
        Q_EMIT errorRaised(tr("Title Block: pick a layout in the Title Block window."));
        return true;
    }
    document->openTransaction(QStringLiteral("Sheet Title Block"));
    sheet->titleBlockLayoutAttribute().set(layoutProvider(document));
    if (const Assigner &assign = paperworkToolsAssigner())
        assign(document, sheet, QVariantMap());
    document->commitTransaction();
    return true;
}

} // namespace Vorn
