// Disclaimer: shown on a fresh profile and after every start where it was
// left without the tick, however it is left; a tick stores the dismissal for
// good (also when the window is closed instead of Continue); a stored
// dismissal never shows it. Its background follows the theme. Shown, it is as
// tall as its content at its own width (the first paragraph follows the
// header at the layout's spacing) and its three paragraphs read alike.

#include "AppTestSupport.h"
#include "app/DisclaimerDialog.h"
#include "app/services/AppSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

void disclaimerFreshConfig()
{
    AppTest::app();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
}

// Whether the row of the grab has ink (a pixel far from the background)
// between x0 and x1.
bool disclaimerInkRow(const QImage &image, int y, int x0, int x1, const QColor &background)
{
    for (int x = x0; x < x1; ++x) {
        if (!AppTest::near(AppTest::pixel(image, x, y), background, 40))
            return true;
    }
    return false;
}

// The inked pixel farthest from the background inside the rectangle: the
// colour of the text's solid stems.
QColor disclaimerInk(const QImage &image, const QRect &rect, const QColor &background)
{
    QColor strongest = background;
    int best = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = AppTest::pixel(image, x, y);
            const int distance = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                + std::abs(c.blue() - background.blue());
            if (distance > best) {
                best = distance;
                strongest = c;
            }
        }
    }
    return strongest;
}

// The contrast ratio of two colours as readability guidelines measure it
// (1 for the same colour, 21 for black on white).
double disclaimerContrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(DisclaimerDialog, ShownUntilDismissedForGood)
{
    disclaimerFreshConfig();
    bool seen = false;

    // Left with Esc, untouched: shown again next time.
    AppTest::whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); }, &seen);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Vorn::loadAppSettings().dismissedVersion, 0);

    // Ticked, then closed with the window's close button: stored.
    AppTest::whenModal(
        [](QWidget *modal) {
            auto *dialog = qobject_cast<Vorn::DisclaimerDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(dialog->dontShowAgainBox(), Qt::LeftButton, {}, QPoint(6, dialog->dontShowAgainBox()->height() / 2));
            EXPECT_TRUE(dialog->dontShowAgain());
            dialog->close();
        },
        &seen);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Vorn::loadAppSettings().dismissedVersion, 1);

    // Dismissed: nothing shows (the guard closes a dialog that would block).
    const QPointer<QTimer> watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 300);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(AppTest::noModalCame(watch, seen));
}

TEST(DisclaimerDialog, ContinueButtonAndTheme)
{
    for (const char *themeName : {"Light", "Dark"}) {
        Vorn::ThemeManager *manager = AppTest::theme(themeName);
        Vorn::DisclaimerDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_GE(dialog.width(), 460);
        EXPECT_EQ(AppTest::pixel(dialog.grab().toImage(), 8, 8), manager->palette.windowBackground) << themeName;
        QPushButton *continueButton = nullptr;
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("Continue"))
                continueButton = button;
        }
        ASSERT_NE(continueButton, nullptr);
        EXPECT_TRUE(continueButton->isDefault());
        QTest::mouseClick(continueButton, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(DisclaimerDialog, StoredDismissalNeverShows)
{
    disclaimerFreshConfig();
    Vorn::AppSettings settings = Vorn::loadAppSettings();
    settings.dismissedVersion = 7;
    ASSERT_TRUE(Vorn::saveAppSettings(settings));
    bool seen = false;
    const QPointer<QTimer> watch = AppTest::whenModal([](QWidget *modal) { modal->close(); }, &seen, 300);
    Vorn::showDisclaimerIfNeeded(nullptr);
    EXPECT_TRUE(AppTest::noModalCame(watch, seen));
}

TEST(DisclaimerDialog, ContentFillsItsHeightAndParagraphsReadAlike)
{
    for (const char *themeName : {"Light", "Dark"}) {
        SCOPED_TRACE(themeName);
        Vorn::ThemeManager *manager = AppTest::theme(themeName);
        Vorn::DisclaimerDialog dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QColor background = manager->palette.windowBackground;
        QList<QLabel *> paragraphs;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->wordWrap())
                paragraphs.append(label);
        }
        ASSERT_EQ(paragraphs.size(), 3);
        std::sort(paragraphs.begin(), paragraphs.end(),
                  [](QLabel *a, QLabel *b) { return a->geometry().top() < b->geometry().top(); });
        const QImage image = dialog.grab().toImage();

        // Under the header row (the 56 px mark beside the name and tagline)
        // the first paragraph's ink starts after the layout's 14 px and the
        // text's own leading, no more.
        int headerBottom = 0;
        for (const char *name : {"vorn-brand-logo", "vorn-section-header", "vorn-small-label"}) {
            auto *part = dialog.findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            headerBottom = std::max(headerBottom, part->geometry().bottom() + 1);
        }
        int y = headerBottom;
        while (y < dialog.height() && !disclaimerInkRow(image, y, 28, dialog.width() - 28, background))
            ++y;
        EXPECT_GE(y, paragraphs[0]->geometry().top());
        EXPECT_NEAR(y - headerBottom, 14, 4) << "blank rows under the header";

        // One text: the same font and the same ink.
        for (QLabel *paragraph : paragraphs) {
            EXPECT_EQ(paragraph->font().toString().toStdString(), paragraphs[0]->font().toString().toStdString());
            const QColor ink = disclaimerInk(image, paragraph->geometry(), background);
            EXPECT_TRUE(AppTest::near(ink, manager->palette.textPrimary, 24))
                << ink.name().toStdString() << " in \"" << paragraph->text().left(20).toStdString() << "\"";
        }

        // The roadmap link reads against the dialog in either theme.
        QLabel *link = nullptr;
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->openExternalLinks())
                link = label;
        }
        ASSERT_NE(link, nullptr);
        const QColor linkInk = disclaimerInk(image, link->geometry(), background);
        EXPECT_GE(disclaimerContrast(linkInk, background), 3.0) << linkInk.name().toStdString();
    }
}
