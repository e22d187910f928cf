// Invariants checked here:
// - A text box's corners, handles and edges run TL, TR, BR, BL in local coordinates, and
//   its scene bounds and key point follow rotation, scale and mirroring of the placement.
// - A box with a width or height that is 0, negative or NaN is open and offers no outline,
//   handles or edges, and its bounds stay a finite point-sized rectangle; "IsClosed" is
//   never consulted.
// - Corner and side drags write the unnormalised box, refuse indices outside 0..3 without
//   recording anything; recentring moves the origin to the box's top-left corner while the
//   drawing stays where it is.
// - Vertical anchoring places top, middle and bottom content for fixed and natural boxes.
// - Run and paragraph records survive a JSON round trip; malformed JSON gives no records
//   or zero values and never throws.
// - Text objects and data tags rebuild from their attribute map through the factory, and
//   an edit of the box undoes and redoes as one step.
// - The text size scale is 254/72 for paperwork text and 254 for model text.

#include "scene/data/Asset.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/DocumentTransaction.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

namespace Vorn {
namespace {

constexpr double kTextNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTextTol = 1e-9;

void expectPointNear(QPointF actual, QPointF expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), kTextTol) << what;
    EXPECT_NEAR(actual.y(), expected.y(), kTextTol) << what;
}

template <typename T>
T *addText(Document &doc)
{
    auto owned = std::make_unique<T>();
    T *raw = owned.get();
    doc.addObject(std::move(owned));
    return raw;
}

void setBox(TextObject &text, double x, double y, double w, double h)
{
    text.topLeftAttribute().set(x, y, 0.0);
    text.widthAttribute().set(w);
    text.heightAttribute().set(h);
}

// ---- Geometry under placement

struct PlacedBoxCase
{
    const char *name;
    QPointF location;
    double rotationZ;
    QPointF scale;
    QPointF topLeft;
    double width;
    double height;
    QPointF sceneCorners[4]; // TL, TR, BR, BL mapped to the scene by hand
    QRectF bounds;
};

const double kTextCos30 = std::sqrt(3.0) / 2.0;

const PlacedBoxCase kPlacedBoxCases[] = {
    {"identity", {0, 0}, 0.0, {1, 1}, {10, 20}, 100, 50,
     {{10, 20}, {110, 20}, {110, 70}, {10, 70}}, QRectF(QPointF(10, 20), QPointF(110, 70))},
    {"moved and quarter turn", {1000, 500}, std::numbers::pi / 2, {1, 1}, {10, 20}, 100, 50,
     {{980, 510}, {980, 610}, {930, 610}, {930, 510}}, QRectF(QPointF(930, 510), QPointF(980, 610))},
    {"scaled unevenly", {5, 5}, 0.0, {2, 3}, {10, 20}, 100, 50,
     {{25, 65}, {225, 65}, {225, 215}, {25, 215}}, QRectF(QPointF(25, 65), QPointF(225, 215))},
    {"mirrored in x", {0, 0}, 0.0, {-1, 1}, {10, 20}, 100, 50,
     {{-10, 20}, {-110, 20}, {-110, 70}, {-10, 70}}, QRectF(QPointF(-110, 20), QPointF(-10, 70))},
    {"mirrored and quarter turn", {0, 0}, std::numbers::pi / 2, {-1, 1}, {10, 20}, 100, 50,
     {{-20, -10}, {-20, -110}, {-70, -110}, {-70, -10}}, QRectF(QPointF(-70, -110), QPointF(-20, -10))},
    {"thirty degrees", {0, 0}, std::numbers::pi / 6, {1, 1}, {0, 0}, 100, 50,
     {{0, 0}, {100 * kTextCos30, 50}, {100 * kTextCos30 - 25, 50 + 50 * kTextCos30}, {-25, 50 * kTextCos30}},
     QRectF(QPointF(-25, 0), QPointF(100 * kTextCos30, 50 + 50 * kTextCos30))},
};

class TextObjectPlacedBoxTest : public ::testing::TestWithParam<PlacedBoxCase>
{
};

TEST_P(TextObjectPlacedBoxTest, CornersHandlesEdgesBoundsAndKeyPointFollowThePlacement)
{
    const PlacedBoxCase &c = GetParam();
    TextObject text;
    text.locationAttribute().set(c.location.x(), c.location.y(), 0.0);
    text.rotationAttribute().set(0.0, 0.0, c.rotationZ);
    text.scaleAttribute().set(c.scale.x(), c.scale.y(), 1.0);
    setBox(text, c.topLeft.x(), c.topLeft.y(), c.width, c.height);

    const QList<QPointF> outline = text.outlinePoints(48);
    const QList<EditHandle> handles = text.editHandles();
    const QList<QLineF> edges = text.edgeSegments();
    ASSERT_EQ(outline.size(), 4);
    ASSERT_EQ(handles.size(), 4);
    ASSERT_EQ(edges.size(), 4);
    EXPECT_TRUE(text.isClosed());
    for (int i = 0; i < 4; ++i) {
        expectPointNear(text.mapToScene(outline.at(i)), c.sceneCorners[i], "outline corner");
        EXPECT_EQ(handles.at(i).index, i);
        EXPECT_EQ(handles.at(i).position, outline.at(i));
        EXPECT_FALSE(handles.at(i).removable);
        EXPECT_EQ(edges.at(i).p1(), outline.at(i));
        EXPECT_EQ(edges.at(i).p2(), outline.at((i + 1) % 4));
    }
    const QRectF bounds = text.boundingRect();
    expectPointNear(bounds.topLeft(), c.bounds.topLeft(), "bounds top-left");
    expectPointNear(bounds.bottomRight(), c.bounds.bottomRight(), "bounds bottom-right");
    ASSERT_EQ(text.keyPoints().size(), 1);
    expectPointNear(text.keyPoints().at(0), c.location, "key point at the origin");
}

INSTANTIATE_TEST_SUITE_P(TextObjectBoxes, TextObjectPlacedBoxTest, ::testing::ValuesIn(kPlacedBoxCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ---- Closedness and degenerate boxes

struct BoxSizeCase
{
    double width;
    double height;
    bool closed;
};

TEST(TextObjectTest, ClosedExactlyForPositiveWidthAndHeightWhateverIsClosedHolds)
{
    const BoxSizeCase cases[] = {
        {10, 5, true},   {0, 0, false},      {100, 0, false},    {0, 50, false},
        {-20, 50, false}, {100, -10, false}, {kTextNaN, 50, false}, {100, kTextNaN, false},
    };
    for (const BoxSizeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " height " << c.height);
        for (bool stored : {false, true}) {
            TextObject text;
            text.locationAttribute().set(5.0, 7.0, 0.0);
            text.strokeFill().isClosed.set(stored);
            setBox(text, 0, 0, c.width, c.height);
            EXPECT_EQ(text.isClosed(), c.closed);
            EXPECT_EQ(text.outlinePoints(48).size(), c.closed ? 4 : 0);
            EXPECT_EQ(text.editHandles().size(), c.closed ? 4 : 0);
            EXPECT_EQ(text.edgeSegments().size(), c.closed ? 4 : 0);

            // An open box still has finite, point-sized extent at its corner.
            const QRectF bounds = text.boundingRect();
            EXPECT_TRUE(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
            expectPointNear(bounds.topLeft(), QPointF(5, 7), "bounds corner");
            if (!c.closed) {
                EXPECT_TRUE(bounds.width() <= 1e-6 || bounds.height() <= 1e-6);
            }
        }
    }
}

TEST(TextObjectTest, NewTextHasNoBoxNoOutlineAndAPointSizedBounds)
{
    TextObject text;
    EXPECT_FALSE(text.isClosed());
    EXPECT_TRUE(text.outlinePoints(48).isEmpty());
    const QRectF bounds = text.boundingRect();
    EXPECT_NEAR(bounds.width(), 1e-9, 1e-15);
    EXPECT_NEAR(bounds.height(), 1e-9, 1e-15);
    EXPECT_EQ(text.label(), QStringLiteral("Text"));
    EXPECT_EQ(text.fontSizeAttribute().get(), 12.0);
    EXPECT_EQ(text.textColorAttribute().get(), -1);
    EXPECT_EQ(text.strokeFill().fillOpacity.get(), 0.0);
    EXPECT_EQ(text.strokeFill().strokeColor.get(), 0);

    // Its own attributes follow the base's, in this order.
    QStringList names;
    for (const Attribute *attribute : text.attributes())
        names.append(attribute->name());
    const int first = names.indexOf(QStringLiteral("ExtrudeHeight")) + 1;
    ASSERT_GT(first, 0);
    EXPECT_EQ(names.mid(first),
              QStringList({"TopLeft", "Width", "Height", "RichText", "FontSize", "FontFamily", "FontBold",
                           "FontItalic", "FontUnderline", "FontStrikethrough", "TextColor", "Alignment",
                           "ListType", "VerticalAnchor", "RunsMetadata", "BlocksMetadata", "IsDynamic",
                           "DynamicTag", "DynamicPrompt", "DynamicDefault", "DynamicFlags"}));
}

TEST(TextObjectTest, InspectorRowsBindAlignmentListAndVerticalAnchor)
{
    DataTag tag; // shares the text's rows
    const QList<EditableAttribute> rows = tag.editableAttributes();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).label, QStringLiteral("Alignment"));
    EXPECT_EQ(rows.at(0).attribute, &tag.alignmentAttribute());
    EXPECT_EQ(rows.at(0).kind, EditableAttribute::HorizontalAlign);
    EXPECT_EQ(rows.at(1).label, QStringLiteral("List"));
    EXPECT_EQ(rows.at(1).attribute, &tag.listTypeAttribute());
    EXPECT_EQ(rows.at(1).kind, EditableAttribute::ListStyle);
    EXPECT_EQ(rows.at(2).label, QStringLiteral("Vertical Align"));
    EXPECT_EQ(rows.at(2).attribute, &tag.verticalAnchorAttribute());
    EXPECT_EQ(rows.at(2).kind, EditableAttribute::VerticalAlign);
}

// ---- Reshaping

struct BoxEditCase
{
    bool edge;       // side drag instead of corner drag
    int index;
    QPointF point;   // the corner's new position, or the side's new start
    QPointF topLeft;
    double width;
    double height;
};

TEST(TextObjectTest, CornerAndSideDragsWriteTheUnnormalisedBoxAndKeepZ)
{
    const QPointF far(9999, -9999); // a side's new end is never used
    const BoxEditCase cases[] = {
        {false, 2, {150, 80}, {0, 0}, 150, 80},
        {false, 0, {120, 60}, {120, 60}, -20, -10},
        {false, 1, {130, -10}, {0, -10}, 130, 60},
        {false, 3, {-5, 70}, {-5, 0}, 105, 70},
        {true, 0, {7, -10}, {0, -10}, 100, 60},
        {true, 1, {130, 3}, {0, 0}, 130, 50},
        {true, 2, {-4, 80}, {0, 0}, 100, 80},
        {true, 3, {-5, 12}, {-5, 0}, 105, 50},
    };
    for (const BoxEditCase &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edge ? "side " : "corner ") << c.index);
        TextObject text;
        text.topLeftAttribute().set(0.0, 0.0, 3.0);
        text.widthAttribute().set(100.0);
        text.heightAttribute().set(50.0);
        const bool moved = c.edge ? text.moveEdge(c.index, c.point, far) : text.moveHandle(c.index, c.point);
        EXPECT_TRUE(moved);
        EXPECT_EQ(text.topLeftAttribute().get(), glm::dvec3(c.topLeft.x(), c.topLeft.y(), 3.0));
        EXPECT_EQ(text.widthAttribute().get(), c.width);
        EXPECT_EQ(text.heightAttribute().get(), c.height);
    }
}

TEST(TextObjectTest, RefusedIndicesRecordNothing)
{
    Document doc;
    auto *text = addText<TextObject>(doc);
    setBox(*text, 0, 0, 100, 50);
    doc.openTransaction(QStringLiteral("Edit Vertex"));
    for (int index : {-1, 4, 100}) {
        EXPECT_FALSE(text->moveHandle(index, QPointF(1, 1)));
        EXPECT_FALSE(text->moveEdge(index, QPointF(1, 1), QPointF(2, 2)));
    }
    EXPECT_FALSE(text->insertVertex(0, QPointF(1, 1)));
    EXPECT_FALSE(text->removeVertex(0));
    EXPECT_TRUE(doc.openTransactionRecord()->snapshots().isEmpty());
    doc.commitTransaction();
    EXPECT_FALSE(doc.canUndo());
}

TEST(TextObjectTest, RecenterPutsTheOriginOnTheBoxCornerAndKeepsTheDrawingInPlace)
{
    // A box dragged inside out: (10, 20) sized -30 x 40 spans x -20..10, y 20..60.
    TextObject flipped;
    flipped.locationAttribute().set(100.0, 100.0, 0.0);
    flipped.topLeftAttribute().set(10.0, 20.0, 2.0);
    flipped.widthAttribute().set(-30.0);
    flipped.heightAttribute().set(40.0);
    flipped.recenterOrigin();
    EXPECT_EQ(flipped.locationAttribute().get(), glm::dvec3(80, 120, 0));
    EXPECT_EQ(flipped.topLeftAttribute().get(), glm::dvec3(0, 0, 2));
    EXPECT_EQ(flipped.widthAttribute().get(), 30.0);
    EXPECT_EQ(flipped.heightAttribute().get(), 40.0);

    // Turned and scaled: the origin moves by the mapped offset, the bounds stay.
    TextObject turned;
    turned.locationAttribute().set(100.0, 100.0, 0.0);
    turned.rotationAttribute().set(0.0, 0.0, std::numbers::pi / 2);
    turned.scaleAttribute().set(2.0, 2.0, 1.0);
    setBox(turned, -20, 20, 30, 40);
    const QRectF before = turned.boundingRect();
    turned.recenterOrigin();
    EXPECT_NEAR(turned.locationAttribute().get().x, 60.0, kTextTol);
    EXPECT_NEAR(turned.locationAttribute().get().y, 60.0, kTextTol);
    EXPECT_EQ(turned.topLeftAttribute().get(), glm::dvec3(0, 0, 0));
    const QRectF after = turned.boundingRect();
    expectPointNear(after.topLeft(), before.topLeft(), "bounds top-left");
    expectPointNear(after.bottomRight(), before.bottomRight(), "bounds bottom-right");
}

// ---- Vertical anchoring

TEST(TextObjectTest, AnchorOffsetsForFixedAndNaturalBoxes)
{
    struct Case
    {
        int anchor;
        double height;
        double frame;
        double content;
    };
    const Case cases[] = {
        {0, 100, 0, 0},   {1, 100, 0, 30},  {2, 100, 0, 60}, {7, 100, 0, 60}, {-3, 100, 0, 0},
        {0, 0, 0, 0},     {1, 0, -20, 0},   {2, 0, -40, 0},  {2, -5, -40, 0}, {1, kTextNaN, -20, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " height " << c.height);
        TextObject text;
        text.verticalAnchorAttribute().set(c.anchor);
        text.heightAttribute().set(c.height);
        const TextObject::AnchorOffset offset = text.anchorOffset(40.0);
        EXPECT_EQ(offset.frame, c.frame);
        EXPECT_EQ(offset.content, c.content);
    }
}

// ---- Run and paragraph records

TEST(TextObjectTest, RunAndParagraphRecordsRoundTripThroughTheirAttributes)
{
    const QList<TextRunRecord> runs = {
        {0, 5, 300, 0, false},
        {5, 3, 0, -20, true},
        {8, 0, 80, 10, false},
    };
    TextBlockRecord centred;
    centred.index = 0;
    centred.alignment = QStringLiteral("c");
    centred.textIndent = -12.5;
    centred.tabStops = {10.0, 25.5};
    TextBlockRecord odd;
    odd.index = 2;
    odd.alignment = QStringLiteral("x"); // unknown codes are kept, not lost
    odd.leftMargin = 0.0;                // present at zero differs from absent
    odd.rightMargin = 4.25;
    const QList<TextBlockRecord> blocks = {centred, odd};

    TextObject text;
    text.setRuns(runs);
    text.setBlocks(blocks);
    EXPECT_EQ(text.runs(), runs);
    EXPECT_EQ(text.blocks(), blocks);

    // The stored text alone carries them: a second object reading it agrees.
    TextObject copy;
    copy.setValues(text.values());
    EXPECT_EQ(copy.runs(), runs);
    EXPECT_EQ(copy.blocks(), blocks);

    text.setRuns({});
    text.setBlocks({});
    EXPECT_TRUE(text.runsMetadataAttribute().get().isEmpty());
    EXPECT_TRUE(text.blocksMetadataAttribute().get().isEmpty());
}

TEST(TextObjectTest, RecordsReadWhatTheLayoutApplies)
{
    const QList<TextRunRecord> runs = textRunsFromJson(QStringLiteral(
        R"([{"start":0,"length":5,"stretch":300},{"start":0,"length":0,"stretch":120,"fixedPitch":true},)"
        R"({"start":1,"length":2,"stretch":20},{"start":1,"length":2}])"));
    ASSERT_EQ(runs.size(), 4);
    EXPECT_TRUE(runs.at(0).isEffective());
    EXPECT_EQ(runs.at(0).appliedStretch(), 200);
    EXPECT_FALSE(runs.at(1).isEffective()); // length 0 is ignored whatever it sets
    EXPECT_EQ(runs.at(2).appliedStretch(), 50);
    EXPECT_FALSE(runs.at(3).isEffective()); // sets nothing

    const QList<TextBlockRecord> blocks = textBlocksFromJson(
        QStringLiteral(R"([{"index":9,"alignment":"r"},{"index":1,"alignment":"center","leftMargin":10}])"));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_FALSE(blocks.at(0).appliesTo(3));
    EXPECT_EQ(blocks.at(0).alignmentValue(), 2);
    EXPECT_TRUE(blocks.at(1).appliesTo(3));
    EXPECT_EQ(blocks.at(1).alignmentValue(), -1);
    EXPECT_EQ(blocks.at(1).leftMargin, 10.0);
    EXPECT_FALSE(blocks.at(1).textIndent.has_value());
    EXPECT_FALSE(blocks.at(1).rightMargin.has_value());
    EXPECT_TRUE(blocks.at(1).tabStops.isEmpty());
}

TEST(TextObjectTest, MalformedRecordsContributeNothing)
{
    for (const char *json : {"", "   ", "not json", "[{\"start\":1", "{\"start\":0,\"length\":3}", "42",
                             "[1, \"a\", null, [2]]"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(textRunsFromJson(QString::fromUtf8(json)).isEmpty());
        EXPECT_TRUE(textBlocksFromJson(QString::fromUtf8(json)).isEmpty());
    }

    // Mistyped values read as 0, false or empty; a fraction is not an integer.
    const QList<TextRunRecord> runs = textRunsFromJson(
        QStringLiteral(R"([{"start":"3","length":2.5,"stretch":true,"tracking":null,"fixedPitch":1}])"));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.at(0), TextRunRecord());

    const QList<TextBlockRecord> blocks = textBlocksFromJson(QStringLiteral(
        R"([{"index":"2","alignment":5,"leftMargin":"x","tabStops":[10,"a",20]},{"index":1,"tabStops":5}])"));
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks.at(0).index, 0);
    EXPECT_TRUE(blocks.at(0).alignment.isEmpty());
    EXPECT_EQ(blocks.at(0).leftMargin, 0.0);
    EXPECT_EQ(blocks.at(0).tabStops, QList<double>({10.0, 20.0}));
    EXPECT_TRUE(blocks.at(1).tabStops.isEmpty());

    TextObject text;
    text.runsMetadataAttribute().set(QStringLiteral("{broken"));
    text.blocksMetadataAttribute().set(QStringLiteral("[true]"));
    EXPECT_TRUE(text.runs().isEmpty());
    EXPECT_TRUE(text.blocks().isEmpty());
}

// ---- Attribute map, factory, undo

class TextObjectDocumentTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerDocumentObjectTypes(); }

    static void fill(TextObject &text)
    {
        text.locationAttribute().set(12.0, -4.0, 1.0);
        text.rotationAttribute().set(0.0, 0.0, 0.5);
        text.labelAttribute().set(QStringLiteral("Title"));
        text.topLeftAttribute().set(-3.0, 4.0, 0.5);
        text.widthAttribute().set(250.0);
        text.heightAttribute().set(-8.0);
        text.richTextAttribute().set(QStringLiteral("<p>Stage <b>left</b></p>"));
        text.fontSizeAttribute().set(9.5);
        text.fontFamilyAttribute().set(QStringLiteral("Serif"));
        text.fontBoldAttribute().set(true);
        text.fontItalicAttribute().set(true);
        text.fontUnderlineAttribute().set(true);
        text.fontStrikethroughAttribute().set(true);
        text.textColorAttribute().set(qint32(0xff112233u));
        text.alignmentAttribute().set(3);
        text.listTypeAttribute().set(2);
        text.verticalAnchorAttribute().set(1);
        text.setRuns({{0, 4, 90, 5, true}});
        TextBlockRecord block;
        block.index = 0;
        block.alignment = QStringLiteral("j");
        block.tabStops = {12.0};
        text.setBlocks({block});
        text.isDynamicAttribute().set(true);
        text.dynamicTagAttribute().set(QStringLiteral("TITLE"));
        text.dynamicPromptAttribute().set(QStringLiteral("Sheet title?"));
        text.dynamicDefaultAttribute().set(QStringLiteral("Untitled"));
        text.dynamicFlagsAttribute().set(6);
    }
};

TEST_F(TextObjectDocumentTest, TextAndDataTagRebuildFromTheirAttributeMapByTypeName)
{
    for (const QString &typeName : {QStringLiteral("TextObject"), QStringLiteral("DataTag")}) {
        SCOPED_TRACE(typeName.toStdString());
        std::unique_ptr<DocumentObject> original(DocumentObjectFactory::create(typeName));
        auto *text = qobject_cast<TextObject *>(original.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->typeName(), typeName);
        fill(*text);
        const QVariantMap map = text->values();

        std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(text->typeName()));
        ASSERT_NE(rebuilt, nullptr);
        rebuilt->setValues(map);
        EXPECT_EQ(rebuilt->typeName(), typeName);
        EXPECT_EQ(rebuilt->values(), map);
        auto *copy = qobject_cast<TextObject *>(rebuilt.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->runs(), text->runs());
        EXPECT_EQ(copy->blocks(), text->blocks());
        EXPECT_EQ(copy->boundingRect(), text->boundingRect());
    }
}

TEST_F(TextObjectDocumentTest, BoxEditUndoesAndRedoesAsOneStep)
{
    Document doc;
    auto *tag = addText<DataTag>(doc);
    setBox(*tag, 0, 0, 100, 50);
    const QVariantMap before = tag->values();

    doc.openTransaction(QStringLiteral("Edit Vertex"));
    ASSERT_TRUE(tag->moveHandle(0, QPointF(120, 60)));
    tag->setRuns({{0, 3, 150, 0, false}});
    doc.commitTransaction();
    const QVariantMap after = tag->values();
    EXPECT_FALSE(tag->isClosed());

    doc.undo();
    // ModifiedAt keeps the time of the undone edit by design; the edit may
    // fall in a later millisecond than the box was set up in.
    const auto withoutModifiedAt = [](QVariantMap values) {
        values.remove(QStringLiteral("ModifiedAt"));
        return values;
    };
    EXPECT_EQ(withoutModifiedAt(tag->values()), withoutModifiedAt(before));
    EXPECT_TRUE(tag->isClosed());
    EXPECT_TRUE(tag->runs().isEmpty());
    doc.redo();
    EXPECT_EQ(tag->values(), after);
    EXPECT_EQ(tag->widthAttribute().get(), -20.0);
    EXPECT_EQ(tag->runs().size(), 1);
    EXPECT_FALSE(doc.canRedo());
}

// ---- Text size scale

TEST_F(TextObjectDocumentTest, TextSizeScaleTellsPaperworkFromModelText)
{
    constexpr double paper = 254.0 / 72.0;
    constexpr double model = 254.0;
    EXPECT_EQ(textSizeScale(nullptr), model);

    Document doc;
    auto *text = addText<TextObject>(doc);
    EXPECT_EQ(textSizeScale(text), model);

    auto *part = addText<Asset>(doc);
    part->isTitleBlockPartAttribute().set(true);
    text->parentAssetLink().set(part);
    EXPECT_EQ(textSizeScale(text), paper);
    text->parentAssetLink().clear();

    // The asset of an enclosing group counts as well.
    auto *style = addText<Asset>(doc);
    style->isDataTagStyleAttribute().set(true);
    auto *inner = addText<SceneGroup>(doc);
    auto *outer = addText<SceneGroup>(doc);
    text->parentGroupLink().set(inner);
    inner->parentGroupLink().set(outer);
    outer->parentAssetLink().set(style);
    EXPECT_EQ(textSizeScale(text), paper);
    outer->parentAssetLink().clear();
    EXPECT_EQ(textSizeScale(text), model);

    auto *tagInstance = addText<DataTagInstance>(doc);
    outer->parentGroupLink().set(tagInstance);
    EXPECT_EQ(textSizeScale(text), paper);
    outer->parentGroupLink().clear();

    // On a sheet; a scene description without a paper setup is model space.
    auto *sheet = addText<GeneralSceneDescription>(doc);
    auto *loose = addText<TextObject>(doc);
    sheet->addChild(loose);
    EXPECT_EQ(textSizeScale(loose), model);
    sheet->paperSetupAttribute().set(addText<PaperProperties>(doc));
    EXPECT_EQ(textSizeScale(loose), paper);
}

TEST_F(TextObjectDocumentTest, TextSizeScaleWalksAtMostSixtyFourObjectsAndSurvivesCycles)
{
    Document doc;
    auto *style = addText<Asset>(doc);
    style->isDataTagStyleAttribute().set(true);
    auto *text = addText<TextObject>(doc);
    std::vector<SceneGroup *> chain;
    SceneObject *below = text;
    for (int i = 0; i < 65; ++i) {
        chain.push_back(addText<SceneGroup>(doc));
        below->parentGroupLink().set(chain.back());
        below = chain.back();
    }
    chain.at(62)->parentAssetLink().set(style); // the 64th object from the text
    EXPECT_EQ(textSizeScale(text), 254.0 / 72.0);
    chain.at(62)->parentAssetLink().clear();
    chain.at(63)->parentAssetLink().set(style); // the 65th: beyond the walk
    EXPECT_EQ(textSizeScale(text), 254.0);

    auto *a = addText<SceneGroup>(doc);
    auto *b = addText<SceneGroup>(doc);
    a->parentGroupLink().set(b);
    b->parentGroupLink().set(a);
    EXPECT_EQ(textSizeScale(a), 254.0);
}

} // namespace
} // namespace Vorn
