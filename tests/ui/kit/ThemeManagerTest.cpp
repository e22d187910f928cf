// Theme manager: the palette chosen at construction from "theme/name" (only
// the exact names count, nothing is written), switches that store the name
// and signal once, the Paperwork tint on the working copy only, the installed
// QPalette, and real widgets restyled in both themes.

#include "UiKitTestSupport.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/ThemeManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdio>

using Vorn::ThemeManager;
namespace UiTheme = Vorn::UiTheme;

// Runs in a child process only (hence disabled): stores the requested value
// (or nothing), builds the manager and reports what it chose and what is
// stored afterwards.
TEST(ThemeManagerChild, DISABLED_ReportsConstruction)
{
    UiKitTest::app();
    if (qEnvironmentVariableIsSet("VORN_TEST_THEME_STORED"))
        QSettings().setValue(QStringLiteral("theme/name"), qEnvironmentVariable("VORN_TEST_THEME_STORED"));
    ThemeManager *manager = ThemeManager::instance();
    QSettings settings;
    std::printf("THEME=%s STORED=%s\n", qPrintable(QString(manager->palette.name)),
                settings.contains(QStringLiteral("theme/name"))
                    ? qPrintable(QLatin1Char('[') + settings.value(QStringLiteral("theme/name")).toString() + QLatin1Char(']'))
                    : "absent");
}

TEST(ThemeManager, ConstructionChoosesFromStoredName)
{
    UiKitTest::app();
    struct Case
    {
        const char *stored; // null: no value stored
        const char *expected;
    };
    const Case cases[] = {
        {nullptr, "THEME=Light STORED=absent"}, {"Dark", "THEME=Dark STORED=[Dark]"},
        {"Light", "THEME=Light STORED=[Light]"}, {"dark", "THEME=Light STORED=[dark]"},
        {"Dark ", "THEME=Light STORED=[Dark ]"}, {"", "THEME=Light STORED=[]"},
    };
    for (const Case &c : cases) {
        QTemporaryDir profile;
        const VornTest::ChildRun run = VornTest::runThisTestBinary(
            QStringLiteral("ThemeManagerChild.DISABLED_ReportsConstruction"),
            {c.stored ? QStringLiteral("VORN_TEST_THEME_STORED=") + QLatin1String(c.stored)
                      : QStringLiteral("-VORN_TEST_THEME_STORED")},
            profile.path());
        EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.expected)))
            << "stored " << (c.stored ? c.stored : "(none)") << ":\n" << run.out.toStdString();
    }
}

TEST(ThemeManager, SwitchStoresNameAndSignalsOnce)
{
    ThemeManager *manager = UiKitTest::theme("Light");
    QSignalSpy spy(manager, &ThemeManager::themeChanged);
    QSettings().remove(QStringLiteral("theme/name"));

    manager->setTheme("Light");
    manager->setTheme("dark");
    manager->setTheme("Dark ");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("theme/name")));

    manager->setTheme("Dark");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(QSettings().value(QStringLiteral("theme/name")).toString(), QStringLiteral("Dark"));
    EXPECT_EQ(QString(manager->palette.name), QStringLiteral("Dark"));
    EXPECT_EQ(manager->palette.windowBackground, UiTheme::Dark.windowBackground);

    manager->setTheme("Light");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(QSettings().value(QStringLiteral("theme/name")).toString(), QStringLiteral("Light"));
}

TEST(ThemeManager, TintChangesWorkingCopyButNotInstalledSheet)
{
    ThemeManager *manager = UiKitTest::theme("Dark");
    const QString sheetBefore = qApp->styleSheet();
    QSignalSpy spy(manager, &ThemeManager::themeChanged);

    manager->setModeTint(true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(manager->palette.windowBackground, QColor(22, 23, 29));
    EXPECT_EQ(manager->palette.danger, QColor(212, 87, 92));
    EXPECT_EQ(manager->palette.textOnAccent, QColor(250, 250, 255));
    EXPECT_EQ(manager->palette.hoverOverlay, QColor(250, 250, 255, 24));
    EXPECT_EQ(manager->palette.shadowColor, QColor(0, 0, 0, 153));
    EXPECT_EQ(qApp->styleSheet(), sheetBefore);
    manager->setModeTint(true);
    EXPECT_EQ(spy.count(), 1);

    // A font change rebuilds the installed sheet from the tinted copy.
    Vorn::FontManager *fonts = Vorn::FontManager::instance();
    const QString family = fonts->family();
    fonts->setFamily(QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(qApp->styleSheet().startsWith(QStringLiteral("QWidget { background-color: rgba(22,23,29,255); }")));
    fonts->setFamily(family);

    // Switching while tinted gives the tinted form of the other palette.
    manager->setTheme("Light");
    EXPECT_EQ(manager->palette.accent, QColor(41, 108, 176));
    manager->setModeTint(false);
    EXPECT_EQ(manager->palette.accent, UiTheme::Light.accent);
}

TEST(ThemeManager, CssRgbaWritesFourIntegers)
{
    EXPECT_EQ(ThemeManager::cssRgba(UiTheme::Dark.selectionTint), QStringLiteral("rgba(59,130,196,71)"));
    EXPECT_EQ(ThemeManager::cssRgba(QColor(255, 255, 255)), QStringLiteral("rgba(255,255,255,255)"));
    EXPECT_EQ(ThemeManager::cssRgba(QColor(10, 20, 30, 0)), QStringLiteral("rgba(10,20,30,0)"));
    EXPECT_EQ(ThemeManager::px(14), QStringLiteral("14px"));
}

TEST(ThemeManager, InstallsApplicationPalette)
{
    for (const UiTheme::Palette *p : {&UiTheme::Dark, &UiTheme::Light}) {
        UiKitTest::theme(std::string_view(p->name.data(), size_t(p->name.size())));
        const QPalette installed = QApplication::palette();
        EXPECT_EQ(installed.color(QPalette::Active, QPalette::Window), p->windowBackground);
        EXPECT_EQ(installed.color(QPalette::Active, QPalette::Base), p->baseBackground);
        EXPECT_EQ(installed.color(QPalette::Active, QPalette::Highlight), p->accent);
        EXPECT_EQ(installed.color(QPalette::Active, QPalette::Mid), p->borderColor);
        EXPECT_EQ(installed.color(QPalette::Active, QPalette::Text), p->textPrimary);
        EXPECT_EQ(installed.color(QPalette::Disabled, QPalette::Text), p->textDisabled);
        EXPECT_EQ(installed.color(QPalette::Disabled, QPalette::WindowText), p->textDisabled);
    }
}

TEST(ThemeManager, StyleSheetBlocks)
{
    ThemeManager *manager = UiKitTest::theme("Dark");
    const QString sheet = manager->applicationStyleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QWidget { background-color: rgba(26,27,29,255); }")));
    EXPECT_EQ(sheet.count(QLatin1Char('\n')), 8);
    EXPECT_TRUE(sheet.section(QLatin1Char('\n'), 8).endsWith(
        QStringLiteral("QFrame#vorn-h-separator    { color: rgba(58,61,64,255); background: transparent; }")));
    EXPECT_EQ(sheet, qApp->styleSheet());
}

// Real widgets: the window, an ordinary and a primary button and a label take
// the colours of the active theme, and an open window follows a switch at once.
TEST(ThemeManager, RealWidgetsFollowTheTheme)
{
    UiKitTest::theme("Light");
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("\u2588\u2588\u2588\u2588"));
    auto *plain = new QPushButton(QStringLiteral(" "));
    auto *primary = new QPushButton(QStringLiteral(" "));
    primary->setObjectName(QStringLiteral("vorn-primary"));
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(plain), static_cast<QWidget *>(primary)}) {
        w->setFixedSize(120, 30);
        layout->addWidget(w);
    }
    window.resize(200, 150);
    ASSERT_TRUE(UiKitTest::showAndWait(window));

    for (const UiTheme::Palette *p : {&UiTheme::Light, &UiTheme::Dark}) {
        UiKitTest::theme(std::string_view(p->name.data(), size_t(p->name.size())));
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        const QString themeName = p->name;
        EXPECT_EQ(UiKitTest::pixel(image, 190, 140), p->windowBackground) << themeName.toStdString();
        const QPoint plainCentre = plain->geometry().center();
        const QPoint primaryCentre = primary->geometry().center();
        EXPECT_EQ(UiKitTest::pixel(image, plainCentre.x(), plainCentre.y()), p->surfaceBackground)
            << themeName.toStdString();
        EXPECT_EQ(UiKitTest::pixel(image, primaryCentre.x(), primaryCentre.y()), p->accent) << themeName.toStdString();
        // The label's full-block glyphs are drawn in textPrimary.
        const QRect labelRect = label->geometry();
        bool foundText = false;
        for (int x = labelRect.left(); x < labelRect.left() + 40 && !foundText; ++x)
            foundText = UiKitTest::pixel(image, x, labelRect.center().y()) == p->textPrimary;
        EXPECT_TRUE(foundText) << themeName.toStdString();
    }
}

// Check boxes and radio buttons inside a window show their indicators in both
// themes: an outlined box, filled with the accent once ticked; a ticked box
// that is switched off shows no accent.
TEST(ThemeManager, IndicatorsStayVisible)
{
    for (const UiTheme::Palette *p : {&UiTheme::Light, &UiTheme::Dark}) {
        UiKitTest::theme(std::string_view(p->name.data(), size_t(p->name.size())));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *open = new QCheckBox(QStringLiteral("Open"));
        auto *ticked = new QCheckBox(QStringLiteral("Ticked"));
        ticked->setChecked(true);
        auto *radio = new QRadioButton(QStringLiteral("On"));
        radio->setChecked(true);
        auto *off = new QCheckBox(QStringLiteral("Off"));
        off->setChecked(true);
        off->setEnabled(false);
        layout->addWidget(open);
        layout->addWidget(off);
        layout->addWidget(ticked);
        layout->addWidget(radio);
        ASSERT_TRUE(UiKitTest::showAndWait(window));
        const QImage image = window.grab().toImage();
        const auto indicatorHas = [&image, &window](QWidget *box, const QColor &colour) {
            const QPoint origin = box->mapTo(&window, QPoint(0, 0));
            for (int x = origin.x(); x < origin.x() + 16; ++x)
                for (int y = origin.y(); y < origin.y() + box->height(); ++y)
                    if (UiKitTest::pixel(image, x, y) == colour)
                        return true;
            return false;
        };
        const std::string name = QString(p->name).toStdString();
        EXPECT_TRUE(indicatorHas(open, p->borderColor)) << name;
        EXPECT_TRUE(indicatorHas(ticked, p->accent)) << name;
        EXPECT_TRUE(indicatorHas(radio, p->accent)) << name;
        EXPECT_FALSE(indicatorHas(off, p->accent)) << name;
        EXPECT_TRUE(indicatorHas(off, p->textDisabled)) << name;
    }
}

// Every colour role of both themes, as the table of roles gives it, and as a
// style sheet written with cssRgba paints it on a real widget.
TEST(ThemeManager, EveryRoleOnScreen)
{
    using Vorn::UiTheme::Palette;
    struct Role
    {
        QColor Palette::*role;
        QRgb dark;
        int darkAlpha;
        QRgb light;
        int lightAlpha;
    };
    const Role roles[] = {
        {&Palette::windowBackground, 0x1A1B1D, 255, 0xFAFBFC, 255},
        {&Palette::panelBackground, 0x2B2D30, 255, 0xF1F3F5, 255},
        {&Palette::borderColor, 0x3A3D40, 255, 0xD7DCE0, 255},
        {&Palette::panelText, 0xE8EAED, 255, 0x1B1D1F, 255},
        {&Palette::panelTextMuted, 0xA0A4A8, 255, 0x5A5F64, 255},
        {&Palette::iconColor, 0xE8EAED, 255, 0x1B1D1F, 255},
        {&Palette::hoverTint, 0xFFFFFF, 24, 0x000000, 20},
        {&Palette::panelAccent, 0x3B82C4, 255, 0x2A6FB0, 255},
        {&Palette::selectionTint, 0x3B82C4, 71, 0x2A6FB0, 51},
        {&Palette::baseBackground, 0x222426, 255, 0xFFFFFF, 255},
        {&Palette::surfaceBackground, 0x2B2D30, 255, 0xF1F3F5, 255},
        {&Palette::shadowColor, 0x000000, 153, 0x000000, 102},
        {&Palette::surfaceAlternate, 0x2E3033, 255, 0xE8EBEE, 255},
        {&Palette::focusBorder, 0x3B82C4, 255, 0x2A6FB0, 255},
        {&Palette::textPrimary, 0xE8EAED, 255, 0x1B1D1F, 255},
        {&Palette::textSecondary, 0xA0A4A8, 255, 0x5A5F64, 255},
        {&Palette::textDisabled, 0x5C6064, 255, 0xA8ADB2, 255},
        {&Palette::textOnAccent, 0xFFFFFF, 255, 0xFFFFFF, 255},
        {&Palette::hoverOverlay, 0xFFFFFF, 24, 0x000000, 20},
        {&Palette::pressedOverlay, 0xFFFFFF, 40, 0x000000, 36},
        {&Palette::selectionBackground, 0x3B82C4, 71, 0x2A6FB0, 51},
        {&Palette::accent, 0x3B82C4, 255, 0x2A6FB0, 255},
        {&Palette::accentHover, 0x4A93D6, 255, 0x3580C4, 255},
        {&Palette::success, 0x3FA66A, 255, 0x2E8B57, 255},
        {&Palette::warning, 0xD9A23B, 255, 0xC2871E, 255},
        {&Palette::danger, 0xD45757, 255, 0xC23B3B, 255},
        {&Palette::info, 0x4A93D6, 255, 0x2A6FB0, 255},
    };
    static_assert(std::size(roles) == Palette::kRoleCount);
    for (const bool dark : {true, false}) {
        const Palette &p = dark ? UiTheme::Dark : UiTheme::Light;
        Vorn::ThemeManager *manager = UiKitTest::theme(dark ? "Dark" : "Light");
        QWidget window;
        window.resize(Palette::kRoleCount * 10, 10);
        QList<QWidget *> swatches;
        for (int i = 0; i < Palette::kRoleCount; ++i) {
            const Role &role = roles[i];
            QColor expected(dark ? role.dark : role.light);
            expected.setAlpha(dark ? role.darkAlpha : role.lightAlpha);
            EXPECT_EQ(p.*role.role, expected) << (dark ? "Dark" : "Light") << " role " << i;
            EXPECT_EQ(manager->palette.*role.role, expected) << (dark ? "Dark" : "Light") << " role " << i;
            auto *swatch = new QWidget(&window);
            swatch->setAttribute(Qt::WA_StyledBackground);
            swatch->setGeometry(i * 10, 0, 10, 10);
            swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(Vorn::ThemeManager::cssRgba(p.*role.role)));
            swatches.append(swatch);
        }
        ASSERT_TRUE(UiKitTest::showAndWait(window));
        const QImage image = window.grab().toImage();
        for (int i = 0; i < Palette::kRoleCount; ++i) {
            const QColor expected = UiKitTest::over(p.*roles[i].role, p.windowBackground);
            EXPECT_TRUE(UiKitTest::near(UiKitTest::pixel(image, i * 10 + 5, 5), expected, 1))
                << (dark ? "Dark" : "Light") << " role " << i;
        }
    }
}
