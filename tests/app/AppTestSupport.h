#pragma once

// Helpers of the application shell tests: one QApplication for the process
// over a temporary profile, grabs at chosen pixels, and a way to act on a
// modal dialog while the code under test runs it.

#include "TestProfile.h"
#include "ui/kit/ThemeManager.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace AppTest {

inline QApplication *app()
{
    if (!QCoreApplication::instance()) {
        VornTest::useTemporaryProfile();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication::setOrganizationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationName(QStringLiteral("MirlowApp"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0+abc"));
        static int argc = 1;
        static char name[] = "test_app";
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

inline QColor pixel(const QImage &image, int x, int y)
{
    const double dpr = image.devicePixelRatio();
    return image.pixelColor(int(x * dpr), int(y * dpr));
}

inline bool near(const QColor &a, const QColor &b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Calls act with the first modal widget that appears within timeoutMs (polled
// from the event loop the code under test runs); *seen tells whether one came.
inline void whenModal(std::function<void(QWidget *)> act, bool *seen, int timeoutMs = 5000)
{
    *seen = false;
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act, seen, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            poll->stop();
            *seen = true;
            act(modal);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
        } else {
            return;
        }
        poll->deleteLater();
        delete clock;
    });
    poll->start(20);
}

} // namespace AppTest

inline void PrintTo(const QColor &colour, std::ostream *os)
{
    *os << colour.name(QColor::HexArgb).toStdString();
}
