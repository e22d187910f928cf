// Tool search popup: the match scores, the ranking (score, then name; blanks
// ignored), the list's height, the keys (moving, choosing, closing), choosing
// with the mouse, help cards for the current row, icons recoloured after a
// theme switch, placement on the anchor; and the dock style sheet's text.

#include "UiKitTestSupport.h"
#include "ui/kit/DockStyleSheet.h"
#include "ui/kit/ToolSearchPopup.h"

#include <QHash>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using Vorn::ToolSearchPopup;

// The kit never looks inside tools and tool sets; this test binary links no
// tools area, so plain stand-ins complete the types its connections need.
namespace Vorn {
class Tool
{
};
class ToolSet
{
};
} // namespace Vorn

namespace {

Vorn::Tool *toolSearchFake(int n)
{
    static Vorn::Tool tools[16];
    return &tools[n];
}
} // namespace

class ToolSearchPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UiKitTest::theme("Light");
        const QStringList names = {QStringLiteral("Polyline"), QStringLiteral("Line"), QStringLiteral("Rectangle"),
                                   QStringLiteral("Arc"),      QStringLiteral("Lineup"), QStringLiteral("Text"),
                                   QStringLiteral("Circle"),   QStringLiteral("Dimension")};
        for (int i = 0; i < names.size(); ++i) {
            ToolSearchPopup::ToolInfo info{names[i], names[i] + QStringLiteral(" tool"), QString(), {}};
            if (names[i] == QLatin1String("Arc")) {
                info.iconPath = QStringLiteral(":/icons/tools/design/arc_modes/ArcStartEndRadius.svg");
                info.modeIconPaths = {QStringLiteral(":/icons/tools/design/arc_modes/ArcStartEndRadius.svg"),
                                      QString(), QStringLiteral(":/icons/ui/none.svg")};
            }
            infos.insert(toolSearchFake(i + 1), info);
            entries.append({nullptr, toolSearchFake(i + 1), QStringLiteral("Drawing")});
        }
        ToolSearchPopup::setToolInfoProvider([this](Vorn::Tool *tool) { return infos.value(tool); });
        ToolSearchPopup::setHelpCardHooks(
            [this](QWidget *, const QRect &, const QString &, const QString &title, const QString &,
                   const QString &description, const QStringList &) {
                cards.append(title + QStringLiteral(": ") + description);
            },
            [this] { ++hides; });
        anchor.resize(800, 600);
        anchor.move(100, 80);
        anchor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    }
    void TearDown() override
    {
        ToolSearchPopup::setToolInfoProvider({});
        ToolSearchPopup::setHelpCardHooks({}, {});
    }

    QStringList rows(const ToolSearchPopup &popup) const
    {
        QStringList names;
        for (int i = 0; i < popup.resultList()->count(); ++i)
            names.append(popup.resultList()->item(i)->text());
        return names;
    }

    bool bootstrap = UiKitTest::app() != nullptr;
    QHash<Vorn::Tool *, ToolSearchPopup::ToolInfo> infos;
    QList<ToolSearchPopup::Entry> entries;
    QStringList cards;
    int hides = 0;
    QWidget anchor;
};

TEST(ToolSearchScore, Table)
{
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("li"), QStringLiteral("Line")), 3000);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("ne"), QStringLiteral("Line")), 1998);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("ln"), QStringLiteral("Line")), 2);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("rct"), QStringLiteral("Rectangle")), 7);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("line"), QStringLiteral("Polyline")), 1996);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("zz"), QStringLiteral("Line")), -1);
    EXPECT_EQ(ToolSearchPopup::score(QString(), QString()), 0);
    EXPECT_EQ(ToolSearchPopup::score(QStringLiteral("a"), QString()), -1);
}

TEST_F(ToolSearchPopupTest, RanksAsTheUserTypes)
{
    ToolSearchPopup popup(&anchor);
    popup.popup(entries, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(rows(popup), (QStringList{QStringLiteral("Arc"), QStringLiteral("Circle"), QStringLiteral("Dimension"),
                                        QStringLiteral("Line"), QStringLiteral("Lineup"), QStringLiteral("Polyline"),
                                        QStringLiteral("Rectangle"), QStringLiteral("Text")}));
    EXPECT_EQ(popup.resultList()->currentRow(), 0);

    QTest::keyClicks(popup.searchField(), QStringLiteral("  line "));
    EXPECT_EQ(rows(popup), (QStringList{QStringLiteral("Line"), QStringLiteral("Lineup"), QStringLiteral("Polyline")}));
    QListWidget *list = popup.resultList();
    EXPECT_EQ(list->height(), 3 * list->sizeHintForRow(0) + 2 * list->frameWidth());

    popup.searchField()->setText(QStringLiteral("zz"));
    EXPECT_TRUE(rows(popup).isEmpty());
    // Room for one row of text even with no result.
    EXPECT_EQ(list->height(), list->fontMetrics().height() + 10 + 2 * list->frameWidth());

    // Placement: centred on the anchor, one eighth of its height down.
    const QPoint global = anchor.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.y(), global.y() + anchor.height() / 8);
    EXPECT_EQ(popup.x(), (2 * global.x() + anchor.width() - 1) / 2 - popup.width() / 2);
}

TEST_F(ToolSearchPopupTest, KeysAndChoosing)
{
    ToolSearchPopup popup(&anchor);
    QList<Vorn::Tool *> chosen; // the tool type is opaque here: no signal spy
    QObject::connect(&popup, &ToolSearchPopup::toolChosen, &popup,
                     [&chosen](Vorn::ToolSet *, Vorn::Tool *tool) { chosen.append(tool); });
    popup.popup(entries, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QLineEdit *field = popup.searchField();

    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(popup.resultList()->currentRow(), 0);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(popup.resultList()->currentRow(), 1);
    EXPECT_EQ(cards.last(), QStringLiteral("Circle: Circle tool"));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(popup.resultList()->currentRow(), 5);
    QTest::keyClick(field, Qt::Key_PageDown);
    EXPECT_EQ(popup.resultList()->currentRow(), 7);
    QTest::keyClick(field, Qt::Key_PageUp);
    EXPECT_EQ(popup.resultList()->currentRow(), 0);

    QTest::keyClicks(field, QStringLiteral("zz"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(popup.isVisible());

    field->setText(QStringLiteral("rct"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0), toolSearchFake(3));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_GT(hides, 0); // the card went with the popup

    popup.popup(entries, &anchor);
    QTest::keyClick(popup.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(chosen.count(), 1);

    popup.popup(entries, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QListWidget *list = popup.resultList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1), toolSearchFake(8)); // "Dimension", third by name
}

TEST_F(ToolSearchPopupTest, RowsAndThemeSwitch)
{
    ToolSearchPopup popup(&anchor);
    popup.popup(entries, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QListWidgetItem *arc = popup.resultList()->item(0);
    ASSERT_EQ(arc->text(), QStringLiteral("Arc"));
    EXPECT_EQ(arc->data(Qt::UserRole + 1).toString(), QStringLiteral("Drawing"));
    const QVariantList badges = arc->data(Qt::UserRole + 2).toList();
    EXPECT_EQ(badges.size(), 2); // the mode without an icon path is skipped, the broken one stays empty
    EXPECT_TRUE(badges.at(1).value<QIcon>().isNull());
    const auto iconCentre = [&popup]() {
        const QIcon icon = popup.resultList()->item(0)->data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(32, 32).toImage().pixelColor(16, 16);
    };
    EXPECT_EQ(iconCentre(), Vorn::UiTheme::Light.iconColor);
    EXPECT_TRUE(popup.resultList()->item(1)->data(Qt::DecorationRole).isNull());

    // The card is a rounded frame in the theme's window colour.
    const QImage card = popup.grab().toImage();
    EXPECT_EQ(UiKitTest::pixel(card, popup.width() / 2, 6), Vorn::UiTheme::Light.windowBackground);
    EXPECT_EQ(UiKitTest::pixel(card, 0, 0).alpha(), 0);

    popup.resultList()->setCurrentRow(3);
    UiKitTest::theme("Dark");
    EXPECT_EQ(iconCentre(), Vorn::UiTheme::Dark.iconColor);
    EXPECT_EQ(popup.resultList()->currentRow(), 0);
    EXPECT_TRUE(popup.searchField()->styleSheet().contains(Vorn::ThemeManager::cssRgba(Vorn::UiTheme::Dark.baseBackground)));
}

TEST(DockStyleSheet, Text)
{
    const QString dark = Vorn::dockStyleSheet(Vorn::UiTheme::Dark);
    EXPECT_TRUE(dark.startsWith(QStringLiteral("ads--CDockContainerWidget { background: rgba(26,27,29,255); }")));
    EXPECT_TRUE(dark.contains(QStringLiteral("padding: 0 8px;")));
    EXPECT_TRUE(dark.contains(QStringLiteral("ads--CDockWidgetTab QLabel { color: rgba(160,164,168,255); "
                                             "background: transparent;  }")));
    const QString light = Vorn::dockStyleSheet(Vorn::UiTheme::Light);
    EXPECT_TRUE(light.contains(QStringLiteral("ads--CDockWidgetTab[activeTab=\"true\"] { background: "
                                              "rgba(255,255,255,255);   border-top: 2px solid rgba(42,111,176,255); }")));
}
