#pragma once

#include <QDockWidget>
#include <QFlags>

namespace Vorn {

class DockManager;

// DockWidget: one dock of the main window's docking layer: a QDockWidget that
// knows whether the user closed it (a dock in a hidden tab is not closed), and
// carries the feature flags the window sets on its panels and views. Docks of
// the outer areas are laid out by the QMainWindow; docks of the centre area
// are tabs of the manager's centre widget and never float.
class DockWidget : public QDockWidget
{
    Q_OBJECT

public:
    enum DockWidgetFeature {
        DockWidgetClosable = 0x1,
        DockWidgetMovable = 0x2,
        DockWidgetFloatable = 0x4,
        DockWidgetDeleteOnClose = 0x8,
        // The close button only emits closeRequested; the owner decides.
        CustomCloseHandling = 0x10,
        // Kept for callers that switch it off: this layer has no auto-hide.
        DockWidgetPinnable = 0x200,
        DefaultDockWidgetFeatures = DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable | DockWidgetPinnable,
    };
    Q_DECLARE_FLAGS(DockWidgetFeatures, DockWidgetFeature)

    explicit DockWidget(const QString &title, QWidget *parent = nullptr);
    ~DockWidget() override;

    void setFeature(DockWidgetFeature feature, bool on);
    DockWidgetFeatures dockFeatures() const { return m_features; }

    // Opens (shows) or closes (hides) the dock; viewToggled follows a change.
    void toggleView(bool open = true);
    bool isClosed() const { return m_closed; }
    // Floats the dock in a window of its own (docks of the centre area stay).
    using QDockWidget::setFloating;
    void setFloating();
    // Makes the dock the current tab of the tab group it is in.
    void setAsCurrentTab();

    DockManager *dockManager() const { return m_manager; }
    bool isCentreDock() const { return m_centre; }

Q_SIGNALS:
    void viewToggled(bool open);
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class DockManager;

    void applyQtFeatures();
    // Records the closed state without touching visibility (the manager and
    // the QMainWindow's own restore move the widget).
    void setClosedState(bool closed);

    DockWidgetFeatures m_features = DefaultDockWidgetFeatures;
    DockManager *m_manager = nullptr;
    bool m_closed = false;
    bool m_centre = false;
};

} // namespace Vorn

Q_DECLARE_OPERATORS_FOR_FLAGS(Vorn::DockWidget::DockWidgetFeatures)
