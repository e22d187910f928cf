#pragma once

// Helpers of the tool tests: one application object over a profile of each
// test's own (key bindings, tool defaults and remembered options must never
// touch the user's own, nor another test's), with the tool defaults and the
// display unit back at a fresh start's before every test; synthesized key and
// mouse events, and a document with the object types the tools create
// registered.

#include "DocumentTestSupport.h"
#include "ProgramStateResets.h"
#include "TestProfile.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneUnits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>

namespace Vorn::Testing {

inline QApplication *toolTestApp()
{
    if (!QCoreApplication::instance()) {
        VornTest::useTemporaryProfile();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        static int argc = 1;
        static char name[] = "test_tools";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
        registerDocumentObjectTypes();
        VornTest::resetToolDefaultsBetweenTests();
        VornTest::resetSceneUnitsBetweenTests();
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

// A key press as the keyboard sends it; `text` defaults to the key's character.
inline QKeyEvent toolKey(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         bool autoRepeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text, autoRepeat);
}

inline QKeyEvent toolText(QChar c)
{
    return QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
}

// A mouse event at a widget position.
inline QMouseEvent toolMouse(QEvent::Type type, QPointF position, Qt::MouseButton button = Qt::LeftButton,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                     : type == QEvent::MouseMove && button == Qt::NoButton ? Qt::NoButton
                                                                                            : Qt::MouseButtons(button);
    return QMouseEvent(type, position, position, position, type == QEvent::MouseMove ? Qt::NoButton : button,
                       buttons, modifiers, QPointingDevice::primaryPointingDevice());
}

// Millimetres as the display unit for the test's duration.
class ToolUnitScope
{
public:
    explicit ToolUnitScope(int unit = SceneUnits::Millimetres)
        : m_saved(SceneUnits::instance().unit())
    {
        SceneUnits::instance().setUnit(unit);
    }
    ~ToolUnitScope() { SceneUnits::instance().setUnit(m_saved); }

private:
    int m_saved;
};

// ToolDocumentTest: the fixture of the tool tests that work on one document:
// the application object for the suite, an empty document and millimetres.
class ToolDocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { toolTestApp(); }

    template <typename T>
    QList<T *> all() const
    {
        return objectsOf<T>(doc);
    }

    Document doc;
    ToolUnitScope units;
};

} // namespace Vorn::Testing

#include "tools/Tool.h"

namespace Vorn::Testing {

// ToolDriver: forwards synthesized mouse and key events to a tool the way the
// canvas does, with one scene unit per pixel: the widget position of an event
// is its scene point. Mouse events carry the time stamps of a clock of the
// driver's own, which only hold() moves on: how long a button was held is the
// test's choice, whatever the machine's load.
class ToolDriver
{
public:
    ToolDriver(Tool &tool, Document *document)
        : m_tool(tool)
        , m_document(document)
    {
    }

    bool press(QPointF p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent e = toolMouse(QEvent::MouseButtonPress, p, button, modifiers);
        prepare(p, e);
        return m_tool.mousePressEvent(&e, p, m_document);
    }
    bool doubleClick(QPointF p, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e = toolMouse(QEvent::MouseButtonDblClick, p, button);
        prepare(p, e);
        return m_tool.mouseDoubleClickEvent(&e, p, m_document);
    }
    bool move(QPointF p, Qt::MouseButton held = Qt::NoButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent e(QEvent::MouseMove, p, p, p, Qt::NoButton, Qt::MouseButtons(held), modifiers,
                      QPointingDevice::primaryPointingDevice());
        prepare(p, e);
        return m_tool.mouseMoveEvent(&e, p, m_document);
    }
    bool release(QPointF p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent e = toolMouse(QEvent::MouseButtonRelease, p, button, modifiers);
        prepare(p, e);
        return m_tool.mouseReleaseEvent(&e, p, m_document);
    }
    bool click(QPointF p)
    {
        press(p);
        return release(p);
    }
    // A press, a drag through the midpoint and a release `holdMs` later.
    bool drag(QPointF from, QPointF to, int holdMs = 220)
    {
        press(from);
        move((from + to) / 2.0, Qt::LeftButton);
        move(to, Qt::LeftButton);
        hold(holdMs);
        return release(to);
    }
    // Moves the events' clock on.
    void hold(int ms) { m_time += quint64(ms); }
    bool key(int key, const QString &text = QString(), Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent e = toolKey(key, text, modifiers);
        return m_tool.keyPressEvent(&e, m_document);
    }
    bool keyRelease(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent e(QEvent::KeyRelease, key, modifiers);
        return m_tool.keyReleaseEvent(&e, m_document);
    }
    // Types the characters one key at a time through the tool's key handler.
    void type(const QString &text)
    {
        for (QChar c : text)
            key(c.isDigit() ? Qt::Key_0 + c.digitValue() : 0, QString(c));
    }
    bool enter() { return key(Qt::Key_Return, QStringLiteral("\r")); }
    bool escape() { return key(Qt::Key_Escape, QStringLiteral("\x1b")); }

private:
    void prepare(QPointF p, QMouseEvent &event)
    {
        event.setTimestamp(m_time);
        m_tool.viewScale = 1.0;
        m_tool.cursorPosition = p;
        m_tool.rawCursorPosition = p;
        m_tool.rawCursorValid = true;
    }

    Tool &m_tool;
    Document *m_document;
    quint64 m_time = 1000;
};

} // namespace Vorn::Testing
