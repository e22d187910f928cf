// Font manager: role fonts as fixed steps from the application font (points,
// pixels, never below 1), out-of-range roles, and the family override with its
// single change signal; fontCss as the style sheet writes it.

#include "UiKitTestSupport.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ThemeManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Vorn::FontManager;

// Rebuilds the role fonts from the given application font (the manager reads
// it only when its family override changes).
class FontManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiKitTest::app();
        m_saved = QApplication::font();
        m_family = FontManager::instance()->family();
    }
    void TearDown() override
    {
        QApplication::setFont(m_saved);
        rebuildWith(m_saved, m_family);
    }
    static void rebuildWith(const QFont &appFont, const QString &family)
    {
        QApplication::setFont(appFont);
        FontManager::instance()->setFamily(QStringLiteral("vorn-rebuild"));
        FontManager::instance()->setFamily(family);
    }

    QFont m_saved;
    QString m_family;
};

TEST_F(FontManagerTest, PointSizeSteps)
{
    QFont nine = QApplication::font();
    nine.setPointSize(9);
    rebuildWith(nine, QString());
    const double expected[] = {14, 11, 10, 9, 8, 9, 9, 8};
    for (int role = 0; role < FontManager::kRoleCount; ++role) {
        const QFont font = FontManager::instance()->font(role);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), expected[role]) << "role " << role;
        EXPECT_EQ(font.weight(), role <= FontManager::Subheading ? QFont::DemiBold : QFont::Normal) << "role " << role;
    }
    EXPECT_EQ(Vorn::ThemeManager::fontCss(FontManager::Heading), QStringLiteral("font-size:11.0pt;font-weight:600;"));
    EXPECT_EQ(Vorn::ThemeManager::fontCss(FontManager::Small), QStringLiteral("font-size:8.0pt;font-weight:400;"));
}

TEST_F(FontManagerTest, SmallSizesNeverDropBelowOne)
{
    QFont one = QApplication::font();
    one.setPointSize(1);
    rebuildWith(one, QString());
    EXPECT_DOUBLE_EQ(FontManager::instance()->font(FontManager::Small).pointSizeF(), 1.0);
    EXPECT_DOUBLE_EQ(FontManager::instance()->font(FontManager::Caption).pointSizeF(), 1.0);
}

TEST_F(FontManagerTest, PixelSizedApplicationFont)
{
    QFont pixels = QApplication::font();
    pixels.setPixelSize(13);
    rebuildWith(pixels, QString());
    EXPECT_EQ(FontManager::instance()->font(FontManager::Heading).pixelSize(), 15);
    EXPECT_EQ(Vorn::ThemeManager::fontCss(FontManager::Heading), QStringLiteral("font-size:15px;font-weight:600;"));
}

TEST_F(FontManagerTest, OutOfRangeRolesGiveApplicationFont)
{
    QFont nine = QApplication::font();
    nine.setPointSize(9);
    rebuildWith(nine, QString());
    EXPECT_DOUBLE_EQ(FontManager::instance()->font(8).pointSizeF(), 9.0);
    EXPECT_DOUBLE_EQ(FontManager::instance()->font(-1).pointSizeF(), 9.0);
    EXPECT_EQ(FontManager::instance()->font(-1).weight(), QApplication::font().weight());
}

TEST_F(FontManagerTest, FamilyOverrideSignalsOnce)
{
    FontManager *fonts = FontManager::instance();
    QSignalSpy spy(fonts, &FontManager::fontsChanged);
    fonts->setFamily(fonts->family());
    EXPECT_EQ(spy.count(), 0);
    fonts->setFamily(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(spy.count(), 1);
    for (int role = 0; role < FontManager::kRoleCount; ++role)
        EXPECT_EQ(fonts->font(role).family(), QStringLiteral("DejaVu Serif"));
}
