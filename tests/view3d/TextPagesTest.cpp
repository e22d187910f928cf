// Text faces are packed into the pages of one atlas and drawn one model per
// page: many texts make few pages; a moved text keeps its place in the page;
// texts gone leave no pages. The atlas itself copies the faces it keeps into
// fresh pages once most of what it packed is gone.

#include "Viewport3DTestSupport.h"

#include "view3d/scene/TextAtlas.h"
#include "view3d/scene/TextPageGeometry.h"

namespace {

using namespace Vorn;
using namespace Vorn::View3DTesting;

class TextPages : public Viewport3DFixture
{
protected:
    int faces() const
    {
        int n = 0;
        for (const QVariant &page : viewport->textPages())
            n += qobject_cast<TextPageGeometry *>(page.toMap().value(QStringLiteral("geometry")).value<QObject *>())
                     ->faceCount();
        return n;
    }
};

TEST_F(TextPages, ManyTextsDrawFromFewPages)
{
    QList<TextObject *> texts;
    for (int i = 0; i < 150; ++i)
        texts.append(text(QPointF(-60000 + 8000 * (i % 15), -40000 + 8000 * (i / 15)),
                          QStringLiteral("<p>Label %1</p>").arg(i), 10.0));
    rebuild();
    EXPECT_EQ(viewport->textQuads().size(), 150);
    ASSERT_GE(viewport->textPages().size(), 1);
    EXPECT_LE(viewport->textPages().size(), 2) << "one model a page, not one a text";
    EXPECT_EQ(faces(), 150);

    const QVariantList before = viewport->textPages();
    document->openTransaction(QStringLiteral("Move"));
    texts.first()->topLeftAttribute().set(70000.0, 30000.0, 0.0);
    document->commitTransaction();
    QCoreApplication::processEvents();
    rebuild();
    EXPECT_EQ(viewport->textPages(), before) << "the same pages";
    EXPECT_EQ(faces(), 150);

    document->openTransaction(QStringLiteral("Remove"));
    for (TextObject *t : texts)
        document->removeObject(t->id());
    document->commitTransaction();
    QCoreApplication::processEvents();
    rebuild();
    EXPECT_EQ(faces(), 0);
}

// A text whose pages went away with it comes back drawn on undo: the page's
// pixels reach the scene again through a model made anew for it, while the
// view keeps rendering between the steps.
TEST_F(TextPages, TextBackOnUndoIsDrawnAgain)
{
    setCamera(0.0, -89.99, 60000.0, {0, 0, 0}, true);
    text(QPointF(-20000, 8000), QStringLiteral("<p style=\"font-size:40pt\">WWWW</p>"), 4000.0);
    rebuild();
    // Grey ink where the text lies (the grid and the axes are paler or coloured).
    const auto inked = [&] {
        const QImage g = grab().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 150; y < 300; ++y)
            for (int x = 100; x < 540; ++x) {
                const QColor c = g.pixelColor(x, y);
                n += c.red() < 170 && std::abs(c.red() - c.green()) < 12 && std::abs(c.red() - c.blue()) < 12;
            }
        return n > 200;
    };
    ASSERT_TRUE(inked()) << "the text is drawn";
    const int steps = int(document->undoTexts().size());

    for (int round = 0; round < 2; ++round) {
        const TextObject *shown = nullptr;
        for (const auto &o : document->objects())
            if (auto *t = dynamic_cast<TextObject *>(o.get()))
                shown = t;
        ASSERT_TRUE(shown);
        document->openTransaction(QStringLiteral("Remove"));
        document->removeObject(shown->id());
        document->commitTransaction();
        QCoreApplication::processEvents();
        rebuild();
        EXPECT_EQ(faces(), 0);
        EXPECT_FALSE(inked()) << "round " << round << ": the text is gone";

        document->undo();
        QCoreApplication::processEvents();
        rebuild();
        EXPECT_EQ(faces(), 1);
        EXPECT_TRUE(inked()) << "round " << round << ": the text is back";
        EXPECT_EQ(int(document->undoTexts().size()), steps);
    }
}

TEST(TextAtlas, KeptFacesAreCopiedIntoFreshPagesWhenMostAreGone)
{
    TextAtlas atlas;
    QList<QImage> images;
    atlas.beginPass();
    for (int i = 0; i < 400; ++i) {
        QImage image(180, 120, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor::fromHsv((i * 7) % 360, 200, 200));
        images.append(image);
        TextAtlas::Slot slot;
        ASSERT_TRUE(atlas.place(QString::number(i), image, i, &slot));
    }
    atlas.endPass();
    const int full = atlas.pageCount();
    ASSERT_GT(full, 2);

    atlas.beginPass();
    for (int i = 0; i < 400; i += 10) {
        TextAtlas::Slot slot;
        ASSERT_TRUE(atlas.place(QString::number(i), images[i], i, &slot));
    }
    atlas.endPass();
    EXPECT_TRUE(atlas.compacted());
    EXPECT_EQ(atlas.pageCount(), 1);
    for (int i = 0; i < 400; i += 10) {
        const TextAtlas::Slot *slot = atlas.slotOf(QString::number(i));
        ASSERT_TRUE(slot);
        EXPECT_EQ(atlas.pageImage(slot->page).pixelColor(slot->rect.center()), images[i].pixelColor(90, 60));
    }
    EXPECT_FALSE(atlas.slotOf(QStringLiteral("1"))) << "a face not placed in the pass is let go";
}

} // namespace
