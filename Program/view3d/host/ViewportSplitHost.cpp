// ViewportSplitHost: one, two or four view frames in splitters, and the
// active frame.

#include "view3d/host/ViewportSplitHost.h"

#include "render2d/canvas/Canvas2DView.h"
#include "view3d/Canvas2DPanel.h"
#include "view3d/host/Viewport3D.h"

#include <QEvent>
#include <QPointer>
#include <QQuickView>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace Vorn {

namespace {

QSplitter *viewportSplitHostSplitter(Qt::Orientation orientation, QWidget *parent)
{
    auto *splitter = new QSplitter(orientation, parent);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

} // namespace

ViewportSplitHost::ViewportSplitHost(UnifiedViewport *primaryFrame, QWidget *parent)
    : QWidget(parent)
    , primary(primaryFrame)
{
    box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (primary)
        wireFrame(primary);
    relayout();
}

int ViewportSplitHost::frameCount(Layout layout)
{
    switch (layout) {
    case Layout::Single:
        return 1;
    case Layout::TwoH:
    case Layout::TwoV:
        return 2;
    case Layout::Quad:
        return 4;
    }
    return 1;
}

UnifiedViewport *ViewportSplitHost::activeFrame() const
{
    if (activeIndex < 1 || activeIndex > extras.size())
        return primary;
    return extras.at(activeIndex - 1);
}

Canvas2DPanel *ViewportSplitHost::activeCanvasPanel() const
{
    UnifiedViewport *frame = activeFrame();
    return frame ? frame->canvasPanel() : nullptr;
}

void ViewportSplitHost::setActiveFrame(int index)
{
    if (index < 0 || index > extras.size())
        index = 0;
    if (index == activeIndex)
        return;
    activeIndex = index;
    Q_EMIT activeFrameChanged();
}

QList<UnifiedViewport *> ViewportSplitHost::frames() const
{
    QList<UnifiedViewport *> list;
    if (primary)
        list.append(primary);
    for (UnifiedViewport *frame : extras) {
        if (frame)
            list.append(frame);
    }
    return list;
}

QList<Canvas2DView *> ViewportSplitHost::canvasViews() const
{
    QList<Canvas2DView *> views;
    for (UnifiedViewport *frame : extras) {
        if (frame && frame->canvasPanel() && frame->canvasPanel()->canvasView())
            views.append(frame->canvasPanel()->canvasView());
    }
    return views;
}

QList<Viewport3D *> ViewportSplitHost::view3Ds() const
{
    QList<Viewport3D *> views;
    for (UnifiedViewport *frame : extras) {
        if (frame && frame->view3D())
            views.append(frame->view3D());
    }
    return views;
}

QList<Canvas2DView *> ViewportSplitHost::paperworkCanvasViews() const
{
    QList<Canvas2DView *> views;
    for (UnifiedViewport *frame : extras) {
        auto *page = frame ? qobject_cast<Canvas2DPanel *>(frame->paperworkWidget()) : nullptr;
        if (page && page->canvasView())
            views.append(page->canvasView());
    }
    return views;
}

void ViewportSplitHost::reapplyFrameHooks()
{
    for (int i = 0; i < extras.size(); ++i) {
        UnifiedViewport *frame = extras.at(i);
        Canvas2DPanel *panel = frame->canvasPanel();
        if (canvasViewHook && panel && panel->canvasView())
            canvasViewHook(panel->canvasView());
        if (frameCreatedHook)
            frameCreatedHook(frame, i + 1);
    }
}

void ViewportSplitHost::setView3DFactory(UnifiedViewport::View3DFactory factory)
{
    view3DFactory = std::move(factory);
    for (UnifiedViewport *frame : extras)
        frame->setView3DFactory(view3DFactory);
}

void ViewportSplitHost::setPaperworkFactory(UnifiedViewport::PaperworkFactory factory)
{
    paperworkFactory = std::move(factory);
    if (primary)
        primary->setPaperworkFactory(paperworkFactory);
    for (UnifiedViewport *frame : extras)
        frame->setPaperworkFactory(paperworkFactory);
}

bool ViewportSplitHost::setActiveToolOnExtraFrame(Tool *tool)
{
    if (activeIndex < 1 || activeIndex > extras.size())
        return false;
    Canvas2DPanel *panel = extras.at(activeIndex - 1)->canvasPanel();
    if (!panel)
        return false;
    panel->setActiveTool(tool);
    return true;
}

void ViewportSplitHost::setPaperworkMode(bool on)
{
    for (UnifiedViewport *frame : frames()) {
        if (on)
            frame->showModePaperwork();
        else if (frame->mode() == UnifiedViewport::Mode::Paperwork)
            frame->showMode2D();
    }
}

void ViewportSplitHost::destroyExtraFrames()
{
    for (UnifiedViewport *frame : std::as_const(extras)) {
        frame->hide();
        frame->setParent(this);
        frame->deleteLater();
    }
    extras.clear();
}

void ViewportSplitHost::wireFrame(UnifiedViewport *frame)
{
    if (Canvas2DPanel *panel = frame->canvasPanel(); panel && panel->canvasView())
        panel->canvasView()->installEventFilter(this);
    connect(frame, &UnifiedViewport::view3DCreated, this, &ViewportSplitHost::watchView3D, Qt::UniqueConnection);
    if (frame->view3D())
        watchView3D(frame->view3D());
    connect(frame, &UnifiedViewport::modeChanged, this, [this, frame] {
        if (frame == activeFrame())
            Q_EMIT activeFrameChanged();
    });
}

void ViewportSplitHost::watchView3D(Viewport3D *view)
{
    if (!view)
        return;
    view->installEventFilter(this);
    if (QQuickView *window = view->quickViewWindow())
        window->installEventFilter(this);
}

UnifiedViewport *ViewportSplitHost::createExtraFrame(int index)
{
    auto *frame = new UnifiedViewport(this);
    frame->setView3DFactory(view3DFactory);
    frame->setPaperworkFactory(paperworkFactory);
    wireFrame(frame);
    Canvas2DPanel *panel = frame->canvasPanel();
    if (canvasViewHook && panel && panel->canvasView())
        canvasViewHook(panel->canvasView());
    if (frameCreatedHook)
        frameCreatedHook(frame, index);
    return frame;
}

void ViewportSplitHost::resizeExtraFrames(int count)
{
    while (extras.size() > count) {
        UnifiedViewport *frame = extras.takeLast();
        frame->hide();
        frame->setParent(this);
        frame->deleteLater();
    }
    while (extras.size() < count) {
        // Appended before the hooks run, so that a hook sees the frame's index.
        UnifiedViewport *frame = createExtraFrame(int(extras.size()) + 1);
        extras.append(frame);
    }
}

void ViewportSplitHost::setSplitMode(Layout layout)
{
    if (layout == currentLayout)
        return;
    currentLayout = layout;
    resizeExtraFrames(frameCount(layout) - 1);
    relayout();
    if (activeIndex != 0 && activeIndex > extras.size()) {
        activeIndex = 0;
        Q_EMIT activeFrameChanged();
    }
}

void ViewportSplitHost::relayout()
{
    QSplitter *previous = splitter;
    splitter = nullptr;
    if (primary)
        box->removeWidget(primary);
    const QList<UnifiedViewport *> placed = frames();
    switch (currentLayout) {
    case Layout::Single:
        if (primary) {
            box->addWidget(primary);
            primary->show();
        }
        break;
    case Layout::TwoH:
    case Layout::TwoV: {
        splitter = viewportSplitHostSplitter(currentLayout == Layout::TwoH ? Qt::Horizontal : Qt::Vertical, this);
        for (UnifiedViewport *frame : placed) {
            splitter->addWidget(frame);
            frame->show();
        }
        if (placed.size() == 2)
            splitter->setSizes({1, 1});
        box->addWidget(splitter);
        break;
    }
    case Layout::Quad: {
        splitter = viewportSplitHostSplitter(Qt::Vertical, this);
        QSplitter *top = viewportSplitHostSplitter(Qt::Horizontal, splitter);
        QSplitter *bottom = viewportSplitHostSplitter(Qt::Horizontal, splitter);
        for (int i = 0; i < placed.size(); ++i) {
            (i < 2 ? top : bottom)->addWidget(placed.at(i));
            placed.at(i)->show();
        }
        splitter->addWidget(top);
        splitter->addWidget(bottom);
        for (QSplitter *s : {top, bottom, splitter})
            s->setSizes({1, 1});
        box->addWidget(splitter);
        break;
    }
    }
    if (previous) {
        box->removeWidget(previous);
        previous->deleteLater();
    }
    QTimer::singleShot(0, this, [this] {
        for (UnifiedViewport *frame : frames()) {
            if (Canvas2DPanel *panel = frame->canvasPanel(); panel && panel->canvasView())
                panel->canvasView()->update();
        }
    });
}

int ViewportSplitHost::frameIndexOf(const QObject *object) const
{
    const auto belongs = [object](const UnifiedViewport *frame) {
        if (!frame)
            return false;
        if (object == frame)
            return true;
        if (Canvas2DPanel *panel = frame->canvasPanel(); panel && object == panel->canvasView())
            return true;
        if (Viewport3D *view = frame->view3D())
            return object == view || object == view->quickViewWindow();
        return false;
    };
    if (belongs(primary))
        return 0;
    for (int i = 0; i < extras.size(); ++i) {
        if (belongs(extras.at(i)))
            return i + 1;
    }
    return -1;
}

bool ViewportSplitHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        int index = frameIndexOf(watched);
        if (index >= 0) {
            if (index > extras.size())
                index = 0;
            if (index != activeIndex) {
                activeIndex = index;
                Q_EMIT activeFrameChanged();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Vorn
