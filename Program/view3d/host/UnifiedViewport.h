#pragma once

#include <QWidget>

class QStackedLayout;

namespace Vorn {

class Canvas2DPanel;
class Viewport3D;
struct ViewState;

// UnifiedViewport: one frame of the design view: the drafting canvas panel or
// the 3D view of the same drawing, one at a time, switched by toggleMode. A
// view state (the saved record of the frame) carries which of the two shows,
// the 2D view and the 3D camera; the frame applies such a record and captures
// itself into one.
class UnifiedViewport : public QWidget
{
    Q_OBJECT

public:
    enum Mode { Mode2D = 0, Mode3D = 1, ModePaperwork = 2 };
    Q_ENUM(Mode)

    UnifiedViewport(Canvas2DPanel *canvasPanel, Viewport3D *view3D, QWidget *parent = nullptr);

    [[nodiscard]] Mode mode() const { return m_mode; }
    [[nodiscard]] Canvas2DPanel *canvasPanel() const { return m_canvasPanel; }
    [[nodiscard]] Viewport3D *viewport3D() const { return m_view3D; }

    // toggleMode: 2D to 3D and back (a frame in paperwork goes to 2D).
    void toggleMode();
    // showMode3D: the 3D view, when there is one; nothing when it shows
    // already. The flag asks to frame the scene once it is built.
    void showMode3D(bool frame);
    void showMode2D();

    // applyViewState: shows the record's kind of view with its 2D view or its
    // camera; an invalid record changes nothing.
    void applyViewState(const ViewState &state);
    // captureViewState: the frame as a record; the 3D camera only when the
    // scene reports one.
    void captureViewState(ViewState *state) const;

Q_SIGNALS:
    void modeChanged(Vorn::UnifiedViewport::Mode mode);

private:
    void setMode(Mode mode);

    Canvas2DPanel *m_canvasPanel = nullptr;
    Viewport3D *m_view3D = nullptr;
    QStackedLayout *m_stack = nullptr;
    Mode m_mode = Mode2D;
};

} // namespace Vorn
