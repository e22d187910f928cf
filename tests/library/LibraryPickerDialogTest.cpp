// The library picker dialog as a person uses it: which items of which sources
// it lists and in what order (kind filter, excluded id, names compared without
// regard to case), typing to search and Return to pick the first match, a
// double-click picking a tile, Cancel and Esc leaving no choice, the kind
// pills, and thumbnails arriving on the tiles without being loaded twice.

#include "PickerTestSource.h"
#include "WidgetTestSupport.h"
#include "library/LibraryItemRoles.h"
#include "library/LibraryPickerDialog.h"
#include "library/LibraryTypeFilter.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using VornLibraryTest::PickerTestSource;

// "sourceId:itemId" of every row, top to bottom.
QStringList libraryPickerDialogRows(const Vorn::LibraryPickerDialog &dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog.itemList()->count(); ++i) {
        const QListWidgetItem *item = dialog.itemList()->item(i);
        rows.append(item->data(Vorn::SourceIdRole).toString() + u':' + item->data(Vorn::ItemIdRole).toString());
    }
    return rows;
}

bool libraryPickerDialogAllPictured(const Vorn::LibraryPickerDialog &dialog)
{
    for (int i = 0; i < dialog.itemList()->count(); ++i) {
        if (dialog.itemList()->item(i)->data(Qt::DecorationRole).isNull())
            return false;
    }
    return true;
}

// Two sources: the first holds a lower-case "truss", a texture and a
// title-block part; the second a capitalised "Truss" in a folder, the same
// id "shared" as the first, and an item whose name starts with a capital B.
struct LibraryPickerDialogSources
{
    PickerTestSource first{false, QStringLiteral("doc"), {QStringLiteral("Parts")}};
    PickerTestSource second{true, QStringLiteral("user"), {QStringLiteral("Rig"), QStringLiteral("Stage")}};

    LibraryPickerDialogSources()
    {
        first.add(QStringLiteral("t1"), QStringLiteral("2d-object"), QStringLiteral("truss"));
        first.add(QStringLiteral("tex"), QStringLiteral("texture"), QStringLiteral("Carpet"));
        first.add(QStringLiteral("logo"), QStringLiteral("title-block-part"), QStringLiteral("Logo"), QStringLiteral("Parts"));
        first.add(QStringLiteral("shared"), QStringLiteral("3d-object"), QStringLiteral("Deck"));
        second.add(QStringLiteral("t2"), QStringLiteral("2d-object"), QStringLiteral("Truss"), QStringLiteral("Rig"));
        second.add(QStringLiteral("shared"), QStringLiteral("3d-object"), QStringLiteral("Deck"), QStringLiteral("Stage"));
        second.add(QStringLiteral("b"), QStringLiteral("2d-object"), QStringLiteral("Bollard"));
        second.add(QStringLiteral("a"), QStringLiteral("2d-object"), QStringLiteral("ashtray"), QStringLiteral("Stage"));
    }
    QList<Vorn::LibrarySource *> both() { return {&first, nullptr, &second}; }
};

} // namespace

TEST(LibraryPickerDialog, ListsTheSourcesItemsByKindSortedByNameWithoutRegardToCase)
{
    VornTest::app();
    LibraryPickerDialogSources sources;
    struct Case
    {
        QString kindFilter;
        QString excluded;
        QStringList rows;
    };
    const Case cases[] = {
        {QString(), QString(),
         {"user:a", "user:b", "doc:tex", "doc:shared", "user:shared", "doc:logo", "doc:t1", "user:t2"}},
        {QStringLiteral("asset"), QString(),
         {"user:a", "user:b", "doc:shared", "user:shared", "doc:logo", "doc:t1", "user:t2"}},
        {QStringLiteral("title-block-part"), QString(), {"doc:logo"}},
        {QStringLiteral("asset"), QStringLiteral("shared"), {"user:a", "user:b", "doc:logo", "doc:t1", "user:t2"}},
        {QStringLiteral("Texture"), QString(), {}},
    };
    for (const Case &c : cases) {
        Vorn::LibraryPickerDialog dialog(sources.both(), c.kindFilter, QStringLiteral("Pick"));
        if (!c.excluded.isEmpty())
            dialog.setExcludedItemId(c.excluded);
        EXPECT_EQ(libraryPickerDialogRows(dialog), c.rows) << c.kindFilter.toStdString() << " " << c.excluded.toStdString();
        EXPECT_EQ(dialog.itemList()->currentRow(), c.rows.isEmpty() ? -1 : 0);
    }
}

TEST(LibraryPickerDialog, TypingNarrowsTheGridAndReturnPicksTheFirstMatch)
{
    VornTest::app();
    LibraryPickerDialogSources sources;
    Vorn::LibraryPickerDialog dialog(sources.both(), QStringLiteral("asset"), QStringLiteral("Open Asset"));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Asset"));
    EXPECT_TRUE(dialog.searchField()->hasFocus());

    QTest::keyClicks(dialog.searchField(), QStringLiteral("tru"));
    EXPECT_EQ(libraryPickerDialogRows(dialog), (QStringList{"doc:t1", "user:t2"}));
    QTest::keyClicks(dialog.searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(dialog.itemList()->count(), 0) << "a search that matches nothing leaves an empty grid";
    dialog.itemList()->setFocus();
    QTest::keyClick(dialog.itemList(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Return with no tile keeps the dialog open";
    dialog.searchField()->clear();
    QTest::keyClicks(dialog.searchField(), QStringLiteral("truss"));
    QTest::keyClick(dialog.searchField(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedSourceId(), QStringLiteral("doc"));
    EXPECT_EQ(dialog.selectedItemId(), QStringLiteral("t1"));
}

TEST(LibraryPickerDialog, DoubleClickPicksTheTileAndCancelOrEscapeLeaveNoChoice)
{
    VornTest::app();
    LibraryPickerDialogSources sources;
    {
        Vorn::LibraryPickerDialog dialog(sources.both(), QString(), QStringLiteral("Pick"));
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QListWidget *list = dialog.itemList();
        const QPoint tile = list->visualItemRect(list->item(4)).center(); // the second source's "Deck"
        // A person's double-click: press and release, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, tile);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedSourceId(), QStringLiteral("user"));
        EXPECT_EQ(dialog.selectedItemId(), QStringLiteral("shared"));
    }
    for (const bool escape : {false, true}) {
        Vorn::LibraryPickerDialog dialog(sources.both(), QString(), QStringLiteral("Pick"));
        dialog.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (escape)
            QTest::keyClick(dialog.searchField(), Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(dialog.selectedItemId().isEmpty());
        EXPECT_TRUE(dialog.selectedSourceId().isEmpty());
    }
    Vorn::LibraryPickerDialog empty({}, QString(), QStringLiteral("Pick"));
    empty.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    QTest::mouseClick(empty.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(empty.isVisible()) << "OK on an empty grid does nothing";
    empty.reject();
}

TEST(LibraryPickerDialog, KindPillsShowTheCheckedKindAndAllWhenNoneIsChecked)
{
    VornTest::app();
    LibraryPickerDialogSources sources;
    Vorn::LibraryPickerDialog dialog(sources.both(), QStringLiteral("asset"), QStringLiteral("Choose Part"));
    dialog.showTypeFilter(QStringLiteral("title-block-part"));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_GE(dialog.width(), 680);
    EXPECT_EQ(libraryPickerDialogRows(dialog), QStringList{"doc:logo"});

    QToolButton *twoD = dialog.typeFilter()->pill(QStringLiteral("2d-object"));
    QToolButton *part = dialog.typeFilter()->pill(QStringLiteral("title-block-part"));
    ASSERT_TRUE(twoD && part);
    QTest::mouseClick(twoD, Qt::LeftButton);
    EXPECT_EQ(libraryPickerDialogRows(dialog), (QStringList{"user:a", "user:b", "doc:logo", "doc:t1", "user:t2"}));
    QTest::mouseClick(twoD, Qt::LeftButton);
    QTest::mouseClick(part, Qt::LeftButton);
    EXPECT_EQ(dialog.itemList()->count(), 7) << "no pill checked lists everything the kind filter allows";
}

TEST(LibraryPickerDialog, ThumbnailsArriveOnTheTilesOnceEach)
{
    VornTest::app();
    PickerTestSource source(true, QStringLiteral("user"), {});
    const QColor red(220, 30, 30);
    for (int i = 0; i < 20; ++i) {
        const QString id = QStringLiteral("i%1").arg(i, 2, 10, QLatin1Char('0'));
        source.add(id, QStringLiteral("2d-object"), QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')));
        source.setThumbnailColour(id, red);
    }
    Vorn::LibraryPickerDialog dialog({&source}, QString(), QStringLiteral("Pick"));
    EXPECT_EQ(source.thumbnailCallCount(), 0) << "the grid opens with text-only tiles";
    QTest::keyClicks(dialog.searchField(), QStringLiteral("\"Item 01\""));
    ASSERT_EQ(dialog.itemList()->count(), 1);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    VORN_ASSERT_SOON(source.thumbnailCallCount() == 20);
    EXPECT_EQ(source.lastThumbnailSide, 76);

    // Items hidden by the search got their pictures too and show them at once.
    dialog.searchField()->clear();
    ASSERT_EQ(dialog.itemList()->count(), 20);
    EXPECT_TRUE(libraryPickerDialogAllPictured(dialog));
    VornTest::handlePostedEvents();
    EXPECT_EQ(source.thumbnailCallCount(), 20) << "filtering never reloads a picture";

    QListWidget *list = dialog.itemList();
    const QRect tile = list->visualItemRect(list->item(0));
    const QImage grab = list->viewport()->grab().toImage();
    EXPECT_TRUE(VornTest::near(VornTest::pixel(grab, tile.center().x(), tile.top() + 30), red, 8))
        << "the tile shows the item's picture";
}
