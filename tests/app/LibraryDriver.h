#pragma once

// LibraryDriver: the main window with its library dock shown, driven as a
// person drives it: a source's folder clicked in the tree, the tiles read,
// searched, clicked, and a tile's drag payload dropped on the canvas.

#include "MainWindowDriver.h"

#include "library/GlobalLibrarySource.h"
#include "library/LibraryItemRoles.h"
#include "library/UserLibraryStore.h"
#include "libraryui/LibraryGridWidget.h"
#include "libraryui/LibraryPanel.h"

#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace VornTest {

struct LibraryDriver
{
    AppTest::MainWindowDriver driver;

    bool start()
    {
        if (!driver.startWithNewDocument())
            return false;
        panel()->toggleView(true);
        panel()->raise();
        return QTest::qWaitFor([this] { return panel()->grid()->isVisible(); });
    }
    Vorn::LibraryPanel *panel() const { return driver.window->library(); }
    Vorn::UserLibraryStore *store() const { return panel()->userLibrarySource()->store(); }
    Vorn::Document *document() const { return driver.document(); }
    int steps() const { return int(document()->undoTexts().size()); }

    // Clicks the tree node of that folder with the mouse.
    void open(const QString &sourceId, const QString &folder = QString())
    {
        QTreeWidgetItem *node = panel()->findTreeFolder(sourceId, folder);
        ASSERT_NE(node, nullptr) << sourceId.toStdString() << " / " << folder.toStdString();
        panel()->tree()->scrollToItem(node);
        QTest::mouseClick(panel()->tree()->viewport(), Qt::LeftButton, {},
                          panel()->tree()->visualItemRect(node).center());
        ASSERT_EQ(panel()->currentSource()->id(), sourceId);
        ASSERT_EQ(panel()->currentFolder(), folder);
    }
    // The names of the item tiles in grid order.
    QStringList tiles() const
    {
        QStringList names;
        for (int i = 0; i < panel()->grid()->count(); ++i) {
            const QListWidgetItem *tile = panel()->grid()->item(i);
            if (!tile->data(Vorn::FolderTileRole).toBool() && !tile->data(Vorn::RequestTileRole).toBool())
                names.append(tile->text());
        }
        return names;
    }
    QListWidgetItem *tile(const QString &name) const
    {
        for (int i = 0; i < panel()->grid()->count(); ++i) {
            if (panel()->grid()->item(i)->text() == name)
                return panel()->grid()->item(i);
        }
        return nullptr;
    }
    void search(const QString &text)
    {
        QLineEdit *field = panel()->searchField();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void clickTile(const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidgetItem *item = tile(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        panel()->grid()->scrollToItem(item);
        QTest::mouseClick(panel()->grid()->viewport(), Qt::LeftButton, modifiers,
                          panel()->grid()->visualItemRect(item).center());
    }
    // Drags the tile with the mouse to the point of the target widget and
    // releases it there, through the platform's own drag. While the pointer
    // is over the target, `whileOver` (when given) is called until it says
    // it has seen enough; false when the drag never got that far.
    bool dragTile(const QString &name, QWidget *target, const QPoint &at,
                  const std::function<bool()> &whileOver = {})
    {
        QListWidgetItem *item = tile(name);
        if (!item)
            return false;
        QListWidget *grid = panel()->grid();
        grid->scrollToItem(item);
        const QPoint from = grid->visualItemRect(item).center();
        QWindow *window = grid->window()->windowHandle();
        const QPoint global = target->mapToGlobal(at);
        const auto send = [window, global](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, window->mapFromGlobal(global), global, button, buttons, {});
            QCoreApplication::sendEvent(window, &event);
        };
        int step = 0;
        QElapsedTimer clock;
        clock.start();
        // The drag runs an event loop of its own; the pointer moves from a timer.
        QTimer pointer;
        QObject::connect(&pointer, &QTimer::timeout, &pointer, [&] {
            if (step == 0 && grid->findChild<QDrag *>()) {
                QCursor::setPos(global);
                send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
                step = 1;
            } else if (step == 1 && ((whileOver && whileOver()) || !whileOver || clock.elapsed() > 10000)) {
                step = whileOver && clock.elapsed() > 10000 ? 3 : 2;
                send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
                pointer.stop();
            }
        });
        pointer.start(30);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(grid->viewport(), from + QPoint(QApplication::startDragDistance() + 4, 0));
        pointer.stop();
        driver.settle();
        return step == 2;
    }
    // The payload a drag of the tile carries, dropped at the canvas pixel
    // (the drag itself is the platform's and cannot be driven).
    void dropOnCanvas(const QString &name, const QPoint &pixel)
    {
        QListWidgetItem *item = tile(name);
        ASSERT_NE(item, nullptr);
        auto *grid = static_cast<Vorn::LibraryGridWidget *>(panel()->grid());
        std::unique_ptr<QMimeData> data(grid->mimeData({item}));
        QWindow *canvas = driver.canvasWindow();
        QDragEnterEvent enter(pixel, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(pixel, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        QDropEvent dropped(QPointF(pixel), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &dropped);
        driver.settle();
    }
};

} // namespace VornTest
