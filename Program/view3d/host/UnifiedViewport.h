#pragma once

#include "render2d/ViewFrame.h"
#include "scene/data/ViewState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QToolButton;

namespace Vorn {

class Canvas2DPanel;
class Viewport3D;

// UnifiedViewport: one frame of the design view. It shows the drawing as the
// drafting canvas panel, as the 3D view or as a paperwork page, one at a
// time, and hands the camera over between 2D and 3D so that the 3D view opens
// as an orthographic top view of what the canvas showed, and the canvas comes
// back centred on what the 3D camera looked at. The 3D view is made on first
// need by a factory the main window supplies; a floating "3D" button over the
// canvas and Alt with the middle button switch to it.
class UnifiedViewport : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { View2D = 0, View3D = 1, Paperwork = 2 };
    Q_ENUM(Mode)

    using View3DFactory = std::function<Viewport3D *(UnifiedViewport *)>;
    using PaperworkFactory = std::function<QWidget *(UnifiedViewport *)>;

    // A frame with a canvas panel of its own (the frames of the split host).
    explicit UnifiedViewport(QWidget *parent = nullptr);
    // A frame around a given panel and 3D view, either of which may be null
    // (the main window's primary frame).
    UnifiedViewport(Canvas2DPanel *canvasPanel, Viewport3D *view3D, QWidget *parent = nullptr);

    [[nodiscard]] Mode mode() const { return currentMode; }
    [[nodiscard]] Canvas2DPanel *canvasPanel() const { return panel; }
    [[nodiscard]] Viewport3D *view3D() const { return viewport; }
    [[nodiscard]] QWidget *paperworkWidget() const { return paperworkPage; }
    [[nodiscard]] QToolButton *to3DButton() const { return button3D; }
    [[nodiscard]] const ViewFrame &viewFrame() const { return frame; }
    [[nodiscard]] bool warmedUp() const { return warmed; }

    void setView3DFactory(View3DFactory factory) { view3DFactory = std::move(factory); }
    void setPaperworkFactory(PaperworkFactory factory) { paperworkFactory = std::move(factory); }
    [[nodiscard]] const View3DFactory &view3DFactoryFunction() const { return view3DFactory; }

    // attachView3D: adopts a 3D view as a page; nothing when null or when the
    // frame has one already.
    void attachView3D(Viewport3D *view);
    // ensureView3D: the 3D view, made by the factory when there is none.
    Viewport3D *ensureView3D();
    QWidget *ensurePaperworkWidget();

    // captureViewState: the previous record refreshed from the live views.
    [[nodiscard]] ViewState captureViewState(const ViewState &previous) const;
    void applyViewState(const ViewState &state);
    // syncWorkPlane: the working plane faces the 3D camera; in 2D and
    // paperwork it is the ground plane.
    void syncWorkPlane();

public Q_SLOTS:
    void showMode2D();
    void showMode3D(bool deferRebuild = false);
    void showModePaperwork();
    void toggleMode();
    // warmup3D: builds the 3D scene and lets it render one frame behind the
    // canvas, once per frame; onDone runs when that frame was swapped (or
    // 1.5 s later at the latest).
    void warmup3D(std::function<void()> onDone = {});

Q_SIGNALS:
    void modeChanged(Vorn::UnifiedViewport::Mode mode);
    void view3DCreated(Vorn::Viewport3D *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildChrome();
    void positionChrome();
    void frameFromCanvas();
    void captureCamera3D();
    void switchTo3D(bool deferRebuild);
    void switchTo2D();
    [[nodiscard]] QSize pageSize() const;

    Canvas2DPanel *panel = nullptr;
    Viewport3D *viewport = nullptr;
    QWidget *paperworkPage = nullptr;
    QStackedWidget *pages = nullptr;
    QToolButton *button3D = nullptr;
    View3DFactory view3DFactory;
    PaperworkFactory paperworkFactory;
    ViewFrame frame;
    Mode currentMode = Mode::View2D;
    bool warmed = false;
};

} // namespace Vorn
