// Invariants: every drawable text renderable gets one text node under the
// root, after the eight geometry nodes, carrying its text transform and kept
// in z order among the text nodes; the full rebuild, append, in-place and
// removal paths create, keep, renew and delete exactly the nodes of the
// renderables they touch; without a window there are no text nodes.

#include "GpuTestSupport.h"
#include "QuickCanvasTestSupport.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSGTransformNode>
#include <QTextDocument>
#include <QtQuick/private/qquicktextnode_p.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The fixture: a renderer, an unshown window (its scene-graph context makes the
// glyph nodes) and a canvas item in it; declared so the item and its nodes
// go before the window.
class QuickCanvasTextNodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GpuTest::guiApp());
        window = std::make_unique<QQuickWindow>();
        item = std::make_unique<QuickCanvasTest::Item>();
        item->setParentItem(window->contentItem());
        item->setRenderer(&renderer);
        item->setSize(QSizeF(200, 100));
        // These checks drive the item from this thread; they need a scene
        // graph that can make glyphs without running (the software one).
        QSGRendererInterface *ri = window->rendererInterface();
        if (!ri || QSGRendererInterface::isApiRhiBased(ri->graphicsApi()))
            GTEST_SKIP() << "the GPU scene graph makes text nodes only while it renders";
    }

    void TearDown() override
    {
        item.reset();
        window.reset();
    }

    Vorn::Renderable2D *addText(const QString &text, double z, const QTransform &transform = QTransform())
    {
        auto document = std::make_unique<QTextDocument>();
        document->setPlainText(text);
        Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
        r->vectorText = true;
        r->textDocument = document.get();
        r->textTransform = transform;
        r->textColor = Qt::black;
        r->z = z;
        renderer.renderableChanged(r->id);
        documents.push_back(std::move(document));
        return r;
    }

    QSGNode *textNode(const Vorn::Renderable2D *r) const
    {
        return item->textNodes.value(r->id);
    }

    // overlayChildren: the root's children after the eight geometry nodes.
    std::vector<QSGNode *> overlayChildren() const
    {
        std::vector<QSGNode *> children;
        for (int i = 8; i < item->rootNode->childCount(); ++i)
            children.push_back(item->rootNode->childAtIndex(i));
        return children;
    }

    std::vector<std::unique_ptr<QTextDocument>> documents;
    Vorn::Scene2DRenderer renderer;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QuickCanvasTest::Item> item;
};

TEST_F(QuickCanvasTextNodesTest, FullRebuildMakesNodesInZOrderWithTheirTransforms)
{
    QuickCanvasTest::addShape(renderer, QRectF(0, 0, 10, 10), 0, Qt::red);
    const QTransform moved = QTransform::fromTranslate(5, 7).scale(0.5, 0.5);
    Vorn::Renderable2D *upper = addText(QStringLiteral("upper"), 2, moved);
    Vorn::Renderable2D *lower = addText(QStringLiteral("lower"), 1);
    Vorn::Renderable2D *hidden = addText(QStringLiteral("hidden"), 3);
    hidden->visible = false;
    Vorn::Renderable2D *empty = addText(QStringLiteral("no document"), 4);
    empty->textDocument = nullptr;
    ASSERT_NE(item->frame(), nullptr);

    ASSERT_EQ(item->textNodes.size(), 2);
    EXPECT_EQ(overlayChildren(), (std::vector<QSGNode *>{textNode(lower), textNode(upper)}));
    const auto *node = static_cast<const QSGTransformNode *>(textNode(upper));
    EXPECT_EQ(node->matrix(), QMatrix4x4(moved));
    EXPECT_GT(node->childCount(), 0); // glyph nodes of the document
    EXPECT_EQ(item->placedCount, 4);  // text takes a painter slot but no geometry
}

TEST_F(QuickCanvasTextNodesTest, ChangePathsCreateRenewAndDeleteTheirNodes)
{
    Vorn::Renderable2D *a = addText(QStringLiteral("a"), 1);
    Vorn::Renderable2D *c = addText(QStringLiteral("c"), 3);
    item->frame();
    QSGNode *nodeA = textNode(a);
    QSGNode *nodeC = textNode(c);

    // Append path: the new node goes between the placed ones by z.
    Vorn::Renderable2D *b = addText(QStringLiteral("b"), 2);
    item->frame();
    EXPECT_EQ(item->placedCount, 2); // appended, not rebuilt
    EXPECT_EQ(textNode(a), nodeA);
    EXPECT_EQ(overlayChildren(), (std::vector<QSGNode *>{nodeA, textNode(b), nodeC}));

    // In-place path: only the changed renderable's node is made anew.
    a->textColor = Qt::red;
    a->textTransform = QTransform::fromTranslate(1, 2);
    renderer.renderableChanged(a->id);
    item->markContentDirty();
    item->frame();
    ASSERT_EQ(item->textNodes.size(), 3);
    EXPECT_EQ(textNode(c), nodeC);
    EXPECT_EQ(static_cast<QSGTransformNode *>(textNode(a))->matrix(), QMatrix4x4(a->textTransform));
    EXPECT_EQ(overlayChildren().front(), textNode(a)); // still lowest

    // Hiding goes through the in-place path and drops the node.
    c->visible = false;
    renderer.renderableChanged(c->id);
    item->markContentDirty();
    item->frame();
    EXPECT_FALSE(item->textNodes.contains(c->id));

    // Removal rebuilds and drops every overlay node before syncing again.
    renderer.removeRenderable(b->id);
    item->frame();
    EXPECT_EQ(item->textNodes.size(), 1);
    EXPECT_EQ(overlayChildren(), std::vector<QSGNode *>{textNode(a)});
}

TEST_F(QuickCanvasTextNodesTest, DiscardedOrRemovedRendererLeavesNoTextNodes)
{
    addText(QStringLiteral("t"), 1);
    item->frame();
    delete item->root; // the scene graph dropped the item's nodes
    item->root = nullptr;
    item->frame();
    EXPECT_EQ(item->textNodes.size(), 1);
    EXPECT_EQ(item->rootNode->childCount(), 9);

    item->setRenderer(nullptr);
    EXPECT_EQ(item->frame(), nullptr);
    EXPECT_TRUE(item->textNodes.isEmpty());
}

TEST(QuickCanvasTextNodesNoWindow, WithoutWindowOnlyGeometryIsDrawn)
{
    ASSERT_TRUE(GpuTest::guiApp());
    Vorn::Scene2DRenderer renderer;
    QTextDocument document(QStringLiteral("t"));
    Vorn::Renderable2D *r = renderer.getRenderable(Vorn::UniqueId::create(), true);
    r->vectorText = true;
    r->textDocument = &document;
    renderer.renderableChanged(r->id);
    QuickCanvasTest::addShape(renderer, QRectF(0, 0, 10, 10), 0, Qt::red);
    QuickCanvasTest::Item item;
    item.setRenderer(&renderer);
    ASSERT_NE(item.frame(), nullptr);
    EXPECT_TRUE(item.textNodes.isEmpty());
    EXPECT_EQ(item.rootNode->childCount(), 8);
    EXPECT_GT(item.fillOpaque->geometry()->vertexCount(), 0);
}

} // namespace
