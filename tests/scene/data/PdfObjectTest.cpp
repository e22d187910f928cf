// Invariants checked here:
// - A page's box and key points are its four corners, centred on the origin,
//   taken through the placement: exact when turned, scaled or mirrored, a point
//   for a new page. It has no outline, handles or edges and refuses every edit.
// - Caption, defaults and attribute order. "SourceFile" names the page's own
//   attribute everywhere: lookup, the attribute map, the factory round trip, undo
//   and redo, and the re-creation of a removed page by undo.
// - The page round-trips through its attribute map and the factory, and a resize
//   undoes and redoes.

#include "scene/data/EditableAttribute.h"
#include "scene/data/PdfObject.h"

#include "PrimitiveChecks.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Vorn {
namespace {

using namespace Testing;

const QString kPdfType = QStringLiteral("PdfObject");

QVariantMap pageOf(double width, double height)
{
    return {{QStringLiteral("Width"), width}, {QStringLiteral("Height"), height}};
}

TEST(PdfObjectTest, BoxAndKeyPointsAreTheCornersThroughThePlacement)
{
    struct Case
    {
        const char *name;
        QVariantMap fill;
        const char *box;
        const char *keys;
    };
    const QVariantMap a4 = pageOf(2100, 2970);
    const Case cases[] = {
        {"new page", {}, "[0 0 0 0]", "(0, 0) (0, 0) (0, 0) (0, 0)"},
        {"new page placed", withPlacement({}, 30, 40, 1.0, 2, 2), "[30 40 0 0]", "(30, 40) (30, 40) (30, 40) (30, 40)"},
        {"A4 upright", a4, "[-1050 -1485 2100 2970]", "(-1050, -1485) (1050, -1485) (1050, 1485) (-1050, 1485)"},
        {"A4 turned a quarter", withPlacement(a4, 0, 0, std::numbers::pi / 2), "[-1485 -1050 2970 2100]",
         "(1485, -1050) (1485, 1050) (-1485, 1050) (-1485, -1050)"},
        {"A4 mirrored and stretched", withPlacement(a4, 100, 200, 0, -0.5, 2), "[-425 -2770 1050 5940]",
         "(625, -2770) (-425, -2770) (-425, 3170) (625, 3170)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SceneObject2D> page = makePrimitive(kPdfType, c.fill);
        EXPECT_EQ(primText(roundedText(page->boundingRect())), c.box);
        EXPECT_EQ(primText(roundedText(page->keyPoints())), c.keys);
        EXPECT_TRUE(page->outlinePoints(48).isEmpty());
        EXPECT_TRUE(page->editHandles().isEmpty());
        EXPECT_TRUE(page->edgeSegments().isEmpty());
    }
}

TEST(PdfObjectTest, RefusesEveryVertexEdit)
{
    const QVariantMap page = withPlacement(pageOf(2100, 2970), 5, 5, 0.3);
    const PrimitiveEditCase cases[] = {
        {"handle", page, [](SceneObject2D &o) { return o.moveHandle(0, {1, 1}); }, false, {}},
        {"edge", page, [](SceneObject2D &o) { return o.moveEdge(0, {1, 1}, {2, 2}); }, false, {}},
        {"insert", page, [](SceneObject2D &o) { return o.insertVertex(0, {1, 1}); }, false, {}},
        {"remove", page, [](SceneObject2D &o) { return o.removeVertex(0); }, false, {}},
        {"re-centre", page, [](SceneObject2D &o) { o.recenterOrigin(); return false; }, false, {}},
    };
    for (const PrimitiveEditCase &c : cases)
        runPrimitiveEditCase(kPdfType, c);
}

TEST(PdfObjectTest, CaptionDefaultsAndAttributeOrder)
{
    std::unique_ptr<SceneObject2D> page = makePrimitive(kPdfType);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->metaObject()->className(), "Vorn::PdfObject");
    EXPECT_EQ(primText(page->label()), "PDF Page");
    EXPECT_FALSE(page->isClosed());
    const QStringList own = ownAttributeNames(*page);
    EXPECT_EQ(primText(own.join(QLatin1Char(' '))), "Width Height PageNumber SourceFile SourceAssetId");
    QStringList defaults;
    for (const QString &name : own)
        defaults.append(roundedValue(page->attribute(name)->value()));
    EXPECT_EQ(primText(defaults.join(QLatin1Char(' '))), "0 0 i0 \"\" \"\"");
    EXPECT_TRUE(page->editableAttributes().isEmpty());
}

TEST(PdfObjectTest, SourceFileNamesThePagesOwnAttribute)
{
    registerDocumentObjectTypes();
    Document doc;
    auto *page = static_cast<PdfObject *>(doc.addObject(makePrimitive(kPdfType, pageOf(2100, 2970))));
    SceneObject *asScene = page;
    EXPECT_EQ(page->attribute(QStringLiteral("SourceFile")), &page->sourceFileAttribute());
    EXPECT_NE(&page->sourceFileAttribute(), &asScene->sourceFileAttribute());

    const QString path = QStringLiteral("/plans/rig.pdf");
    doc.openTransaction(QStringLiteral("Import PDF"));
    static_cast<AttributeString *>(page->attribute(QStringLiteral("SourceFile")))->set(path);
    doc.commitTransaction();
    EXPECT_EQ(primText(page->values().value(QStringLiteral("SourceFile")).toString()), primText(path));
    doc.undo();
    EXPECT_TRUE(page->sourceFileAttribute().get().isEmpty());
    doc.redo();
    EXPECT_EQ(primText(page->sourceFileAttribute().get()), primText(path));

    // A page rebuilt from its map, as loading and undoing a removal do, keeps the path.
    std::unique_ptr<DocumentObject> rebuilt(DocumentObjectFactory::create(kPdfType));
    rebuilt->setValues(page->values());
    EXPECT_EQ(primText(static_cast<PdfObject *>(rebuilt.get())->sourceFileAttribute().get()), primText(path));

    const UniqueId id = page->id();
    doc.openTransaction(QStringLiteral("Delete"));
    doc.removeObject(id);
    doc.commitTransaction();
    doc.undo();
    auto *restored = qobject_cast<PdfObject *>(doc.findObject(id));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(primText(restored->sourceFileAttribute().get()), primText(path));
    EXPECT_EQ(primText(roundedText(restored->boundingRect())), "[-1050 -1485 2100 2970]");
}

TEST(PdfObjectTest, RoundTripsThroughItsMapAndTheFactory)
{
    QVariantMap fill = withPlacement(pageOf(2970, 2100), 1000, -500, 0.1, 0.5, 0.5);
    fill.insert({{QStringLiteral("PageNumber"), 3},
                 {QStringLiteral("SourceFile"), QStringLiteral("C:/drawings/set.pdf")},
                 {QStringLiteral("SourceAssetId"), QStringLiteral("{6f1c0f7e-3a43-4b8e-9a9b-2f0c1d2e3f40}")}});
    expectFactoryRoundTrip(kPdfType, fill);
}

TEST(PdfObjectTest, ResizeUndoesAndRedoes)
{
    expectEditUndoesAndRedoes(kPdfType, pageOf(2100, 2970), [](SceneObject2D &o) {
        auto &page = static_cast<PdfObject &>(o);
        page.widthAttribute().set(4200.0);
        page.heightAttribute().set(5940.0);
        page.pageNumberAttribute().set(2);
    });
}

} // namespace
} // namespace Vorn
