// One provider per object per renderer: a provider made for an object that
// already has one in the renderer draws nothing and, when it goes, leaves the
// first one's record in place (before, both shared the record and the second
// deleted it under the first, which then wrote to freed memory); the claim
// ends with the provider that holds it, so a later provider draws the object
// again. An object that joins a symbol definition loses its provider.

#include "ProviderTestSupport.h"

#include "render2d/SceneObject2DViewProvider.h"
#include "render2d/TextViewProvider.h"
#include "render2d/ViewProviderFactory.h"
#include "scene/data/Asset.h"
#include "scene/data/LineObject.h"
#include "scene/data/TextObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using ProviderTest::Scene;

struct OwnershipCase
{
    const char *name;
    std::function<Vorn::SceneObject2D *(Scene &)> make;
    std::function<void(Vorn::SceneObject2D *)> edit;
};

const OwnershipCase kOwnershipCases[] = {
    {"text",
     [](Scene &scene) -> Vorn::SceneObject2D * {
         return scene.make<Vorn::TextObject>([](Vorn::TextObject &t) {
             t.topLeftAttribute().set(0, 0, 0);
             t.fontSizeAttribute().set(9.0);
             t.richTextAttribute().set(QStringLiteral("<p>Vorn</p>"));
             t.textColorAttribute().set(qint32(0xff000000));
         });
     },
     [](Vorn::SceneObject2D *o) { static_cast<Vorn::TextObject *>(o)->topLeftAttribute().set(500, 0, 0); }},
    {"line",
     [](Scene &scene) -> Vorn::SceneObject2D * {
         return scene.make<Vorn::LineObject>([](Vorn::LineObject &l) {
             l.startPointAttribute().set(0, 0, 0);
             l.endPointAttribute().set(30, 40, 0);
         });
     },
     [](Vorn::SceneObject2D *o) { static_cast<Vorn::LineObject *>(o)->endPointAttribute().set(300, 400, 0); }},
};

TEST(ViewProviderOwnershipTest, ASecondProviderOfAnObjectDrawsNothingAndLeavesTheFirstsRecord)
{
    for (const OwnershipCase &c : kOwnershipCases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Vorn::SceneObject2D *object = c.make(scene);
        const Vorn::UniqueId id = object->id();
        Vorn::ViewProvider *first = scene.providers.provider(id);
        ASSERT_NE(first, nullptr);
        Vorn::Renderable2D *record = scene.primary(object);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(scene.renderer.objectClaimant(id), first);

        std::unique_ptr<Vorn::ViewProvider> second(Vorn::createViewProvider(object, &scene.renderer, nullptr));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->renderer(), nullptr);
        EXPECT_EQ(qobject_cast<Vorn::SceneObject2DViewProvider *>(second.get())->primaryRenderable(), nullptr);
        EXPECT_EQ(scene.renderer.objectClaimant(id), first);
        second.reset();

        // The first provider still owns its record and keeps it current.
        EXPECT_EQ(scene.primary(object), record);
        EXPECT_EQ(scene.renderer.objectClaimant(id), first);
        const QRectF before = record->path.boundingRect();
        scene.edit([&] { c.edit(object); });
        ASSERT_EQ(scene.primary(object), record);
        EXPECT_NE(record->path.boundingRect(), before);

        // Removing the object ends the claim with its provider.
        scene.edit([&] { scene.document.removeObject(id); });
        EXPECT_EQ(scene.renderer.objectClaimant(id), nullptr);
        EXPECT_EQ(scene.renderer.getRenderable(id, false), nullptr);
    }
}

TEST(ViewProviderOwnershipTest, AnObjectThatJoinsASymbolDefinitionLosesItsProvider)
{
    Scene scene;
    auto *definition = scene.make<Vorn::Asset>();
    auto *text = static_cast<Vorn::TextObject *>(kOwnershipCases[0].make(scene));
    const Vorn::UniqueId id = text->id();
    ASSERT_NE(scene.providers.provider(id), nullptr);

    scene.edit([&] { text->parentAssetLink().set(definition); });
    EXPECT_EQ(scene.providers.provider(id), nullptr);
    EXPECT_EQ(scene.renderer.objectClaimant(id), nullptr);
    EXPECT_EQ(scene.primary(text), nullptr);

    // With the claim gone a provider of its own draws it (as a definition
    // editor would).
    Vorn::TextViewProvider direct(text, &scene.renderer);
    EXPECT_EQ(scene.renderer.objectClaimant(id), &direct);
    ASSERT_NE(direct.primaryRenderable(), nullptr);
    EXPECT_EQ(scene.primary(text), direct.primaryRenderable());
}

} // namespace
