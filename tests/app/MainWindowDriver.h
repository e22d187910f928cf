#pragma once

// MainWindowDriver: the real main window shown on the Xvfb display and driven
// as a person drives it: menus opened and items clicked with the mouse, tool
// buttons clicked, drags and clicks on the drafting canvas, keys, the file
// dialog filled in, tabs clicked; and the canvas read back from the screen.
// Every step waits until what it caused is on the screen (the canvas has drawn
// a frame after it), never for a fixed time. The window starts in the theme
// named in `themeName`, "Light" (the one a new profile starts in) unless the
// test says otherwise.

#include "AppTestSupport.h"
#include "CanvasFrames.h"
#include "DocumentTestSupport.h"
#include "app/MainWindow.h"
#include "app/ObjectTypeRegistration.h"
#include "libraryui/LibraryPanel.h"
#include "render2d/canvas/Canvas2DView.h"
#include "render2d/canvas/CanvasRenderWindow.h"
#include "scene/data/Document.h"
#include "ui/kit/FramelessTitleBar.h"
#include "tools/Tool.h"
#include "ui/kit/ToolSearchPopup.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "view3d/Canvas2DPanel.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace VornTest {

inline QString plainText(QString text)
{
    return text.remove(QLatin1Char('&')).remove(QChar(0x2026));
}

// The document's objects of one class, in document order.
template <typename T>
QList<T *> objectsOf(Vorn::Document *document)
{
    return Vorn::Testing::objectsOf<T>(*document);
}

struct MainWindowDriver
{
    std::unique_ptr<Vorn::MainWindow> window;
    const char *themeName = "Light";

    // A window on the current profile in the driver's theme, shown, active,
    // ready (its first canvas frame painted) and laid out.
    bool start()
    {
        theme(themeName);
        static const bool registered = [] {
            Vorn::registerProgramObjectTypes();
            return true;
        }();
        Q_UNUSED(registered);
        window = std::make_unique<Vorn::MainWindow>();
        QSignalSpy ready(window.get(), &Vorn::MainWindow::ready);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        if (ready.isEmpty() && !ready.wait(5000))
            return false;
        // The built-in arrangements open the library dock below the drawing;
        // the tests measure the drawing at the height it has without it (the
        // library's own tests open it again).
        if (Vorn::DockWidget *library = window->library())
            library->toggleView(false);
        settle();
        return true;
    }

    // Lets what the last step set off run to its end on the screen: queued
    // calls, then a frame of each canvas shown.
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (Vorn::Canvas2DPanel *panel : {window->designCanvas(), window->paperCanvas()}) {
            QWindow *canvas = panel ? panel->view()->renderWindow() : nullptr;
            if (canvas && canvas->isExposed())
                (void)waitForCanvasFrame(canvas);
        }
    }

    // Started, with a new untitled document of its own (File > New's keys).
    bool startWithNewDocument()
    {
        if (!start())
            return false;
        key(Qt::Key_N, Qt::ControlModifier);
        return true;
    }

    Vorn::Canvas2DView *view() const { return window->designCanvas()->view(); }
    QWindow *canvasWindow() const { return view()->renderWindow(); }
    Vorn::Document *document() const { return window->document(); }

    // Opens the menus along the path (texts without "&" and "…"; a prefix
    // names an item whose text changes, like "Undo") and clicks the last item.
    bool chooseMenu(const QStringList &path)
    {
        QMenuBar *bar = window->appMenuBar();
        QAction *top = nullptr;
        for (QAction *action : bar->actions()) {
            if (plainText(action->text()) == path.first())
                top = action;
        }
        if (!top)
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu *menu = top->menu();
        for (int i = 1; i < path.size(); ++i) {
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
                return false;
            // The item of that text, else the first that starts with it.
            QAction *item = nullptr;
            for (QAction *action : menu->actions()) {
                const QString text = plainText(action->text());
                if (text == path[i] || (!item && text.startsWith(path[i])))
                    item = action;
            }
            if (!item || !item->isEnabled())
                return false;
            // A submenu opens on hover; an item triggers on release.
            QSignalSpy triggered(item, &QAction::triggered);
            QTest::mouseMove(menu, menu->actionGeometry(item).center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            if (!item->menu() && triggered.isEmpty() && !triggered.wait(2000))
                return false;
            menu = item->menu();
        }
        // The menus close once the item has triggered.
        (void)QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000);
        settle();
        return true;
    }

    // The menu item's action (for reading its text and state).
    QAction *menuItem(const QStringList &path) const
    {
        QList<QAction *> actions = window->appMenuBar()->actions();
        QAction *found = nullptr;
        for (const QString &step : path) {
            found = nullptr;
            for (QAction *action : actions) {
                const QString text = plainText(action->text());
                if (text == step || (!found && text.startsWith(step)))
                    found = action;
            }
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction *>();
        }
        return found;
    }

    // Clicks the tool's button in the Basic or Drawing Tools panel.
    bool clickTool(const QString &text)
    {
        for (Vorn::ToolSelectionPanel *panel : {window->basicTools(), window->drawingTools()}) {
            for (QToolButton *button : panel->toolButtons()) {
                if (button->text() == text && button->isVisible()) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    settle();
                    return true;
                }
            }
        }
        return false;
    }

    // Chooses a tool as a user does with Find Tool: Ctrl+F, its name, Return.
    bool chooseToolBySearch(const QString &name)
    {
        key(Qt::Key_F, Qt::ControlModifier);
        auto *popup = window->findChild<Vorn::ToolSearchPopup *>();
        if (!popup || !QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000))
            return false;
        QTest::keyClicks(popup->searchField(), name);
        QTest::keyClick(popup->searchField(), Qt::Key_Return);
        settle();
        return window->activeTool() && window->activeTool()->text() == name;
    }

    // Canvas pixels and world points of the design view.
    QPoint pixel(const QPointF &world) const { return view()->camera.worldToScreen(world).toPoint(); }
    QPointF world(const QPoint &pixel) const { return view()->camera.screenToWorld(QPointF(pixel)); }

    void click(const QPoint &at)
    {
        QTest::mouseClick(canvasWindow(), Qt::LeftButton, {}, at);
        settle();
    }
    void hover(const QPoint &at) { QTest::mouseMove(canvasWindow(), at); }
    // A drag whose release comes 230 ms after its press by the events' clock,
    // long enough for the drawing tools to take the release point.
    void slowDrag(const QPoint &from, const QPoint &to)
    {
        QWindow *target = canvasWindow();
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i) {
            const QPoint p = from + (to - from) * i / 10;
            QMouseEvent move(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &move);
        }
        // QTest stamps a window's mouse events with its own clock: the delay
        // moves the release's time stamp on without waiting.
        QTest::mouseRelease(target, Qt::LeftButton, {}, to, 230);
        settle();
    }
    // A key on the window, made active first: shortcuts need the active window,
    // which a closed dialog does not always give back without a window manager.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!window->isActiveWindow()) {
            window->activateWindow();
            (void)QTest::qWaitForWindowActive(window.get());
        }
        QTest::keyClick(window.get(), Qt::Key(key), modifiers);
        settle();
    }

    // The canvas as it is on the screen.
    QImage grabCanvas()
    {
        settle();
        const QPoint origin = view()->mapToGlobal(QPoint(0, 0));
        return view()->screen()->grabWindow(0, origin.x(), origin.y(), view()->width(), view()->height()).toImage();
    }
    // Something clearly brighter or darker than the paper (grid lines are
    // faint) within two pixels of the point; paper is the colour of a pixel
    // known to be empty.
    static bool drawnNear(const QImage &shot, const QPoint &at, const QColor &paper)
    {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = shot.pixelColor(at + QPoint(dx, dy));
                if (std::abs(c.red() - paper.red()) > 40 || std::abs(c.green() - paper.green()) > 40
                    || std::abs(c.blue() - paper.blue()) > 40)
                    return true;
            }
        }
        return false;
    }

    // Ink all along a drawn segment: every ninth of the way from 10 % to 90 %
    // has something drawn within two pixels (the ends are left out, where
    // other outlines meet).
    static bool inkAlong(const QImage &shot, const QPoint &from, const QPoint &to, const QColor &paper)
    {
        for (int i = 1; i <= 9; ++i) {
            const QPoint at = from + (to - from) * i / 10;
            if (!drawnNear(shot, at, paper))
                return false;
        }
        return true;
    }

    void clickTab(int index)
    {
        QTabBar *tabs = window->documentTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        settle();
    }
    void clickTabClose(int index)
    {
        QWidget *button = window->documentTabBar()->tabButton(index, QTabBar::RightSide);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// Fills the file name of the file dialog that is (or comes) up and accepts it;
// then (when given) runs just before the dialog is accepted, to get ready for
// what the accepted dialog brings up.
inline QPointer<QTimer> answerFileDialog(const QString &path, bool *seen, std::function<void()> then = {},
                                         int timeoutMs = 5000)
{
    return whenModal(
        [path, then](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!dialog || !edit) {
                modal->close();
                return;
            }
            // Set as pasted: typed, the name completer's popup would take the
            // next click.
            edit->setFocus();
            edit->setText(path);
            if (then)
                then();
            // The dialog's Open / Save button.
            for (auto *box : modal->findChildren<QDialogButtonBox *>()) {
                for (QAbstractButton *button : box->buttons()) {
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        return;
                    }
                }
            }
            QTest::keyClick(edit, Qt::Key_Return);
        },
        seen, timeoutMs);
}

// Clicks the button of the message box that is (or comes) up whose text is
// given, remembering the box's title and text.
inline QPointer<QTimer> answerMessageBox(const QString &button, bool *seen, QString *title = nullptr,
                                        QString *text = nullptr, int timeoutMs = 5000)
{
    return whenModal(
        [button, title, text](QWidget *modal) {
            if (title)
                *title = modal->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (text)
                    *text = box->text();
                for (QAbstractButton *candidate : box->buttons()) {
                    if (plainText(candidate->text()) == button) {
                        QTest::mouseClick(candidate, Qt::LeftButton);
                        return;
                    }
                }
            }
            modal->close();
        },
        seen, timeoutMs);
}

} // namespace VornTest
