// Data tags: a placed tag's leader to its target, the dashed frame of a
// detached tag (and its removal on re-attachment), one deferred refresh for
// several changes in one event, user moves only re-deriving the offset inside
// a transaction; a text tag's leader, its detached marker on a sheet, and
// inline edits setting "TextOverridden" as one undo step.

#include "ProviderTestSupport.h"

#include "render2d/DataTagInstanceViewProvider.h"
#include "render2d/DataTagViewProvider.h"
#include "render2d/DerivedRenderableId.h"
#include "render2d/InlineTextEditor.h"
#include "render2d/LeaderPath.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/Viewport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using ProviderTest::Scene;

Vorn::RectangleObject *dataTagTestTarget(Scene &scene)
{
    return scene.make<Vorn::RectangleObject>([](Vorn::RectangleObject &r) {
        r.corner1Attribute().set(-100, -100, 0);
        r.corner2Attribute().set(100, 100, 0);
        r.labelAttribute().set(QStringLiteral("Truss A"));
    });
}

TEST(DataTagViewProviderTest, PlacedTagLeaderFrameAndDeferredRefresh)
{
    Scene scene;
    Vorn::RectangleObject *target = dataTagTestTarget(scene);
    auto *tag = scene.make<Vorn::DataTagInstance>([&](Vorn::DataTagInstance &t) {
        t.attachTo(target, QPointF(0, 0), nullptr);
        t.locationAttribute().set(1000, 500, 0);
        t.captureOffset();
    });
    QCoreApplication::processEvents();
    auto *provider = qobject_cast<Vorn::DataTagInstanceViewProvider *>(scene.providers.provider(tag->id()));
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->leaderRenderableIds().size(), 2); // line and arrow
    const Vorn::Renderable2D *line
        = scene.renderer.getRenderable(Vorn::derivedRenderableId(tag->id(), Vorn::kLeaderLineSalt), false);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->strokeEnabled && line->noPick && line->noSnap);
    EXPECT_TRUE(line->path.boundingRect().contains(QPointF(0, 0)) || line->path.boundingRect().left() <= 1.0);
    EXPECT_NE(Vorn::LeaderGeometryCache::find(tag->id()), nullptr);
    EXPECT_FALSE(provider->frameShown());

    // Three target changes in one event: one deferred refresh.
    scene.edit([&] {
        target->locationAttribute().set(10, 0, 0);
        target->locationAttribute().set(20, 0, 0);
        target->locationAttribute().set(30, 0, 0);
    });
    EXPECT_TRUE(provider->refreshPending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(provider->refreshPending());
    EXPECT_DOUBLE_EQ(tag->locationAttribute().get().x, 1030.0); // followed its target

    // A move outside any transaction leaves the offset alone.
    const glm::dvec3 offset = tag->tagOffsetAttribute().get();
    tag->locationAttribute().set(5000, 5000, 0);
    EXPECT_EQ(tag->tagOffsetAttribute().get(), offset);
    QCoreApplication::processEvents();

    // The target goes: detached, a 240 x 240 frame around the location (no children).
    scene.edit([&] { scene.document.removeObject(target->id()); });
    EXPECT_TRUE(provider->frameShown());
    const Vorn::Renderable2D *frame = scene.renderer.getRenderable(provider->frameId(), false);
    ASSERT_NE(frame, nullptr);
    const glm::dvec3 location = tag->locationAttribute().get();
    EXPECT_EQ(frame->path.boundingRect(), QRectF(location.x - 120, location.y - 120, 240, 240));
    EXPECT_EQ(frame->strokeColor, QColor(220, 45, 45));
    EXPECT_EQ(frame->strokeDash, 1);
    EXPECT_TRUE(frame->noPick && frame->noSnap);
    EXPECT_TRUE(provider->leaderRenderableIds().isEmpty());

    scene.document.undo(); // the target is back: the frame goes
    QCoreApplication::processEvents();
    EXPECT_FALSE(provider->frameShown());
    EXPECT_EQ(scene.renderer.getRenderable(provider->frameId(), false), nullptr);
}

class DataTagTestEditor : public Vorn::InlineTextEditor
{
public:
    Vorn::TextObject *editedObject() const override { return m_object; }
    void begin(Vorn::TextObject *object, const QPointF &) override { m_object = object; }
    // Stores the typed text the way the canvas editor commits, then finishes.
    void finish(bool) override
    {
        if (m_object && !typed.isNull()) {
            m_object->document()->openTransaction(QStringLiteral("Edit Text"));
            m_object->richTextAttribute().set(typed);
            m_object->document()->commitTransaction();
        }
        m_object = nullptr;
        Q_EMIT finished();
    }
    void mergeCharFormat(const QTextCharFormat &) override {}
    void mergeCharFormatWhole(const QTextCharFormat &) override {}
    QPair<int, int> selectionRange() const override { return {0, 0}; }
    void setSelectionRange(int, int) override {}
    QString typed;

private:
    Vorn::TextObject *m_object = nullptr;
};

TEST(DataTagViewProviderTest, TextTagLeaderMarkerAndOverride)
{
    Scene scene;
    Vorn::RectangleObject *target = dataTagTestTarget(scene);
    auto *tag = scene.make<Vorn::DataTag>([&](Vorn::DataTag &t) {
        t.targetObjectLink().set(target);
        t.topLeftAttribute().set(500, 500, 0);
        t.fontSizeAttribute().set(0.5);
    });
    scene.edit([&] { tag->refreshText(); });
    EXPECT_EQ(tag->richTextAttribute().get(), QStringLiteral("<p>Truss A</p>"));
    auto *provider = qobject_cast<Vorn::DataTagViewProvider *>(scene.providers.provider(tag->id()));
    ASSERT_NE(provider, nullptr);
    const Vorn::UniqueId lineId = Vorn::derivedRenderableId(tag->id(), Vorn::kLeaderLineSalt);
    ASSERT_NE(scene.renderer.getRenderable(lineId, false), nullptr);
    EXPECT_TRUE(provider->extraRenderableIds().contains(lineId));
    EXPECT_EQ(scene.renderer.getRenderable(lineId, false)->path.elementAt(0), QPointF(0, 0)); // target centre

    // On a sheet whose viewport no longer shows the target: the red marker,
    // even without a leader.
    auto *viewport = scene.make<Vorn::Viewport>();
    scene.edit([&] {
        tag->viewportLink().set(viewport);
        tag->showLeaderAttribute().set(false);
        tag->attachmentValidAttribute().set(false);
    });
    const Vorn::UniqueId markerId = Vorn::derivedRenderableId(tag->id(), Vorn::kDetachedMarkerSalt);
    ASSERT_NE(scene.renderer.getRenderable(markerId, false), nullptr);
    EXPECT_EQ(scene.renderer.getRenderable(markerId, false)->strokeColor, QColor(220, 45, 45));
    EXPECT_EQ(scene.renderer.getRenderable(lineId, false), nullptr);
    scene.edit([&] { tag->viewportLink().clear(); });
    EXPECT_EQ(scene.renderer.getRenderable(markerId, false), nullptr);

    // Inline edits: an own text overrides, the generated text returns to automatic.
    DataTagTestEditor editor;
    provider->setTextEditor(&editor);
    const int steps = scene.document.undoTexts().size();
    provider->beginEditing();
    editor.typed = QStringLiteral("<p>Custom</p>");
    editor.finish(true);
    EXPECT_TRUE(tag->textOverriddenAttribute().get());
    EXPECT_EQ(scene.document.undoTexts().size(), steps + 2);
    EXPECT_EQ(scene.document.undoTexts().last(), QStringLiteral("Edit Data Tag Text"));
    provider->beginEditing();
    editor.typed = QStringLiteral("<p>Custom</p>"); // unchanged outcome: no step
    editor.finish(true);
    EXPECT_EQ(scene.document.undoTexts().size(), steps + 2);
    provider->beginEditing();
    editor.typed = QStringLiteral("<p>Truss A</p>");
    editor.finish(true);
    EXPECT_FALSE(tag->textOverriddenAttribute().get());
    scene.document.undo();
    EXPECT_TRUE(tag->textOverriddenAttribute().get());
}

} // namespace
