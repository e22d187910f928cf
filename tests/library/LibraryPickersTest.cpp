// Library sources and pickers: the search ranking of the pickers, what a
// catalog picker lists and hands back when driven with the keyboard, the
// thumbnails the pickers fetch once each and show beside the names (and the
// fixture picker's following of changed items), how a catalog row lays a long
// name out on two lines, and placement through the registry of sources with
// its failure messages.

#include "PickerTestSource.h"
#include "WidgetTestSupport.h"
#include "library/CatalogPickerPopup.h"
#include "library/FixturePickerPopup.h"
#include "library/LibrarySource.h"
#include "library/LibrarySourceRegistry.h"
#include "library/PickerRowDelegates.h"
#include "library/PickerSearch.h"
#include "scene/data/Document.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using LibraryPickersSource = VornLibraryTest::PickerTestSource;

QStringList libraryPickersRows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

} // namespace

TEST(PickerSearch, ScoresOfTokensAndTheFallback)
{
    const QString wash = QStringLiteral("Wash Zoom 19");
    const QString generic = QStringLiteral("Generic");
    struct Case
    {
        QStringList tokens;
        QString name;
        QString folder;
        int score;
    };
    const Case cases[] = {
        {{}, wash, generic, 0},
        {{QStringLiteral("wash")}, wash, generic, 3000},
        {{QStringLiteral("generic")}, wash, generic, 2000},
        {{QStringLiteral("generic"), QStringLiteral("wash")}, wash, generic, 3000},
        {{QStringLiteral("19")}, wash, generic, 1000},
        {{QStringLiteral("spot")}, QStringLiteral("Spotlight"), QString(), -1},
        {{QStringLiteral("par")}, QStringLiteral("PAR-64"), QString(), 3000},
        {{QStringLiteral("par")}, QStringLiteral("PAR_64"), QString(), 3000},
        {{QStringLiteral("par")}, QStringLiteral("PAR64"), QString(), -1},
        {{QStringLiteral("x")}, QString(), QString(), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Vorn::pickerSearchScore(c.tokens, c.name, c.folder), c.score) << c.tokens.join(u' ').toStdString();

    EXPECT_EQ(Vorn::pickerFallbackScore(QStringLiteral("spot"), QStringLiteral("Spotlight"), QString()), 100);
    EXPECT_EQ(Vorn::pickerFallbackScore(QStringLiteral("asp"), QStringLiteral("Alpha Spot 1"), QStringLiteral("Clay")), 5);
    EXPECT_FALSE(Vorn::pickerFallbackScore(QStringLiteral("zz"), QStringLiteral("Alpha"), QString()).has_value());
    EXPECT_LT(*Vorn::pickerFallbackScore(QStringLiteral("q"), QString(120, u'a') + u'q', QString()), 0)
        << "a match far in still counts";
}

TEST(CatalogPickerPopup, ListsFilteredItemsOfItsKindAndHandsBackTheChosenText)
{
    VornTest::app();
    LibraryPickersSource source(true);
    LibraryPickersSource inDocument(false);
    const QString good = QStringLiteral("{\"ok\":1}");
    source.add(QStringLiteral("a"), QStringLiteral("Straight Truss"), QStringLiteral("Box 30"), QString(), good);
    source.add(QStringLiteral("b"), QStringLiteral("Straight Truss"), QStringLiteral("Box 40"), QStringLiteral("Generic"), good);
    source.add(QStringLiteral("c"), QStringLiteral("Straight Truss"), QStringLiteral("Broken"), QString(), QStringLiteral("x"));
    source.add(QStringLiteral("d"), QStringLiteral("straight truss"), QStringLiteral("Box 50"), QString(), good);
    source.add(QStringLiteral("e"), QStringLiteral("Speaker"), QStringLiteral("Box 60"), QString(), good);
    inDocument.add(QStringLiteral("f"), QStringLiteral("Straight Truss"), QStringLiteral("Box 70"), QString(), good);

    QWidget anchor;
    anchor.resize(600, 400);
    ASSERT_TRUE(VornTest::showAndWait(anchor));
    int filtered = 0;
    Vorn::CatalogPickerPopup popup({QStringLiteral("Straight Truss"), QStringLiteral("Select Generic Truss"),
                                    QStringLiteral("Search truss\u2026"),
                                    [&filtered, good](const QString &json) {
                                        ++filtered;
                                        return json == good;
                                    }},
                                   &anchor);
    popup.showAt({&inDocument, nullptr, &source}, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(filtered, 3) << "once per item of the kind, never for others";
    EXPECT_EQ(popup.searchField()->placeholderText(), QStringLiteral("Search truss\u2026"));
    EXPECT_EQ(libraryPickersRows(popup.resultList()), (QStringList{QStringLiteral("Box 30"), QStringLiteral("Box 40")}));

    // Keys move the highlight within the list; the folder is searched too.
    QTest::keyClick(popup.searchField(), Qt::Key_Down);
    QTest::keyClick(popup.searchField(), Qt::Key_PageDown);
    EXPECT_EQ(popup.resultList()->currentRow(), 1);
    QTest::keyClick(popup.searchField(), Qt::Key_PageUp);
    EXPECT_EQ(popup.resultList()->currentRow(), 0);
    QTest::keyClicks(popup.searchField(), QStringLiteral("generic"));
    EXPECT_EQ(libraryPickersRows(popup.resultList()), QStringList{QStringLiteral("Box 40")});

    QSignalSpy chosen(&popup, &Vorn::CatalogPickerPopup::itemChosen);
    QTest::keyClick(popup.searchField(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().value(1).toString(), QStringLiteral("b"));
    EXPECT_EQ(chosen.first().value(2).toString(), good);
    EXPECT_EQ(chosen.first().value(3).toString(), QStringLiteral("Box 40"));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.result(), QDialog::Accepted);

    // Shown again: a fresh, unfiltered list; Esc closes without a choice.
    popup.showAt({&source}, &anchor);
    EXPECT_EQ(popup.searchField()->text(), QString());
    EXPECT_EQ(popup.resultList()->count(), 2);
    QTest::keyClicks(popup.searchField(), QStringLiteral("nothing"));
    QTest::keyClick(popup.searchField(), Qt::Key_Return);
    EXPECT_TRUE(popup.isVisible()) << "Return on an empty list keeps the popup open";
    QTest::keyClick(popup.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(chosen.count(), 1);
}

TEST(FixturePickerPopup, ThumbnailsArriveBesideTheNamesAndFollowChangedItems)
{
    VornTest::app();
    LibraryPickersSource source(true);
    const QColor red(220, 30, 30);
    const QColor blue(30, 60, 220);
    for (int i = 0; i < 12; ++i) {
        const QString id = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
        source.add(id, QStringLiteral("Lighting Device"), QStringLiteral("Wash %1").arg(i, 2, 10, QLatin1Char('0')));
        source.setThumbnailColour(id, red);
    }
    QWidget anchor;
    anchor.resize(600, 400);
    ASSERT_TRUE(VornTest::showAndWait(anchor));
    Vorn::FixturePickerPopup popup(&anchor);

    // Hidden at once, the popup fetches nothing.
    popup.showAt({&source}, &anchor);
    EXPECT_EQ(source.thumbnailCallCount(), 0) << "the popup opens with text-only rows";
    popup.reject();
    VornTest::handlePostedEvents();
    EXPECT_EQ(source.thumbnailCallCount(), 0);

    popup.showAt({&source}, &anchor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QTest::keyClicks(popup.searchField(), QStringLiteral("00"));
    ASSERT_EQ(popup.resultList()->count(), 1);
    VORN_ASSERT_SOON(source.thumbnailCallCount() == 12);
    EXPECT_EQ(source.lastThumbnailSide, 32);
    popup.searchField()->clear();
    QListWidget *list = popup.resultList();
    ASSERT_EQ(list->count(), 12);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_FALSE(list->item(i)->data(Qt::DecorationRole).isNull()) << "row " << i;
    EXPECT_EQ(source.thumbnailCallCount(), 12) << "each thumbnail is fetched once";

    const QRect row = list->visualItemRect(list->item(1));
    const auto thumbnailColour = [&] {
        return VornTest::pixel(list->viewport()->grab().toImage(), row.x() + 24, row.center().y());
    };
    EXPECT_TRUE(VornTest::near(thumbnailColour(), red, 8));
    source.changeThumbnail(QStringLiteral("f01"), blue);
    EXPECT_TRUE(VornTest::near(thumbnailColour(), blue, 8)) << "a changed item shows its new picture";
    popup.reject();
}

TEST(CatalogEntryDelegate, LongNamesWrapOntoASecondLineAtAWordBreak)
{
    VornTest::app();
    const QFontMetrics metrics(QApplication::font());
    const QString longWord = QStringLiteral("Superlongtrusssegmentname");
    const int twoWords = metrics.horizontalAdvance(QStringLiteral("Alpha Beta"));
    const int half = metrics.horizontalAdvance(longWord) / 2;
    const QString elidedWord = metrics.elidedText(longWord, Qt::ElideRight, half);
    struct Case
    {
        QString name;
        int available;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("Box"), 100, {QStringLiteral("Box")}},
        {QStringLiteral("Alpha Beta Gamma"), twoWords + 1, {QStringLiteral("Alpha Beta"), QStringLiteral("Gamma")}},
        {longWord, half, {elidedWord}},
        {longWord + QStringLiteral(" 12 m"), half, {longWord, QStringLiteral("12 m")}},
        {QStringLiteral("Alpha Beta Gamma"), 0, {QStringLiteral("Alpha Beta Gamma")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Vorn::catalogNameLines(c.name, metrics, c.available), c.lines) << c.name.toStdString();
    EXPECT_NE(elidedWord, longWord);
}

TEST(LibrarySourceRegistry, PlacesThroughTheFirstImportingSourceOfTheId)
{
    VornTest::app();
    Vorn::Document document;
    Vorn::LibrarySourceRegistry registry;
    auto *inDocument = new LibraryPickersSource(false);
    LibraryPickersSource importing(true);
    registry.addSource(inDocument);
    registry.addSource(&importing);
    registry.addSource(&importing);
    EXPECT_EQ(registry.sources().size(), 2);
    QSignalSpy failed(&registry, &Vorn::LibrarySourceRegistry::placementFailed);

    EXPECT_TRUE(registry.placeItemAt(QStringLiteral("lib"), QStringLiteral("good"), QPointF(1, 2), &document));
    EXPECT_FALSE(registry.placeItemAt(QStringLiteral("lib"), QStringLiteral("bad"), QPointF(), &document));
    EXPECT_FALSE(registry.placeItemAt(QStringLiteral("none"), QStringLiteral("good"), QPointF(), &document));
    EXPECT_FALSE(registry.placeItemAt(QStringLiteral("lib"), QStringLiteral("good"), QPointF(), nullptr));
    ASSERT_EQ(failed.count(), 2);
    EXPECT_TRUE(failed.at(0).first().toString().contains(QStringLiteral("could not be rebuilt")));
    EXPECT_TRUE(failed.at(1).first().toString().contains(QStringLiteral("could not be found")));

    delete inDocument;
    EXPECT_EQ(registry.sources(), QList<Vorn::LibrarySource *>{&importing}) << "a destroyed source drops out";
}
