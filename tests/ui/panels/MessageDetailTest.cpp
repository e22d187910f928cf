// Message details: catalogue lookups (empty and unknown keys give an empty
// record) and the dialog's title, fallback explanation and numbered steps.

#include "WidgetTestSupport.h"
#include "ui/panels/MessageDetail.h"
#include "ui/panels/MessageDetailDialog.h"
#include "ui/panels/ToolDemoController.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

void messageDetailApp()
{
    VornTest::app();
}

QStringList messageDetailTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

TEST(MessageDetail, Lookups)
{
    EXPECT_TRUE(Vorn::findMessageDetail(QString()).title.isEmpty());
    EXPECT_TRUE(Vorn::findMessageDetail(QStringLiteral("no-such-key")).explanation.isEmpty());
    const Vorn::MessageDetail detail = Vorn::findMessageDetail(QStringLiteral("align-needs-selection"));
    EXPECT_FALSE(detail.title.isEmpty());
    EXPECT_FALSE(detail.steps.isEmpty());
    for (const char *key : {"image-import-failed", "pdf-import-failed", "text-zoom-for-font-size",
                            "asset-placement-failed", "object-greyed-not-selectable"})
        EXPECT_TRUE(Vorn::messageDetailCatalog().contains(QLatin1String(key))) << key;
}

TEST(MessageDetailDialog, TitleExplanationAndSteps)
{
    messageDetailApp();
    Vorn::MessageDetailDialog empty(2, QStringLiteral("Something odd"), {});
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Details"));
    EXPECT_GE(empty.minimumWidth(), 420);
    EXPECT_TRUE(messageDetailTexts(empty).contains(QStringLiteral("No additional details have been added for this message yet.")));
    EXPECT_TRUE(messageDetailTexts(empty).contains(QStringLiteral("\u26A0")));

    Vorn::MessageDetailDialog full(3, QStringLiteral("Cannot align"),
                                   {QStringLiteral("Nothing to align"), QStringLiteral("Why"),
                                    {QStringLiteral("Select two."), QStringLiteral("Try again.")},
                                    QStringLiteral("Use the align panel.")});
    EXPECT_EQ(full.windowTitle(), QStringLiteral("Nothing to align"));
    const QStringList texts = messageDetailTexts(full);
    EXPECT_TRUE(texts.contains(QStringLiteral("SUGGESTED SOLUTION")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1. Select two.\n2. Try again.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("HOW-TO")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Use the align panel.")));
}

TEST(ToolDemoController, ShowsAndHidesTheCard)
{
    messageDetailApp();
    QWidget window;
    window.show();
    Vorn::ToolDemoController *controller = Vorn::ToolDemoController::instance();
    controller->showCardAt(&window, QRect(100, 100, 200, 30), QStringLiteral(":/icons/tools/line.svg"),
                           QStringLiteral("Line"), QString(), QStringLiteral("Draws straight lines."), {});
    ASSERT_NE(controller->card(), nullptr);
    EXPECT_TRUE(controller->card()->isVisible());
    EXPECT_EQ(controller->cardKey(), QStringLiteral(":/icons/tools/line.svg"));
    EXPECT_EQ(controller->card()->pos(), QPoint(100 + 200 - 1 + 8, 100));
    EXPECT_TRUE(messageDetailTexts(*controller->card()).contains(QStringLiteral("Draws straight lines.")));
    controller->hideCard();
    EXPECT_FALSE(controller->card()->isVisible());
    EXPECT_TRUE(controller->cardKey().isEmpty());
}
