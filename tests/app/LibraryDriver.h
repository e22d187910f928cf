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

#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTreeWidget>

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
