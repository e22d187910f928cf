// Invariants checked here:
// - An empty document gets the nine starter styles in preset order: assets
//   marked as styles (format 1) with their applies-to type, placement, default
//   offset and leader end, each holding its frame shape (five in all) and its
//   token text (nine), children outside the layer and type organisation.
// - A second call builds nothing and returns the same assets; only marked assets
//   of exactly the preset's name count; the first of two equal styles is found.
// - The active container is put back, and a sheet being edited receives none of
//   the styles' objects.
// - Building inside a transaction is one undoable step that redo restores with
//   the styles' child links.
// - dataTagRichText: point size with three decimals, bold/italic declarations,
//   escaped text.

#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/DataTagStyles.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/FieldTokens.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LeaderSettings.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include "FieldTestSupport.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

using Testing::addTestObject;

int dataTagStylesCount(const Document &doc, const QString &typeName)
{
    int count = 0;
    for (const auto &object : doc.objects())
        count += object->typeName() == typeName ? 1 : 0;
    return count;
}

TEST(DataTagStylesTest, BuildsTheNineStartersOnce)
{
    Document doc;
    DesignLayer *layer = doc.addDesignLayer(QStringLiteral("Layer 1"));
    ASSERT_EQ(doc.activeDesignLayer(), layer);

    const QList<Asset *> styles = ensureDefaultDataTagStyles(&doc);
    ASSERT_EQ(styles.size(), 9);
    EXPECT_EQ(defaultDataTagStyleNames(),
              (QStringList{"Channel", "Unit Number", "DMX Address", "Colour", "Gobo", "Purpose", "Hoist ID",
                           "Capacity", "Trim"}));
    EXPECT_EQ(dataTagStylesCount(doc, QStringLiteral("Asset")), 9);
    EXPECT_EQ(dataTagStylesCount(doc, QStringLiteral("CircleObject")), 1);
    EXPECT_EQ(dataTagStylesCount(doc, QStringLiteral("RectangleObject")), 4);
    EXPECT_EQ(dataTagStylesCount(doc, QStringLiteral("TextObject")), 9);

    const struct
    {
        const char *name;
        const char *appliesTo;
        int placement;
        double offsetX, offsetY;
        int objectEnd;
        const char *frame; // type name, or null
        double frameStroke;
        double textX, textY, width, height;
        const char *tokens;
        bool bold, italic;
    } cases[] = {
        {"Channel", "Lighting Device", 1, 0, -70, 0, "CircleObject", 1.5, -30, -21, 60, 42, "{object.channel}", true, false},
        {"Unit Number", "Lighting Device", 1, 0, 0, 0, nullptr, 0, -30, -12, 60, 24, "{object.unitNumber}", false, false},
        {"DMX Address", "Lighting Device", 1, 0, 70, 0, "RectangleObject", 1, -42, -15, 84, 30,
         "{object.universe}.{object.address}", false, false},
        {"Colour", "Lighting Device", 1, 0, -112, 0, "RectangleObject", 0, -38, -12, 76, 24, "{object.colour}", false, false},
        {"Gobo", "Lighting Device", 1, 64, -40, 0, nullptr, 0, -30, -12, 60, 24, "T{object.gobo}", false, true},
        {"Purpose", "Lighting Device", 1, 0, 104, 0, "RectangleObject", 0, -66, -12, 132, 24, "{object.purpose}", false, false},
        {"Hoist ID", "Hoist", 0, 0, -60, 1, "RectangleObject", 1.5, -42, -75, 84, 30, "{object.unitName}", true, false},
        {"Capacity", "Hoist", 0, 0, -60, 1, nullptr, 0, -45, -67, 90, 24, "WLL {object.capacity}", false, false},
        {"Trim", "Lighting Position (Pipe)", 0, 0, -60, 1, nullptr, 0, -45, -67, 90, 24, "Trim {object.trimHeight}", false, false},
    };
    for (int i = 0; i < 9; ++i) {
        const auto &c = cases[i];
        Asset *style = styles.at(i);
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->name(), QString::fromUtf8(c.name));
        EXPECT_TRUE(style->isDataTagStyleAttribute().get()) << c.name;
        EXPECT_EQ(style->dataTagStyleFormatAttribute().get(), 1) << c.name;
        EXPECT_EQ(style->tagAppliesToAttribute().get(), QString::fromUtf8(c.appliesTo)) << c.name;
        EXPECT_EQ(style->tagPlacementAttribute().get(), c.placement) << c.name;
        EXPECT_EQ(style->tagDefaultOffsetAttribute().get(), glm::dvec3(c.offsetX, c.offsetY, 0.0)) << c.name;
        LeaderSettings expectedLeader;
        expectedLeader.objectEnd = c.objectEnd; // the rest of the leader keeps its defaults
        EXPECT_EQ(readLeaderSettings(style->tagLeader()), expectedLeader) << c.name;

        const std::vector<DocumentObject *> children = style->childObjectsAttribute().targets();
        ASSERT_EQ(children.size(), c.frame ? 2u : 1u) << c.name;
        for (DocumentObject *child : children) {
            auto *scene = qobject_cast<SceneObject *>(child);
            ASSERT_NE(scene, nullptr) << c.name;
            EXPECT_EQ(scene->parentAssetLink().target(), style) << c.name;
            EXPECT_EQ(scene->designLayerLink().target(), nullptr) << c.name;
            EXPECT_EQ(scene->objectTypeLink().target(), nullptr) << c.name;
        }
        if (c.frame) {
            auto *frame = qobject_cast<SceneObject2D *>(children.front());
            ASSERT_NE(frame, nullptr) << c.name;
            EXPECT_EQ(frame->typeName(), QString::fromUtf8(c.frame)) << c.name;
            EXPECT_EQ(frame->strokeFill().strokeWidth.get(), c.frameStroke) << c.name;
            EXPECT_EQ(quint32(frame->strokeFill().strokeColor.get()), 0xff000000u) << c.name;
            EXPECT_EQ(quint32(frame->strokeFill().fillColor.get()), 0xffffffffu) << c.name;
            EXPECT_EQ(frame->strokeFill().fillOpacity.get(), 1.0) << c.name;
            EXPECT_TRUE(frame->strokeFill().isClosed.get()) << c.name;
        }
        auto *text = qobject_cast<TextObject *>(children.back());
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_EQ(text->locationAttribute().get(), glm::dvec3(c.textX, c.textY, 0.0)) << c.name;
        EXPECT_EQ(text->widthAttribute().get(), c.width) << c.name;
        EXPECT_EQ(text->heightAttribute().get(), c.height) << c.name;
        EXPECT_EQ(text->fontSizeAttribute().get(), c.height / 3.5277777777777777) << c.name;
        EXPECT_EQ(text->fontBoldAttribute().get(), c.bold) << c.name;
        EXPECT_EQ(text->fontItalicAttribute().get(), c.italic) << c.name;
        EXPECT_EQ(text->richTextAttribute().get(),
                  dataTagRichText(QString::fromUtf8(c.tokens), c.height, c.bold, c.italic)) << c.name;
        EXPECT_EQ(parseFieldTokens(text->richTextAttribute().get()), parseFieldTokens(QString::fromUtf8(c.tokens)))
            << c.name;
        EXPECT_EQ(quint32(text->textColorAttribute().get()), 0xff000000u) << c.name;
        EXPECT_EQ(text->alignmentAttribute().get(), 1) << c.name;
        EXPECT_EQ(text->verticalAnchorAttribute().get(), 1) << c.name;
        EXPECT_EQ(text->strokeFill().strokeWidth.get(), 0.0) << c.name;
        EXPECT_EQ(text->strokeFill().fillOpacity.get(), 0.0) << c.name;
    }

    // Frame geometry: the circle keeps its centre; rectangle corners are local to Location.
    auto *circle = qobject_cast<CircleObject *>(styles.at(0)->childObjectsAttribute().targets().front());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radiusAttribute().get(), 34.0);
    EXPECT_EQ(circle->centerAttribute().get(), CircleObject().centerAttribute().get());
    auto *hoistFrame = qobject_cast<RectangleObject *>(styles.at(6)->childObjectsAttribute().targets().front());
    ASSERT_NE(hoistFrame, nullptr);
    EXPECT_EQ(hoistFrame->locationAttribute().get(), glm::dvec3(0.0, -60.0, 0.0));
    EXPECT_EQ(hoistFrame->corner1Attribute().get(), glm::dvec3(-46.0, -18.0, 0.0));
    EXPECT_EQ(hoistFrame->corner2Attribute().get(), glm::dvec3(46.0, 18.0, 0.0));

    // A second call builds nothing and hands back the same assets.
    const size_t objectCount = doc.objects().size();
    EXPECT_EQ(ensureDefaultDataTagStyles(&doc), styles);
    EXPECT_EQ(doc.objects().size(), objectCount);
    EXPECT_TRUE(ensureDefaultDataTagStyles(nullptr).isEmpty());
}

TEST(DataTagStylesTest, OnlyMarkedStylesOfTheExactNameCount)
{
    Document doc;
    auto *unmarked = addTestObject<Asset>(doc, QString());
    unmarked->nameAttribute().set(QStringLiteral("Channel"));
    auto *otherCase = addTestObject<Asset>(doc, QString());
    otherCase->nameAttribute().set(QStringLiteral("channel"));
    otherCase->isDataTagStyleAttribute().set(true);
    auto *goboFirst = addTestObject<Asset>(doc, QString());
    goboFirst->nameAttribute().set(QStringLiteral("Gobo"));
    goboFirst->isDataTagStyleAttribute().set(true);
    auto *goboSecond = addTestObject<Asset>(doc, QString());
    goboSecond->nameAttribute().set(QStringLiteral("Gobo"));
    goboSecond->isDataTagStyleAttribute().set(true);

    EXPECT_EQ(findDataTagStyle(&doc, QStringLiteral("Channel")), nullptr);
    EXPECT_EQ(findDataTagStyle(&doc, QStringLiteral("Gobo")), goboFirst);
    EXPECT_EQ(findDataTagStyle(nullptr, QStringLiteral("Gobo")), nullptr);

    const QList<Asset *> styles = ensureDefaultDataTagStyles(&doc);
    ASSERT_EQ(styles.size(), 9);
    EXPECT_NE(styles.at(0), unmarked);
    EXPECT_NE(styles.at(0), otherCase);
    EXPECT_EQ(styles.at(0)->name(), QStringLiteral("Channel"));
    EXPECT_EQ(styles.at(4), goboFirst); // found, not built: it keeps its empty drawing
    EXPECT_EQ(goboFirst->childObjectsAttribute().size(), 0);
    EXPECT_EQ(dataTagStylesCount(doc, QStringLiteral("Asset")), 4 + 8);
}

TEST(DataTagStylesTest, ActiveContainerIsRestoredAndKeepsNothing)
{
    Document doc;
    auto *paper = addTestObject<PaperProperties>(doc, QStringLiteral("Sheet 1"));
    auto *sheet = addTestObject<GeneralSceneDescription>(doc, QStringLiteral("sheet"));
    sheet->paperSetupAttribute().set(paper);
    ASSERT_FALSE(sheet->isModelSpace());
    doc.setActiveContainer(sheet);

    QList<DocumentObject *> announced;
    QObject::connect(&doc, &Document::activeContainerChanged, [&announced](DocumentObject *c) { announced.append(c); });
    const QList<Asset *> styles = ensureDefaultDataTagStyles(&doc);
    EXPECT_EQ(styles.size(), 9);
    EXPECT_EQ(doc.activeContainer(), sheet);
    EXPECT_EQ(announced, (QList<DocumentObject *>{nullptr, sheet}));
    EXPECT_EQ(sheet->objectsAttribute().size(), 0);
}

TEST(DataTagStylesTest, BuildingIsUndoneAndRedoneAsOneStep)
{
    registerDocumentObjectTypes();
    Document doc;
    const size_t before = doc.objects().size();

    doc.openTransaction(QStringLiteral("Default Data Tag Styles"));
    ASSERT_EQ(ensureDefaultDataTagStyles(&doc).size(), 9);
    doc.commitTransaction();
    ASSERT_EQ(doc.objects().size(), before + 9 + 14);

    doc.undo();
    EXPECT_EQ(doc.objects().size(), before);
    EXPECT_EQ(findDataTagStyle(&doc, QStringLiteral("Channel")), nullptr);

    doc.redo();
    EXPECT_EQ(doc.objects().size(), before + 9 + 14);
    Asset *address = findDataTagStyle(&doc, QStringLiteral("DMX Address"));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->dataTagStyleFormatAttribute().get(), 1);
    EXPECT_EQ(address->tagLeader().objectEnd.get(), 0);
    const std::vector<DocumentObject *> children = address->childObjectsAttribute().targets();
    ASSERT_EQ(children.size(), 2u);
    ASSERT_NE(children.back(), nullptr);
    EXPECT_EQ(qobject_cast<SceneObject *>(children.back())->parentAssetLink().target(), address);
    EXPECT_EQ(qobject_cast<TextObject *>(children.back())->richTextAttribute().get(),
              dataTagRichText(QStringLiteral("{object.universe}.{object.address}"), 30, false, false));
}

TEST(DataTagStylesTest, RichTextTemplate)
{
    EXPECT_EQ(dataTagRichText(QStringLiteral("a<b & c"), 42, true, false),
              QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:11.906pt;color:#000000;"
                             "font-weight:bold;\">a&lt;b &amp; c</span></p>"));
    EXPECT_EQ(dataTagRichText(QStringLiteral("T{object.gobo}"), 24, false, true),
              QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:6.803pt;color:#000000;"
                             "font-style:italic;\">T{object.gobo}</span></p>"));
    EXPECT_EQ(dataTagRichText(QStringLiteral("%1 %2"), 30, true, true),
              QStringLiteral("<p style=\"margin:0;\"><span style=\"font-size:8.504pt;color:#000000;"
                             "font-weight:bold;font-style:italic;\">%1 %2</span></p>"));
}

} // namespace
} // namespace Vorn
