// Every menu command that has a key reaches it by that key, as a person's
// habit does: the menus are walked, each command carrying a shortcut is fired
// with its first key sequence on the real window, and its action must have
// been triggered. The commands people expect keys for have them on this
// platform, including those the platform leaves empty (Save As, Quit), and a
// command of the menus that gains a key is walked without a change here.
// Dialogs a command opens are cancelled; Quit comes last.

#include "MainWindowDriver.h"

#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Every action of the menu tree, depth first, separators and submenus left out.
void menuShortcutsCollect(const QList<QAction *> &actions, QList<QAction *> &out)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        if (QMenu *menu = action->menu())
            menuShortcutsCollect(menu->actions(), out);
        else
            out.append(action);
    }
}

// Fires the key sequence at the window; a dialog it brings up is cancelled.
void menuShortcutsPress(AppTest::MainWindowDriver &driver, const QKeySequence &keys)
{
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    closer.start();
    if (!driver.window->isActiveWindow()) {
        driver.window->activateWindow();
        (void)QTest::qWaitForWindowActive(driver.window.get());
    }
    QTest::keySequence(driver.window.get(), keys);
    closer.stop();
    // A popup (Find Tool) keeps the keyboard until it goes.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

TEST(MenuShortcuts, EveryCommandWithAKeyFiresByIt)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());

    QList<QAction *> actions;
    menuShortcutsCollect(driver.window->appMenuBar()->actions(), actions);
    QHash<QString, QAction *> byText;
    for (QAction *action : std::as_const(actions))
        byText.insert(AppTest::plainText(action->text()), action);

    // What people reach by key in any drawing program has a key here.
    const struct
    {
        const char *command;
        QKeySequence keys;
    } expected[] = {{"New", QKeySequence(Qt::CTRL | Qt::Key_N)},
                    {"Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
                    {"Close Tab", {}},
                    {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
                    {"Save As", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                    {"Quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                    {"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                    {"Redo", {}},
                    {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
                    {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
                    {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
                    {"Paste in Place", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
                    {"Find Tool", QKeySequence(Qt::CTRL | Qt::Key_F)}};
    for (const auto &e : expected) {
        QAction *action = byText.value(QString::fromLatin1(e.command));
        ASSERT_NE(action, nullptr) << e.command;
        EXPECT_FALSE(action->shortcut().isEmpty()) << e.command << " has no key on this platform";
        if (!e.keys.isEmpty())
            EXPECT_TRUE(action->shortcuts().contains(e.keys)) << e.command << " lacks " << e.keys.toString().toStdString();
    }

    // Each command with a key fires by its key. Its state may keep it disabled
    // (Redo without a step undone): enabled here, the key must still reach it.
    QAction *quit = byText.value(QStringLiteral("Quit"));
    int walked = 0;
    for (QAction *action : std::as_const(actions)) {
        if (action->shortcut().isEmpty() || action == quit)
            continue;
        SCOPED_TRACE(AppTest::plainText(action->text()).toStdString());
        QSignalSpy fired(action, &QAction::triggered);
        action->setEnabled(true);
        menuShortcutsPress(driver, action->shortcut());
        EXPECT_EQ(fired.count(), 1) << action->shortcut().toString().toStdString();
        ++walked;
    }
    EXPECT_GE(walked, 12);

    ASSERT_NE(quit, nullptr);
    QSignalSpy quitFired(quit, &QAction::triggered);
    menuShortcutsPress(driver, quit->shortcut());
    EXPECT_EQ(quitFired.count(), 1);
}

// Ctrl+Shift+S, pressed on the canvas with a drawing open, brings up the save
// dialog whatever the platform's own key table says.
TEST(MenuShortcuts, SaveAsKeyOpensTheSaveDialog)
{
    AppTest::MainWindowDriver driver;
    ASSERT_TRUE(driver.startWithNewDocument());
    bool seen = false;
    QString title;
    AppTest::whenModal(
        [&title](QWidget *modal) {
            title = modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        },
        &seen);
    driver.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    VORN_ASSERT_SOON(seen);
    EXPECT_TRUE(title.contains(QStringLiteral("Save"))) << title.toStdString();
}
