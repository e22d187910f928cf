// A window geometry from a panel preset (a file a user may be handed) is
// checked before Qt restores it. Invariants: what a window saved restores
// it; a blob whose window size is larger than the desktop, or that is cut
// short, damaged or followed by more bytes, changes nothing.

#include "UiKitTestSupport.h"
#include "ui/kit/WindowGeometryCheck.h"

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

TEST(WindowGeometryCheck, SavedGeometryRestoresAndDamageChangesNothing)
{
    UiKitTest::app();
    QWidget window;
    window.resize(640, 400);
    ASSERT_TRUE(UiKitTest::showAndWait(window));
    const QByteArray saved = window.saveGeometry();
    // The window's own geometry rectangle (the last of the blob) as wide as
    // thirty million pixels, and other damage.
    const struct
    {
        const char *what;
        std::function<void(QByteArray &)> damage;
    } cases[] = {
        {"window wider than the desktop", [](QByteArray &b) { b.replace(b.size() - 8, 4, "\x02\x00\x05\x00"); }},
        {"frame with a negative size", [](QByteArray &b) { b.replace(16, 4, "\xff\xff\x00\x00"); }},
        {"one byte short", [](QByteArray &b) { b.chop(1); }},
        {"one byte more", [](QByteArray &b) { b.append('\0'); }},
        {"maximized flag 7", [](QByteArray &b) { b[44] = 7; }},
        {"not a geometry", [](QByteArray &b) { b[0] = 0x55; }},
    };
    for (const auto &c : cases) {
        QByteArray damaged = saved;
        c.damage(damaged);
        window.resize(500, 300);
        EXPECT_FALSE(Vorn::restoreCheckedGeometry(&window, damaged)) << c.what;
        EXPECT_EQ(window.size(), QSize(500, 300)) << c.what;
    }
    EXPECT_TRUE(Vorn::restoreCheckedGeometry(&window, saved));
    EXPECT_EQ(window.size(), QSize(640, 400));
}
