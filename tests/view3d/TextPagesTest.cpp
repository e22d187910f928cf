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
