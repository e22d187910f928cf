// Invariants checked here:
// - A sheet container (resolved "PaperSetup") takes only 2D objects, groups and
//   actors; the model space takes every scene object except a sheet viewport; an
//   unresolved "PaperSetup" counts as model space. Non-scene objects never go in.
// - addChild/removeChild are recorded, undone and redone; adding a held object
//   records nothing; nothing stops two containers from holding one object.
// - nextSortKey lies above the greatest key held, in plain string order.
// - clearSheetOrganisation strips layer, type and department on sheets only and
//   leaves the modified flag, the undo history, the stamps and the replay flag as
//   they were, while the link index forgets the cleared links.
// - Objects created with a sheet active land on the sheet with a sort key and no
//   organisation links; with the model space active they get the active ones.
// - Paper sizes: table, orientation swap (never for custom), out-of-range values.
// - Room reserved for a made object's attributes leaves its list as it is.

#include "scene/data/Actor.h"
#include "scene/data/AttributeCapacityScope.h"
#include "scene/data/Department.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/DocumentObjectRegistry.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/PaperProperties.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/SortKey.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace Vorn {
namespace {

// The sheet viewport class lives above the document core; only its type name matters here.
class ContainersViewportStandIn : public SceneObject2D
{
public:
    QString typeName() const override { return QStringLiteral("Viewport"); }
};

template <typename T>
T *containersAdd(Document &doc, const QString &label = QString())
{
    auto owned = std::make_unique<T>();
    if (!label.isEmpty())
        owned->labelAttribute().set(label);
    T *raw = owned.get();
    doc.addObject(std::move(owned));
    return raw;
}

QStringList containersAttributeNames(const DocumentObject &object)
{
    QStringList names;
    for (const Attribute *attr : object.attributes())
        names.append(attr->name());
    return names;
}

// A document with a model-space container and one sheet (container + paper).
struct ContainersFixture : ::testing::Test
{
    void SetUp() override
    {
        model = containersAdd<GeneralSceneDescription>(doc, QStringLiteral("Model"));
        paper = containersAdd<PaperProperties>(doc, QStringLiteral("Sheet A"));
        sheet = containersAdd<GeneralSceneDescription>(doc, QStringLiteral("Sheet A"));
        sheet->paperSetupAttribute().set(paper);
        doc.setModified(false);
    }

    Document doc;
    GeneralSceneDescription *model = nullptr;
    PaperProperties *paper = nullptr;
    GeneralSceneDescription *sheet = nullptr;
};

// ---- Data model -----------------------------------------------------------

TEST(ContainersTest, NewObjectsRegisterTheirAttributesInOrder)
{
    GeneralSceneDescription container;
    EXPECT_EQ(containersAttributeNames(container),
              QStringList({"Label", "SortKey", "ModifiedAt", "Objects", "PaperSetup", "PaperTextScale"}));
    EXPECT_EQ(container.paperTextScaleAttribute().get(), 0);
    EXPECT_TRUE(container.isModelSpace());

    PaperProperties sheet;
    EXPECT_EQ(containersAttributeNames(sheet),
              QStringList({"Label", "SortKey", "ModifiedAt", "PaperSize", "Orientation", "Unit", "CustomWidth",
                           "CustomHeight", "MarginLeft", "MarginTop", "MarginRight", "MarginBottom",
                           "TitleBlockLayout"}));
    EXPECT_EQ(sheet.label(), QStringLiteral("Sheet 1"));
    EXPECT_EQ(sheet.paperSizeAttribute().get(), PaperProperties::A3);
    EXPECT_EQ(sheet.unitAttribute().get(), 0);
    EXPECT_EQ(sheet.customWidthAttribute().get(), 297.0);
    EXPECT_EQ(sheet.customHeightAttribute().get(), 210.0);
    for (AttributeFloat *margin : {&sheet.marginLeftAttribute(), &sheet.marginTopAttribute(),
                                   &sheet.marginRightAttribute(), &sheet.marginBottomAttribute()})
        EXPECT_EQ(margin->get(), 10.0) << margin->name().toStdString();
    EXPECT_EQ(sheet.titleBlockLayoutAttribute().target(), nullptr);
    // Defaults are written in no document, so nothing carries a stamp.
    EXPECT_TRUE(sheet.modifiedStamps().isEmpty());
}

// The room a maker reserves (too little, just enough, too much, none) changes
// nothing of the object's list; only the first object made in the scope takes it.
TEST(ContainersTest, ReservedAttributeRoomLeavesTheListAsItIs)
{
    const PaperProperties plain;
    const QStringList names = containersAttributeNames(plain);
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(names.size()), std::size_t(100)}) {
        AttributeCapacityScope scope(count);
        PaperProperties sheet;
        PaperProperties next;
        EXPECT_EQ(containersAttributeNames(sheet), names) << count;
        EXPECT_EQ(sheet.values(), plain.values()) << count;
        for (const QString &name : names)
            EXPECT_NE(sheet.attribute(name), nullptr) << count << name.toStdString();
        if (count >= std::size_t(names.size()))
            EXPECT_EQ(sheet.attributes().capacity(), count);
        EXPECT_EQ(AttributeCapacityScope::take(), std::size_t(0)) << count;
        EXPECT_EQ(containersAttributeNames(next), names) << count;
    }
}

TEST(ContainersTest, FactoryCreatesTheRegisteredClasses)
{
    registerDocumentObjectTypes();
    for (const QString &type : {QStringLiteral("GeneralSceneDescription"), QStringLiteral("PaperProperties"),
                                QStringLiteral("ProjectInfo")}) {
        std::unique_ptr<DocumentObject> created(DocumentObjectFactory::create(type));
        ASSERT_NE(created, nullptr) << type.toStdString();
        EXPECT_EQ(created->typeName(), type);
    }
}

// ---- Paper sizes ----------------------------------------------------------

TEST(ContainersTest, SheetSizeFollowsPaperSizeAndOrientation)
{
    struct Case
    {
        int size;
        int orientation;
        double expectedWidth;
        double expectedHeight;
    };
    const Case cases[] = {
        {PaperProperties::A3, 1, 420.0, 297.0},
        {PaperProperties::A3, 0, 297.0, 420.0},
        {PaperProperties::A3, 2, 297.0, 420.0}, // anything but 1 is portrait
        {PaperProperties::A4, 1, 297.0, 210.0},
        {PaperProperties::A0, 0, 841.0, 1189.0},
        {PaperProperties::Letter, 1, 279.4, 215.9},
        {PaperProperties::Legal, 0, 215.9, 355.6},
        {PaperProperties::Tabloid, 1, 431.8, 279.4},
        {PaperProperties::Custom, 1, 500.0, 300.0}, // custom is never swapped
        {PaperProperties::Custom, 0, 500.0, 300.0},
        {9, 1, 0.0, 0.0},
        {-1, 0, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        PaperProperties sheet;
        sheet.paperSizeAttribute().set(c.size);
        sheet.orientationAttribute().set(c.orientation);
        sheet.customWidthAttribute().set(500.0);
        sheet.customHeightAttribute().set(300.0);
        EXPECT_EQ(sheet.widthMillimetres(), c.expectedWidth) << c.size << "/" << c.orientation;
        EXPECT_EQ(sheet.heightMillimetres(), c.expectedHeight) << c.size << "/" << c.orientation;
    }
}

TEST(ContainersTest, PaperSizeTableWritesOnlyKnownSizes)
{
    struct Case
    {
        int size;
        double expectedWidth;
        double expectedHeight;
    };
    // -7 marks "left untouched".
    const Case cases[] = {
        {0, 210.0, 297.0},   {1, 297.0, 420.0},   {2, 420.0, 594.0}, {3, 594.0, 841.0}, {4, 841.0, 1189.0},
        {5, 215.9, 279.4},   {6, 215.9, 355.6},   {7, 279.4, 431.8}, {8, 0.0, 0.0},     {9, -7.0, -7.0},
        {-1, -7.0, -7.0},
    };
    for (const Case &c : cases) {
        double width = -7.0;
        double height = -7.0;
        PaperProperties::paperSizeMillimetres(c.size, width, height);
        EXPECT_EQ(width, c.expectedWidth) << c.size;
        EXPECT_EQ(height, c.expectedHeight) << c.size;
    }
}

TEST(ContainersTest, PaperSizeNamesEndInCustom)
{
    const QStringList names = {"A4", "A3", "A2", "A1", "A0", "Letter", "Legal", "Tabloid", "Custom"};
    for (unsigned size = 0; size < unsigned(names.size()); ++size)
        EXPECT_EQ(PaperProperties::paperSizeName(size), names.at(size)) << size;
    EXPECT_EQ(PaperProperties::paperSizeName(9u), QStringLiteral("Custom"));
    EXPECT_EQ(PaperProperties::paperSizeName(unsigned(-1)), QStringLiteral("Custom"));
}

// ---- Accepting children ---------------------------------------------------

TEST_F(ContainersFixture, SheetsAndModelSpaceAcceptTheirOwnKinds)
{
    struct Case
    {
        const char *kind;
        std::function<DocumentObject *()> make;
        bool model;
        bool sheet;
    };
    const Case cases[] = {
        {"2D object", [this] { return containersAdd<SceneObject2D>(doc); }, true, true},
        {"group", [this] { return containersAdd<SceneGroup>(doc); }, true, true},
        {"actor", [this] { return containersAdd<Actor>(doc); }, true, true},
        {"sheet viewport", [this] { return containersAdd<ContainersViewportStandIn>(doc); }, false, true},
        {"3D scene object", [this] { return containersAdd<SceneObject>(doc); }, true, false},
        {"design layer", [this] { return containersAdd<DesignLayer>(doc); }, false, false},
        {"paper setup", [this] { return containersAdd<PaperProperties>(doc); }, false, false},
        {"container", [this] { return containersAdd<GeneralSceneDescription>(doc); }, false, false},
        {"null", [] { return nullptr; }, false, false},
    };
    ASSERT_TRUE(model->isModelSpace());
    ASSERT_FALSE(sheet->isModelSpace());
    for (const Case &c : cases) {
        DocumentObject *object = c.make();
        EXPECT_EQ(model->acceptsChild(object), c.model) << c.kind;
        EXPECT_EQ(sheet->acceptsChild(object), c.sheet) << c.kind;
    }
}

TEST_F(ContainersFixture, UnresolvedPaperSetupBehavesAsModelSpace)
{
    auto *pending = containersAdd<GeneralSceneDescription>(doc);
    pending->paperSetupAttribute().setValue(UniqueId::create().toString());
    ASSERT_FALSE(pending->paperSetupAttribute().targetId().isNull());

    EXPECT_TRUE(pending->isModelSpace());
    EXPECT_FALSE(pending->acceptsChild(containersAdd<ContainersViewportStandIn>(doc)));
    EXPECT_TRUE(pending->acceptsChild(containersAdd<SceneObject>(doc)));
}

// ---- Adding and removing --------------------------------------------------

TEST_F(ContainersFixture, AddAndRemoveAreRecordedAndUndone)
{
    auto *line = containersAdd<SceneObject2D>(doc, QStringLiteral("line"));

    doc.openTransaction(QStringLiteral("Add"));
    sheet->addChild(line);
    doc.commitTransaction();
    EXPECT_TRUE(sheet->containsChild(line));
    EXPECT_EQ(doc.containerOf(line), sheet);

    doc.undo();
    EXPECT_FALSE(sheet->containsChild(line));
    EXPECT_EQ(doc.containerOf(line), nullptr);
    doc.redo();
    EXPECT_TRUE(sheet->containsChild(line));
    EXPECT_EQ(doc.containerOf(line), sheet);

    doc.openTransaction(QStringLiteral("Remove"));
    sheet->removeChild(line);
    doc.commitTransaction();
    EXPECT_FALSE(sheet->containsChild(line));
    doc.undo();
    EXPECT_TRUE(sheet->containsChild(line));
    EXPECT_EQ(sheet->objectsAttribute().size(), 1);
}

TEST_F(ContainersFixture, AddingAHeldObjectOrRemovingAnUnheldOneRecordsNothing)
{
    auto *line = containersAdd<SceneObject2D>(doc);
    auto *stranger = containersAdd<SceneObject2D>(doc);
    sheet->addChild(line);
    doc.setModified(false);

    doc.openTransaction(QStringLiteral("Again"));
    sheet->addChild(line);
    sheet->removeChild(stranger);
    sheet->addChild(nullptr);
    sheet->removeChild(nullptr);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();

    EXPECT_EQ(sheet->objectsAttribute().size(), 1);
    EXPECT_FALSE(doc.isModified());
}

TEST_F(ContainersFixture, CallersMayPutOneObjectIntoTwoContainers)
{
    auto *group = containersAdd<SceneGroup>(doc);
    model->addChild(group);
    sheet->addChild(group);
    EXPECT_TRUE(model->containsChild(group));
    EXPECT_TRUE(sheet->containsChild(group));
}

TEST_F(ContainersFixture, HoldingIsByIdEvenWhileUnresolved)
{
    auto *line = containersAdd<SceneObject2D>(doc);
    auto *loaded = containersAdd<GeneralSceneDescription>(doc);
    loaded->objectsAttribute().setValue(QVariantList{line->id().toString()});
    ASSERT_EQ(loaded->objectsAttribute().targetAt(0), nullptr);

    EXPECT_TRUE(loaded->containsChild(line));
    EXPECT_FALSE(loaded->containsChild(nullptr));
    // Held already, so adding does not append a second entry.
    loaded->addChild(line);
    EXPECT_EQ(loaded->objectsAttribute().size(), 1);
}

// ---- Sort keys ------------------------------------------------------------

TEST_F(ContainersFixture, NextSortKeyOfAnEmptyContainerFollowsTheEmptyKey)
{
    EXPECT_EQ(sheet->nextSortKey(), sortKeyAfter(QString()));
}

TEST_F(ContainersFixture, NextSortKeyFollowsTheGreatestKeyInStringOrder)
{
    struct Case
    {
        QStringList keys;
        QString greatest;
    };
    const Case cases[] = {
        {{"a3", "b", "a10"}, "b"},
        {{"a10", "a3"}, "a3"}, // plain string order: "a3" > "a10"
        {{"", "a2", ""}, "a2"},
        {{"A9", "a1"}, "a1"}, // case-sensitive: lower case sorts above upper
    };
    for (const Case &c : cases) {
        auto *container = containersAdd<GeneralSceneDescription>(doc);
        container->paperSetupAttribute().set(containersAdd<PaperProperties>(doc));
        for (const QString &key : c.keys) {
            auto *held = containersAdd<SceneObject2D>(doc);
            held->sortKeyAttribute().set(key);
            container->addChild(held);
        }
        EXPECT_EQ(container->nextSortKey(), sortKeyAfter(c.greatest)) << c.keys.join(',').toStdString();
    }
}

TEST_F(ContainersFixture, NextSortKeySkipsUnresolvedEntries)
{
    auto *held = containersAdd<SceneObject2D>(doc);
    held->sortKeyAttribute().set(QStringLiteral("a5"));
    auto *loaded = containersAdd<GeneralSceneDescription>(doc);
    loaded->objectsAttribute().setValue(QVariantList{UniqueId::create().toString(), held->id().toString()});
    loaded->objectsAttribute().resolveTargets(&doc);
    EXPECT_EQ(loaded->nextSortKey(), sortKeyAfter(QStringLiteral("a5")));
}

// ---- Organisation on sheets -----------------------------------------------

struct ContainersOrganisedFixture : ContainersFixture
{
    void SetUp() override
    {
        ContainersFixture::SetUp();
        layer = containersAdd<DesignLayer>(doc, QStringLiteral("layer"));
        type = containersAdd<ObjectType>(doc, QStringLiteral("type"));
        department = containersAdd<Department>(doc, QStringLiteral("department"));
        onSheet = containersAdd<SceneObject2D>(doc, QStringLiteral("onSheet"));
        inModel = containersAdd<SceneObject2D>(doc, QStringLiteral("inModel"));
        for (SceneObject *object : {static_cast<SceneObject *>(onSheet), static_cast<SceneObject *>(inModel)}) {
            object->designLayerLink().set(layer);
            object->objectTypeLink().set(type);
            object->departmentLink().set(department);
        }
        sheet->addChild(onSheet);
        model->addChild(inModel);

        doc.openTransaction(QStringLiteral("Earlier edit"));
        inModel->labelAttribute().set(QStringLiteral("inModel2"));
        doc.commitTransaction();
        doc.setModified(false);
    }

    DesignLayer *layer = nullptr;
    ObjectType *type = nullptr;
    Department *department = nullptr;
    SceneObject2D *onSheet = nullptr;
    SceneObject2D *inModel = nullptr;
};

TEST_F(ContainersOrganisedFixture, ClearSheetOrganisationStripsSheetObjectsSilently)
{
    const QStringList undoBefore = doc.undoTexts();
    const QVariantMap stampsBefore = onSheet->modifiedStamps();
    const double modifiedAtBefore = onSheet->modifiedAtAttribute().get();
    int sheetChanges = 0;
    QObject::connect(onSheet, &DocumentObject::objectChanged, [&sheetChanges] { ++sheetChanges; });
    int modifiedSignals = 0;
    QObject::connect(&doc, &Document::documentModified, [&modifiedSignals] { ++modifiedSignals; });

    GeneralSceneDescription::clearSheetOrganisation(&doc);

    EXPECT_EQ(onSheet->designLayerLink().target(), nullptr);
    EXPECT_EQ(onSheet->objectTypeLink().target(), nullptr);
    EXPECT_EQ(onSheet->departmentLink().target(), nullptr);
    EXPECT_EQ(inModel->designLayerLink().target(), layer);
    EXPECT_EQ(inModel->objectTypeLink().target(), type);
    EXPECT_EQ(inModel->departmentLink().target(), department);

    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(modifiedSignals, 0);
    EXPECT_EQ(doc.undoTexts(), undoBefore);
    EXPECT_FALSE(doc.canRedo());
    EXPECT_EQ(sheetChanges, 0);
    EXPECT_EQ(onSheet->modifiedStamps(), stampsBefore);
    EXPECT_EQ(onSheet->modifiedAtAttribute().get(), modifiedAtBefore);
    EXPECT_FALSE(doc.replaying);

    // The link index forgets the cleared pairs but keeps the model-space ones.
    for (DocumentObject *target : {static_cast<DocumentObject *>(layer), static_cast<DocumentObject *>(type),
                                   static_cast<DocumentObject *>(department)}) {
        const QList<UniqueId> referrers = doc.linkIndex().referrersOf(target->id());
        EXPECT_FALSE(referrers.contains(onSheet->id())) << target->label().toStdString();
        EXPECT_TRUE(referrers.contains(inModel->id())) << target->label().toStdString();
    }
}

TEST_F(ContainersOrganisedFixture, ClearSheetOrganisationKeepsTheCallersReplayFlag)
{
    doc.replaying = true;
    GeneralSceneDescription::clearSheetOrganisation(&doc);
    EXPECT_TRUE(doc.replaying);
    EXPECT_EQ(onSheet->designLayerLink().target(), nullptr);
    doc.replaying = false;

    GeneralSceneDescription::clearSheetOrganisation(nullptr); // no effect, no crash
}

TEST_F(ContainersOrganisedFixture, ClearSheetOrganisationIgnoresOpenTransactions)
{
    doc.openTransaction(QStringLiteral("Open"));
    GeneralSceneDescription::clearSheetOrganisation(&doc);
    EXPECT_TRUE(doc.openTransactionRecord()->isEmpty());
    doc.abortTransaction();
    EXPECT_EQ(onSheet->designLayerLink().target(), nullptr);
}

// ---- New objects and the active container ---------------------------------

TEST_F(ContainersOrganisedFixture, ObjectsCreatedOnASheetGetAKeyAndNoOrganisation)
{
    onSheet->sortKeyAttribute().set(QStringLiteral("a5"));
    doc.setActiveDesignLayer(layer);
    doc.setActiveObjectType(type);
    doc.setActiveDepartment(department);
    doc.setActiveContainer(sheet);

    doc.openTransaction(QStringLiteral("Create"));
    auto *created = doc.createObject<SceneObject2D>();
    doc.commitTransaction();

    EXPECT_TRUE(sheet->containsChild(created));
    EXPECT_EQ(doc.containerOf(created), sheet);
    EXPECT_EQ(created->sortKey(), sortKeyAfter(QStringLiteral("a5")));
    EXPECT_EQ(created->designLayerLink().target(), nullptr);
    EXPECT_EQ(created->objectTypeLink().target(), nullptr);
    EXPECT_EQ(created->departmentLink().target(), nullptr);

    const UniqueId createdId = created->id();
    doc.undo();
    EXPECT_EQ(doc.findObject(createdId), nullptr);
    EXPECT_FALSE(sheet->objectsAttribute().containsId(createdId));
}

TEST_F(ContainersOrganisedFixture, ObjectsCreatedInModelSpaceGetTheActiveOrganisation)
{
    doc.setActiveDesignLayer(layer);
    doc.setActiveObjectType(type);
    doc.setActiveDepartment(department);
    doc.setActiveContainer(model);

    auto *created = doc.createObject<SceneObject2D>();
    EXPECT_EQ(doc.containerOf(created), model);
    EXPECT_EQ(created->designLayerLink().target(), layer);
    EXPECT_EQ(created->objectTypeLink().target(), type);
    EXPECT_EQ(created->departmentLink().target(), department);

    // A viewport is refused by the model space and so lands in no container.
    auto *viewport = doc.createObject<ContainersViewportStandIn>();
    EXPECT_EQ(doc.containerOf(viewport), nullptr);
}

// ---- Finding sheets -------------------------------------------------------

TEST(ContainersFindTest, FindFirstAndAllWalkDocumentOrder)
{
    Document doc;
    EXPECT_EQ(PaperProperties::findFirst(&doc), nullptr);
    EXPECT_TRUE(PaperProperties::findAll(&doc).isEmpty());
    EXPECT_EQ(PaperProperties::findFirst(nullptr), nullptr);
    EXPECT_TRUE(PaperProperties::findAll(nullptr).isEmpty());

    containersAdd<GeneralSceneDescription>(doc);
    auto *first = containersAdd<PaperProperties>(doc);
    containersAdd<SceneObject2D>(doc);
    auto *second = containersAdd<PaperProperties>(doc);
    EXPECT_EQ(PaperProperties::findFirst(&doc), first);
    EXPECT_EQ(PaperProperties::findAll(&doc), (QList<PaperProperties *>{first, second}));
}

} // namespace
} // namespace Vorn
