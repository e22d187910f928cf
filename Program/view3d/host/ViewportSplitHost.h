#pragma once

#include "view3d/host/UnifiedViewport.h"

#include <QList>
#include <QWidget>

#include <functional>

class QSplitter;
class QVBoxLayout;

namespace Vorn {

class Canvas2DPanel;
class Canvas2DView;
class Tool;
class Viewport3D;

// ViewportSplitHost: the design view's widget that holds one, two or four
// view frames side by side, one above the other or two by two, and tracks
// the frame the user last worked in (the active frame). The primary frame is
// the main window's and is never made or destroyed here; the extra frames are
// made and destroyed as the layout asks.
class ViewportSplitHost : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Single = 0, TwoH = 1, TwoV = 2, Quad = 3 };
    Q_ENUM(Layout)

    explicit ViewportSplitHost(UnifiedViewport *primary, QWidget *parent = nullptr);

    [[nodiscard]] static int frameCount(Layout layout);
    [[nodiscard]] Layout splitMode() const { return currentLayout; }
    void setSplitMode(Layout layout);

    [[nodiscard]] UnifiedViewport *activeFrame() const;
    [[nodiscard]] int activeFrameIndex() const { return activeIndex; }
    [[nodiscard]] Canvas2DPanel *activeCanvasPanel() const;
    void setActiveFrame(int index);
    // frames: the primary frame first, then the extra frames in order.
    [[nodiscard]] QList<UnifiedViewport *> frames() const;
    // The canvas views and 3D views of the extra frames (the primary frame's
    // belong to the main window).
    [[nodiscard]] QList<Canvas2DView *> canvasViews() const;
    [[nodiscard]] QList<Viewport3D *> view3Ds() const;
    [[nodiscard]] QList<Canvas2DView *> paperworkCanvasViews() const;
    [[nodiscard]] QSplitter *outerSplitter() const { return splitter; }

    void reapplyFrameHooks();
    void setView3DFactory(UnifiedViewport::View3DFactory factory);
    void setPaperworkFactory(UnifiedViewport::PaperworkFactory factory);
    bool setActiveToolOnExtraFrame(Tool *tool);
    void setPaperworkMode(bool on);
    void destroyExtraFrames();

    // Set by the main window; the host only calls them.
    std::function<void(Canvas2DView *)> canvasViewHook;
    std::function<void(UnifiedViewport *, int)> frameCreatedHook;

Q_SIGNALS:
    // The active frame changed, or changed its mode.
    void activeFrameChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireFrame(UnifiedViewport *frame);
    void watchView3D(Viewport3D *view);
    UnifiedViewport *createExtraFrame(int index);
    void resizeExtraFrames(int count);
    void relayout();
    [[nodiscard]] int frameIndexOf(const QObject *object) const;

    UnifiedViewport *primary = nullptr;
    QList<UnifiedViewport *> extras;
    Layout currentLayout = Layout::Single;
    int activeIndex = 0;
    QVBoxLayout *box = nullptr;
    QSplitter *splitter = nullptr;
    UnifiedViewport::View3DFactory view3DFactory;
    UnifiedViewport::PaperworkFactory paperworkFactory;
};

} // namespace Vorn
