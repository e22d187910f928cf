#pragma once

// Helpers of the UI kit tests: one QApplication for the process over a
// temporary profile (the theme setting must never touch the user's own), and
// small pixel helpers for grabs.

#include "TestProfile.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace UiKitTest {

inline QApplication *app()
{
    if (!QCoreApplication::instance()) {
        VornTest::useTemporaryProfile();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        static int argc = 1;
        static char name[] = "test_ui_kit";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
    }
    return qobject_cast<QApplication *>(QCoreApplication::instance());
}

inline Vorn::ThemeManager *theme(std::string_view name)
{
    app();
    Vorn::ThemeManager *manager = Vorn::ThemeManager::instance();
    manager->setModeTint(false);
    manager->setTheme(name);
    return manager;
}

// Shows the widget as a real window and waits until it is on screen.
inline bool showAndWait(QWidget &widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// The colour of one logical pixel of a grab (device pixel ratio taken care of).
inline QColor pixel(const QImage &image, int x, int y)
{
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr));
}

inline QColor grabPixel(QWidget &widget, int x, int y)
{
    return pixel(widget.grab().toImage(), x, y);
}

// a over b, as an opaque colour.
inline QColor over(const QColor &a, const QColor &b)
{
    const double t = a.alphaF();
    return QColor(int(a.red() * t + b.red() * (1 - t) + 0.5), int(a.green() * t + b.green() * (1 - t) + 0.5),
                  int(a.blue() * t + b.blue() * (1 - t) + 0.5));
}

// Equal in red, green and blue within tolerance.
inline bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace UiKitTest

// Lets EXPECT_* print colours readably.
inline void PrintTo(const QColor &colour, std::ostream *os)
{
    *os << colour.name(QColor::HexArgb).toStdString();
}
