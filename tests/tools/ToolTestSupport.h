#pragma once

// Helpers of the tool tests: one application object over a temporary profile
// (key bindings, tool defaults and remembered options must never touch the
// user's own), synthesized key and mouse events, and a document with the
// object types the tools create registered.

#include "TestProfile.h"

#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/SceneUnits.h"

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

} // namespace Vorn::Testing
