// Text: the placeholder frame before the first pass, the raster that follows
// the zoom only at its thresholds (1.25 hysteresis, 192..1536 pixels per font
// size, greeked below 2 pixels), paperwork and model text sizes, the filled
// background and its hit area, lists, the glyphs on a software frame, the
// one-time font-size migration, and inline editing handing over between texts.

#include "ProviderTestSupport.h"

#include "render2d/InlineTextEditor.h"
#include "render2d/TextViewProvider.h"
#include "scene/data/Asset.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;
using Vorn::TextObject;

TextObject *textTestMake(Scene &scene, double fontSize, double width, double height)
{
    return scene.make<TextObject>([&](TextObject &t) {
        t.topLeftAttribute().set(0, 0, 0);
        t.fontSizeAttribute().set(fontSize);
        t.widthAttribute().set(width);
        t.heightAttribute().set(height);
        t.richTextAttribute().set(QStringLiteral("<p>Vorn</p>"));
        t.textColorAttribute().set(qint32(0xff000000));
    });
}

Vorn::TextViewProvider *textTestProvider(Scene &scene, const TextObject *text)
{
    return qobject_cast<Vorn::TextViewProvider *>(scene.providers.provider(text->id()));
}

TEST(TextViewProviderTest, PlaceholderFrameUntilTheFirstPass)
{
    Scene scene;
    // Model text of size 1: F = 254. No width: 64 F wide, 8 F tall.
    TextObject *free = textTestMake(scene, 1.0, 0.0, 0.0);
    EXPECT_EQ(scene.primary(free)->path.boundingRect().size(), QSizeF(64 * 254.0, 8 * 254.0));
    EXPECT_TRUE(textTestProvider(scene, free)->isGeometryPending());
    EXPECT_EQ(scene.primary(free)->fillMode, 3);
    EXPECT_TRUE(scene.primary(free)->image.isNull());
    // A fixed width and no height: 64 F tall.
    TextObject *boxed = textTestMake(scene, 1.0, 3000.0, 0.0);
    EXPECT_EQ(scene.primary(boxed)->path.boundingRect().size(), QSizeF(3000.0, 64 * 254.0));

    // The first pass lays the text out and the frame shrinks to the content.
    scene.renderer.buildCpuGeometry(0.05, QRectF());
    EXPECT_FALSE(textTestProvider(scene, free)->isGeometryPending());
    EXPECT_LT(scene.primary(free)->path.boundingRect().height(), 2 * 254.0);
    EXPECT_FALSE(scene.primary(free)->image.isNull());
}

TEST(TextViewProviderTest, RasterFollowsZoomAtItsThresholds)
{
    Scene scene;
    // F = 1016 scene units: large enough that the raster is not capped at one
    // image pixel per scene unit.
    TextObject *text = textTestMake(scene, 4.0, 0.0, 0.0);
    Vorn::TextViewProvider *provider = textTestProvider(scene, text);
    Vorn::Renderable2D *r = scene.primary(text);
    const double f = 4 * 254.0;
    auto pass = [&](double pixelsPerFont) { scene.renderer.buildCpuGeometry(pixelsPerFont / f, QRectF()); };

    pass(400.0);
    EXPECT_DOUBLE_EQ(provider->lastRasterPixelSize(), 400.0);
    const qint64 first = r->image.cacheKey();
    const int firstHeight = r->image.height();
    pass(480.0); // x1.2: kept
    EXPECT_EQ(r->image.cacheKey(), first);
    pass(520.0); // x1.3: rasterised again, finer
    EXPECT_NE(r->image.cacheKey(), first);
    EXPECT_GT(r->image.height(), firstHeight);
    const qint64 second = r->image.cacheKey();
    pass(100.0); // zooming out never rasterises
    EXPECT_EQ(r->image.cacheKey(), second);
    pass(1400.0);
    EXPECT_DOUBLE_EQ(provider->lastRasterPixelSize(), 1400.0);
    const qint64 third = r->image.cacheKey();
    pass(5000.0); // beyond 1536: clamped, within 1.25 x 1400
    EXPECT_EQ(r->image.cacheKey(), third);
    pass(50.0); // below 192: clamped up, below the last: kept
    EXPECT_EQ(r->image.cacheKey(), third);

    pass(1.0); // under 2 pixels: one flat block
    EXPECT_TRUE(provider->isGreeked());
    EXPECT_EQ(r->image.size(), QSize(1, 1));
    EXPECT_EQ(r->image.pixelColor(0, 0).alpha(), int(255 * 0.35));
    pass(300.0);
    EXPECT_FALSE(provider->isGreeked());
    EXPECT_GT(r->image.height(), 1);
}

TEST(TextViewProviderTest, PaperworkAndModelSizes)
{
    Scene scene;
    auto *style = scene.make<Vorn::Asset>([](Vorn::Asset &a) { a.isTitleBlockPartAttribute().set(true); });
    TextObject *model = textTestMake(scene, 9.0, 0.0, 0.0);
    TextObject *paper = textTestMake(scene, 9.0, 0.0, 0.0);
    scene.edit([&] { paper->parentAssetLink().set(style); });
    EXPECT_DOUBLE_EQ(Vorn::textSizeScale(model), 254.0);
    EXPECT_DOUBLE_EQ(Vorn::textSizeScale(paper), 254.0 / 72.0);
    EXPECT_DOUBLE_EQ(Vorn::textPointScale(paper), 1.0 / 72.0);
    // Placeholder height 8 F: F = 9 x 254 (model) and 9 x 254 / 72 (paperwork).
    EXPECT_DOUBLE_EQ(scene.primary(model)->path.boundingRect().height(), 8 * 9 * 254.0);
    // (The paper text has no provider: it belongs to a symbol definition.)
    Vorn::TextViewProvider direct(paper, &scene.renderer);
    EXPECT_NEAR(direct.primaryRenderable()->path.boundingRect().height(), 8 * 9 * 254.0 / 72.0, 1e-9);
}

TEST(TextViewProviderTest, BackgroundHitAreaListsAndGlyphs)
{
    Scene scene;
    TextObject *text = textTestMake(scene, 1.0, 0.0, 0.0);
    scene.edit([&] {
        text->strokeFill().isClosed.set(true);
        text->strokeFill().fillType.set(0);
        text->strokeFill().fillColor.set(qint32(0xffffff00));
        text->strokeFill().fillOpacity.set(0.0);
        text->richTextAttribute().set(QStringLiteral("<p>one</p><p>two</p>"));
        text->listTypeAttribute().set(2);
    });
    Vorn::Renderable2D *r = scene.primary(text);
    scene.renderer.buildCpuGeometry(1.0, QRectF());
    EXPECT_TRUE(r->imagePick); // no background: the whole quad is the hit area
    QTextDocument *layout = textTestProvider(scene, text)->layoutDocumentObject();
    ASSERT_NE(layout->begin().textList(), nullptr);
    EXPECT_EQ(layout->begin().textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(layout->lastBlock().textList(), layout->begin().textList());

    scene.edit([&] { text->strokeFill().fillOpacity.set(1.0); });
    scene.renderer.buildCpuGeometry(1.0, QRectF());
    EXPECT_FALSE(r->imagePick);
    EXPECT_EQ(r->image.pixelColor(0, 0), QColor(255, 255, 0));

    // Glyphs on a software frame: dark pixels inside the frame, yellow between.
    const QRectF frame = r->path.boundingRect();
    const QImage picture = scene.picture(frame, frame.height() / 100.0);
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 50);
    EXPECT_TRUE(ProviderTest::near(picture.pixelColor(picture.width() - 2, 2), QColor(255, 255, 0), 8));
}

TEST(TextViewProviderTest, PaperworkFontSizesMigrateOnce)
{
    Scene scene;
    auto *modelSpace = scene.make<Vorn::GeneralSceneDescription>();
    auto *part = scene.make<Vorn::Asset>([](Vorn::Asset &a) { a.isTitleBlockPartAttribute().set(true); });
    TextObject *paper = textTestMake(scene, 0.0, 0.0, 0.0);
    TextObject *model = textTestMake(scene, 9.0, 0.0, 0.0);
    scene.edit([&] {
        paper->parentAssetLink().set(part);
        paper->richTextAttribute().set(
            QStringLiteral("<span style=\"font-size:10.5pt\">a</span><span style=\"font-size: .5pt\">b</span>"
                           "<span style=\"font-size:3mm\">c</span>"));
    });
    const int undoSteps = scene.document.undoTexts().size();
    Vorn::migratePaperworkFontSizes(&scene.document);
    EXPECT_DOUBLE_EQ(paper->fontSizeAttribute().get(), 864.0);
    EXPECT_EQ(paper->richTextAttribute().get(),
              QStringLiteral("<span style=\"font-size:756pt\">a</span><span style=\"font-size:36pt\">b</span>"
                             "<span style=\"font-size:3mm\">c</span>"));
    EXPECT_DOUBLE_EQ(model->fontSizeAttribute().get(), 9.0);
    EXPECT_EQ(modelSpace->paperTextScaleAttribute().get(), 1);
    EXPECT_EQ(scene.document.undoTexts().size(), undoSteps); // nothing recorded
    Vorn::migratePaperworkFontSizes(&scene.document);
    EXPECT_DOUBLE_EQ(paper->fontSizeAttribute().get(), 864.0);
}

// A stand-in for the canvas's inline editor.
class TextTestEditor : public Vorn::InlineTextEditor
{
public:
    TextObject *editedObject() const override { return m_object; }
    void begin(TextObject *object, const QPointF &) override
    {
        if (m_object && m_object != object)
            finish(true);
        m_object = object;
    }
    void finish(bool) override
    {
        m_object = nullptr;
        Q_EMIT finished();
    }
    void mergeCharFormat(const QTextCharFormat &) override { ++merges; }
    void mergeCharFormatWhole(const QTextCharFormat &) override {}
    QPair<int, int> selectionRange() const override { return {1, 3}; }
    void setSelectionRange(int, int) override {}
    int merges = 0;

private:
    TextObject *m_object = nullptr;
};

TEST(TextViewProviderTest, EditingHidesTheTextAndHandsOver)
{
    Scene scene;
    TextTestEditor editor;
    TextObject *first = textTestMake(scene, 1.0, 0.0, 0.0);
    TextObject *second = textTestMake(scene, 1.0, 0.0, 0.0);
    Vorn::TextViewProvider *a = textTestProvider(scene, first);
    Vorn::TextViewProvider *b = textTestProvider(scene, second);
    EXPECT_EQ(a->editorSelection(), qMakePair(0, 0)); // no editor
    a->setTextEditor(&editor);
    b->setTextEditor(&editor);

    a->beginEditingAt(QPointF(10, 10));
    EXPECT_TRUE(a->isEditing());
    EXPECT_FALSE(scene.primary(first)->visible);
    EXPECT_EQ(a->editorSelection(), qMakePair(1, 3));
    a->applyCharFormat(QTextCharFormat());
    EXPECT_EQ(editor.merges, 1);

    b->beginEditing(); // commits the first edit before the second starts
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(scene.primary(first)->visible);
    EXPECT_TRUE(b->isEditing());
    EXPECT_EQ(editor.editedObject(), second);
    editor.finish(true);
    EXPECT_FALSE(b->isEditing());
    EXPECT_TRUE(scene.primary(second)->visible);
}

} // namespace
