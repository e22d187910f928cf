// Invariants checked here:
// - UniqueId: 36-character lower-case text without braces; parsing with or without
//   braces gives the same id, anything else the null id; order is byte order within a variant.
// - Typed setters compare first (ordered float equality: NaN always changes, -0.0 equals 0.0;
//   null and empty strings are equal, case matters) and notify only on a real change.
// - setValue never notifies and converts with the platform's QVariant rules.
// - List, vector and placement kinds: equality, variant forms and the tolerant readers.
// - The container keeps registration order, finds the last attribute registered under a
//   name, ignores unknown names and letter-case variants, and reports stamps that are set.
// - clone copies the value only: no name, no owner, stamp 0, and it notifies nobody.

#include "scene/data/AttributeContainer.h"
#include "scene/data/Document.h"
#include "scene/data/ListAttributes.h"
#include "scene/data/UniqueId.h"

#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUuid>

#include <cmath>
#include <limits>

namespace Vorn {
namespace {

using Testing::TestItem;

constexpr double kAttrNaN = std::numeric_limits<double>::quiet_NaN();

// A document holding one TestItem inside an open transaction; counts objectChanged.
struct NotifyProbe
{
    NotifyProbe()
    {
        item = Testing::addTestObject<TestItem>(doc, QStringLiteral("item"));
        QObject::connect(item, &DocumentObject::objectChanged, [this] { ++changes; });
        doc.openTransaction(QStringLiteral("Edit"));
    }
    qsizetype snapshots() const { return doc.openTransactionRecord()->snapshots().size(); }

    Document doc;
    TestItem *item = nullptr;
    int changes = 0;
};

// ---- UniqueId -------------------------------------------------------------

TEST(UniqueIdTest, TextFormIsLowerCaseWithoutBraces)
{
    const UniqueId id = UniqueId::create();
    const QString text = id.toString();
    ASSERT_EQ(text.size(), 36);
    for (int i : {8, 13, 18, 23})
        EXPECT_EQ(text.at(i), QLatin1Char('-')) << i;
    EXPECT_EQ(text, text.toLower());
    EXPECT_FALSE(text.contains(QLatin1Char('{')));
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(UniqueId().toString(), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    EXPECT_TRUE(UniqueId().isNull());
}

TEST(UniqueIdTest, ParsesWithAndWithoutBracesAndRejectsEverythingElse)
{
    const UniqueId id = UniqueId::create();
    EXPECT_EQ(UniqueId::fromString(id.toString()), id);
    EXPECT_EQ(UniqueId::fromString(QLatin1Char('{') + id.toString() + QLatin1Char('}')), id);
    EXPECT_EQ(UniqueId::fromString(id.toString().toUpper()), id);

    const QStringList rejected = {QString(), QStringLiteral(""), QStringLiteral("not an id"), id.toString().left(35),
                                  QStringLiteral("{") + id.toString().left(30) + QStringLiteral("}")};
    for (const QString &text : rejected) {
        const UniqueId parsed = UniqueId::fromString(text);
        EXPECT_TRUE(parsed.isNull()) << qPrintable(text);
    }
}

TEST(UniqueIdTest, LastByteDecidesEqualityAndOrder)
{
    const QUuid base(0x12345678, 0x9abc, 0x4def, 0x80, 1, 2, 3, 4, 5, 6, 7);
    const QUuid next(0x12345678, 0x9abc, 0x4def, 0x80, 1, 2, 3, 4, 5, 6, 8);
    const UniqueId a(base), b(next);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_EQ(a, UniqueId(base));
    EXPECT_EQ(qHash(a), qHash(UniqueId(base)));
    // Same variant: the order is the order of the text forms.
    for (int i = 0; i < 20; ++i) {
        const UniqueId x = UniqueId::create(), y = UniqueId::create();
        EXPECT_EQ(x < y, x.toString() < y.toString());
    }
}

// ---- Scalar kinds ---------------------------------------------------------

TEST(ScalarAttributeTest, NaNAlwaysNotifiesAndNegativeZeroNever)
{
    NotifyProbe p;
    p.item->number.set(kAttrNaN);
    p.item->number.set(kAttrNaN);
    EXPECT_EQ(p.changes, 2);
    EXPECT_EQ(p.snapshots(), 1); // only the first prior value is kept

    p.item->number.set(0.0);
    p.changes = 0;
    p.item->number.set(-0.0);
    EXPECT_EQ(p.changes, 0);
    EXPECT_FALSE(std::signbit(p.item->number.get()));
}

TEST(ScalarAttributeTest, StringsCompareByCodeUnitsAndNullEqualsEmpty)
{
    NotifyProbe p;
    ASSERT_TRUE(p.item->text.get().isNull());
    p.item->text.set(QStringLiteral(""));
    EXPECT_EQ(p.changes, 0);
    EXPECT_EQ(p.snapshots(), 0);
    EXPECT_TRUE(p.item->text.get().isNull());

    p.item->text.set(QStringLiteral("A"));
    p.item->text.set(QStringLiteral("a"));
    EXPECT_EQ(p.changes, 2);
    p.item->text.set(QStringLiteral("a"));
    EXPECT_EQ(p.changes, 2);
}

TEST(ScalarAttributeTest, UnchangedValuesNotifyNothing)
{
    NotifyProbe p;
    p.item->count.set(0);
    p.item->flag.set(false);
    p.item->number.set(0.0);
    EXPECT_EQ(p.changes, 0);
    EXPECT_EQ(p.snapshots(), 0);
    p.item->count.set(-16777216);
    p.item->flag.set(true);
    EXPECT_EQ(p.changes, 2);
    EXPECT_EQ(p.snapshots(), 2);
}

TEST(ScalarAttributeTest, SetValueConvertsWithPlatformRules)
{
    struct Case
    {
        const char *name;
        QVariant input;
        QVariant expected;
    };
    TestItem item;
    const QList<std::pair<Attribute *, QList<Case>>> table = {
        {&item.number,
         {{"float text", QStringLiteral("2.5"), 2.5},
          {"float junk", QStringLiteral("abc"), 0.0},
          {"float int", 7, 7.0},
          {"float invalid", QVariant(), 0.0},
          {"float bool", true, 1.0}}},
        {&item.count,
         {{"int text", QStringLiteral("42"), 42},
          {"int junk", QStringLiteral("4x"), 0},
          {"int double", 2.0, 2},
          {"int argb black", QVariant::fromValue<qint64>(-16777216), -16777216},
          {"int invalid", QVariant(), 0}}},
        {&item.flag,
         {{"bool empty", QStringLiteral(""), false},
          {"bool 0", QStringLiteral("0"), false},
          {"bool false", QStringLiteral("false"), false},
          {"bool FALSE", QStringLiteral("FALSE"), false},
          {"bool False", QStringLiteral("False"), false},
          {"bool 1", QStringLiteral("1"), true},
          {"bool yes", QStringLiteral("yes"), true},
          {"bool no", QStringLiteral("no"), true},
          {"bool int", 3, true}}},
        {&item.text,
         {{"string int", 12, QStringLiteral("12")},
          {"string double", 2.5, QStringLiteral("2.5")},
          {"string bool", true, QStringLiteral("true")}}},
    };
    for (const auto &[attr, cases] : table) {
        for (const Case &c : cases) {
            attr->setValue(QVariant()); // reset to the kind's zero
            attr->setValue(c.input);
            EXPECT_EQ(attr->value(), c.expected) << c.name;
            EXPECT_EQ(attr->value().metaType(), c.expected.metaType()) << c.name;
        }
    }
}

TEST(ScalarAttributeTest, SetValueRecordsNothingAndLeavesModifiedAlone)
{
    NotifyProbe p;
    p.doc.setModified(false);
    p.item->number.setValue(9.5);
    p.item->text.setValue(QStringLiteral("quiet"));
    p.item->link.setValue(p.item->id().toString());
    EXPECT_EQ(p.snapshots(), 0);
    EXPECT_EQ(p.changes, 0);
    EXPECT_FALSE(p.doc.isModified());
    EXPECT_EQ(p.item->number.modifiedStamp(), 0u);
    EXPECT_DOUBLE_EQ(p.item->number.get(), 9.5);
}

TEST(ScalarAttributeTest, NotifiedChangeStampsAttributeAndObject)
{
    NotifyProbe p;
    const quint32 before = quint32(QDateTime::currentSecsSinceEpoch());
    const double beforeMs = double(QDateTime::currentMSecsSinceEpoch());
    p.item->number.set(3.0);
    EXPECT_GE(p.item->number.modifiedStamp(), before);
    EXPECT_LE(p.item->number.modifiedStamp(), before + 2);
    EXPECT_GE(p.item->modifiedAtAttribute().get(), beforeMs);
    // The after-change step overwrites a ModifiedAt set through its own setter.
    p.item->modifiedAtAttribute().set(5.0);
    EXPECT_GE(p.item->modifiedAtAttribute().get(), beforeMs);
    p.item->modifiedAtAttribute().setValue(5.0);
    EXPECT_EQ(p.item->modifiedAtAttribute().get(), 5.0);
}

TEST(ScalarAttributeTest, CloneCopiesOnlyTheValue)
{
    NotifyProbe p;
    p.item->number.set(2.5);
    ASSERT_NE(p.item->number.modifiedStamp(), 0u);
    const auto before = p.snapshots();
    std::unique_ptr<Attribute> copy = p.item->number.clone();
    auto *f = dynamic_cast<AttributeFloat *>(copy.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->get(), 2.5);
    EXPECT_TRUE(f->name().isEmpty());
    EXPECT_EQ(f->owner(), nullptr);
    EXPECT_EQ(f->modifiedStamp(), 0u);
    const int changes = p.changes;
    f->set(7.0);
    EXPECT_EQ(f->get(), 7.0);
    EXPECT_EQ(p.changes, changes);
    EXPECT_EQ(p.snapshots(), before);
    EXPECT_EQ(p.item->number.get(), 2.5);
}

// ---- List, vector and placement kinds -------------------------------------

TEST(ListAttributeTest, TypedSettersCompareElementwise)
{
    NotifyProbe p;
    auto &it = *p.item;
    struct Step
    {
        const char *name;
        std::function<void()> set;
        int notifies;
    };
    const std::vector<Step> steps = {
        {"floats first", [&] { it.floats.set({1.0, 2.0}); }, 1},
        {"floats same", [&] { it.floats.set({1.0, 2.0}); }, 0},
        {"floats -0.0", [&] { it.floats.set({1.0, 2.0, 0.0}); }, 1},
        {"floats zero sign", [&] { it.floats.set({1.0, 2.0, -0.0}); }, 0},
        {"floats nan", [&] { it.floats.set({1.0, kAttrNaN}); }, 1},
        {"floats nan again", [&] { it.floats.set({1.0, kAttrNaN}); }, 1},
        {"floats own storage", [&] { it.floats.set(it.floats.get()); }, 1}, // still holds a NaN
        {"ints", [&] { it.ints.set({1, 2}); }, 1},
        {"ints same", [&] { it.ints.set({1, 2}); }, 0},
        {"ints shorter", [&] { it.ints.set({1}); }, 1},
        {"strings A", [&] { it.strings.set({QStringLiteral("A")}); }, 1},
        {"strings a", [&] { it.strings.set({QStringLiteral("a")}); }, 1},
        {"strings null", [&] { it.strings.set({QString()}); }, 1},
        {"strings empty vs null", [&] { it.strings.set({QStringLiteral("")}); }, 0},
        {"vector", [&] { it.vector.set(1.0, 2.0, 3.0); }, 1},
        {"vector same", [&] { it.vector.set(1.0, 2.0, 3.0); }, 0},
        {"vector nan", [&] { it.vector.set(kAttrNaN, 2.0, 3.0); }, 1},
        {"vector nan again", [&] { it.vector.set(kAttrNaN, 2.0, 3.0); }, 1},
        {"points", [&] { it.points.set({{1, 2, 3}, {4, 5, 6}}); }, 1},
        {"points same", [&] { it.points.set({{1, 2, 3}, {4, 5, 6}}); }, 0},
        {"points last differs", [&] { it.points.set({{1, 2, 3}, {4, 5, 7}}); }, 1},
        {"position", [&] { it.placement.setPosition({1, 2, 3}); }, 1},
        {"position same", [&] { it.placement.setPosition({1, 2, 3}); }, 0},
        {"rotation", [&] { it.placement.setRotation(glm::dquat(1, 0, 0, 0)); }, 1},
        {"rotation same", [&] { it.placement.setRotation(glm::dquat(1, 0, 0, 0)); }, 0},
        {"set both same", [&] { it.placement.set({1, 2, 3}, glm::dquat(1, 0, 0, 0)); }, 0},
        {"set both new", [&] { it.placement.set({4, 5, 6}, glm::dquat(0, 1, 0, 0)); }, 1},
    };
    for (const Step &s : steps) {
        const int before = p.changes;
        s.set();
        EXPECT_EQ(p.changes - before, s.notifies) << s.name;
    }
    EXPECT_EQ(it.placement.position(), glm::dvec3(4, 5, 6));
    EXPECT_EQ(it.placement.rotation().x, 1.0);
}

TEST(ListAttributeTest, SetValueReadersAreTolerant)
{
    TestItem it;
    it.floats.setValue(QVariantList{QStringLiteral("1.5"), QStringLiteral("x"), 2});
    EXPECT_EQ(it.floats.get(), (std::vector<double>{1.5, 0.0, 2.0}));
    // Values that are not lists read as empty lists; text is not a list of characters.
    it.floats.setValue(QStringLiteral("not a list"));
    EXPECT_TRUE(it.floats.get().empty());
    it.ints.setValue(42);
    EXPECT_TRUE(it.ints.get().empty());
    it.strings.setValue(QVariantMap{{QStringLiteral("a"), 1}});
    EXPECT_TRUE(it.strings.get().empty());
    it.vector.setValue(QStringLiteral("1,2,3"));
    EXPECT_EQ(it.vector.get(), glm::dvec3(0, 0, 0));

    it.ints.setValue(QVariantList{QStringLiteral("7"), QStringLiteral("x"), 2.0});
    EXPECT_EQ(it.ints.get(), (std::vector<qint32>{7, 0, 2}));

    it.strings.setValue(QVariantList{QStringLiteral("a"), 3, QVariantList{}});
    ASSERT_EQ(it.strings.get().size(), 3u);
    EXPECT_EQ(it.strings.get()[1], QStringLiteral("3"));
    EXPECT_TRUE(it.strings.get()[2].isNull());
    EXPECT_EQ(it.strings.value().metaType(), QMetaType::fromType<QVariantList>());

    it.vector.setValue(QVariantList{7, 8, 9});
    it.vector.setValue(QVariantList{1, 2});
    EXPECT_EQ(it.vector.get(), glm::dvec3(7, 8, 9));
    it.vector.setValue(QVariantList{1, 2, 3, 4});
    EXPECT_EQ(it.vector.get(), glm::dvec3(1, 2, 3));
    EXPECT_EQ(it.vector.value(), QVariant(QVariantList{1.0, 2.0, 3.0}));

    it.points.setValue(QVariantList{QVariantList{1, 2, 3}, QVariantList{4, 5}, QVariantList{6, 7, 8, 9}});
    EXPECT_EQ(it.points.get(), (std::vector<glm::dvec3>{{1, 2, 3}, {6, 7, 8}}));
    EXPECT_EQ(it.points.value(), QVariant(QVariantList{QVariantList{1.0, 2.0, 3.0}, QVariantList{6.0, 7.0, 8.0}}));
}

TEST(ListAttributeTest, PlacementVariantFormListsWFirst)
{
    TestItem it;
    it.placement.set({10, 20, 30}, glm::dquat(0.25, 0.0, 0.0, 0.5)); // w, x, y, z
    const QVariantMap form = it.placement.value().toMap();
    EXPECT_EQ(form.value(QStringLiteral("position")), QVariant(QVariantList{10.0, 20.0, 30.0}));
    EXPECT_EQ(form.value(QStringLiteral("rotation")), QVariant(QVariantList{0.25, 0.0, 0.0, 0.5}));

    TestItem other;
    other.placement.setValue(form);
    EXPECT_EQ(other.placement.position(), it.placement.position());
    EXPECT_EQ(other.placement.rotation(), it.placement.rotation());
    EXPECT_EQ(other.placement.rotation().z, 0.5);

    // A rotation alone leaves the position; a short rotation leaves the rotation.
    other.placement.setValue(QVariantMap{{QStringLiteral("rotation"), QVariantList{1, 0, 0, 0}}});
    EXPECT_EQ(other.placement.position(), glm::dvec3(10, 20, 30));
    EXPECT_EQ(other.placement.rotation(), glm::dquat(1, 0, 0, 0));
    other.placement.setValue(QVariantMap{{QStringLiteral("position"), QVariantList{1, 2, 3}},
                                         {QStringLiteral("rotation"), QVariantList{0, 1, 0}}});
    EXPECT_EQ(other.placement.position(), glm::dvec3(1, 2, 3));
    EXPECT_EQ(other.placement.rotation(), glm::dquat(1, 0, 0, 0));
}

TEST(ListAttributeTest, PlacementMatrixIsNotNormalised)
{
    struct Case
    {
        const char *name;
        glm::dquat rotation; // w, x, y, z
        glm::dvec3 position;
        std::array<double, 16> expected;
    };
    const std::vector<Case> cases = {
        {"identity", glm::dquat(1, 0, 0, 0), {10, 20, 30}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}},
        {"x = 2 scales", glm::dquat(0, 2, 0, 0), {0, 0, 0}, {1, 0, 0, 0, 0, -7, 0, 0, 0, 0, -7, 0, 0, 0, 0, 1}},
        {"all zero", glm::dquat(0, 0, 0, 0), {1, 2, 3}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        // Quarter turn about z: x axis goes to y (column 0 = (0, 1, 0)).
        {"z quarter", glm::dquat(std::sqrt(0.5), 0, 0, std::sqrt(0.5)), {0, 0, 0},
         {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case &c : cases) {
        TestItem it;
        it.placement.set(c.position, c.rotation);
        const std::array<double, 16> m = it.placement.matrix();
        for (size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(m[i], c.expected[i], 1e-12) << c.name << " element " << i;
    }
}

TEST(ListAttributeTest, CloneOfVectorListIsUnregisteredCopy)
{
    NotifyProbe p;
    p.item->points.set({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    std::unique_ptr<Attribute> copy = p.item->points.clone();
    auto *list = dynamic_cast<AttributeVectorList *>(copy.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get(), p.item->points.get());
    EXPECT_EQ(list->owner(), nullptr);
    EXPECT_TRUE(list->name().isEmpty());
    EXPECT_EQ(list->modifiedStamp(), 0u);
    const int changes = p.changes;
    list->set({});
    EXPECT_EQ(p.changes, changes);
    EXPECT_EQ(p.item->points.get().size(), 3u);

    // Every kind clones to its own kind with the same value form.
    for (Attribute *attr : p.item->attributes()) {
        std::unique_ptr<Attribute> c = attr->clone();
        EXPECT_EQ(c->typeName(), attr->typeName()) << qPrintable(attr->name());
        EXPECT_EQ(c->value(), attr->value()) << qPrintable(attr->name());
    }
}

TEST(ListAttributeTest, TypeNamesAreTheInterfaceTexts)
{
    TestItem it;
    const QStringList expected = {"AttributeString", "AttributeString", "AttributeFloat", "AttributeFloat",
                                  "AttributeInt", "AttributeBool", "AttributeString", "AttributeFloatList",
                                  "AttributeIntList", "AttributeStringList", "AttributeVector",
                                  "AttributeVectorList", "AttributePlacement", "AttributeLink", "AttributeLink",
                                  "AttributeLinkList", "AttributeLink", "AttributeLink", "AttributeLink"};
    QStringList actual;
    for (const Attribute *attr : it.attributes())
        actual.append(attr->typeName());
    EXPECT_EQ(actual, expected);
}

// ---- Container ------------------------------------------------------------

TEST(AttributeContainerTest, EmptyContainer)
{
    AttributeContainer c;
    EXPECT_EQ(c.attribute(QStringLiteral("Label")), nullptr);
    EXPECT_TRUE(c.values().isEmpty());
    EXPECT_TRUE(c.modifiedStamps().isEmpty());
    c.setValues({{QStringLiteral("x"), 1}});
    c.setModifiedStamps({{QStringLiteral("x"), 1}});
    EXPECT_TRUE(c.attributes().empty());
}

TEST(AttributeContainerTest, DuplicateNamesAndLetterCase)
{
    AttributeFloat first, second;
    {
        AttributeContainer c;
        c.registerAttribute(&first, QStringLiteral("Size"));
        c.registerAttribute(&second, QStringLiteral("Size"));
        ASSERT_EQ(c.attributes().size(), 2u);
        EXPECT_EQ(c.attribute(QStringLiteral("Size")), &second);
        EXPECT_EQ(first.owner(), &c);
        EXPECT_EQ(first.name(), QStringLiteral("Size"));

        first.setValue(1.0);
        second.setValue(2.0);
        EXPECT_EQ(c.values(), (QVariantMap{{QStringLiteral("Size"), 2.0}}));

        c.setValues({{QStringLiteral("Size"), 5.0}, {QStringLiteral("size"), 9.0}, {QStringLiteral("SIZE"), 9.0}});
        EXPECT_EQ(first.get(), 1.0);
        EXPECT_EQ(second.get(), 5.0);

        c.setValues({{QStringLiteral("Size"), QStringLiteral("12.5")}});
        EXPECT_EQ(second.get(), 12.5);
        c.setValues({{QStringLiteral("Size"), QStringLiteral("twelve")}});
        EXPECT_EQ(second.get(), 0.0);
    }
    // The container is gone; its attributes live on and keep their (stale) owner.
    EXPECT_NE(second.owner(), nullptr);
    EXPECT_EQ(second.name(), QStringLiteral("Size"));
}

TEST(AttributeContainerTest, ValuesAreOrderedByNameAndSetInNameOrder)
{
    TestItem it;
    EXPECT_EQ(it.attributes().at(0)->name(), QStringLiteral("Label"));
    EXPECT_EQ(it.attributes().at(1)->name(), QStringLiteral("SortKey"));
    EXPECT_EQ(it.attributes().at(2)->name(), QStringLiteral("ModifiedAt"));
    EXPECT_TRUE(it.label().isEmpty());
    EXPECT_TRUE(it.sortKey().isEmpty());
    EXPECT_EQ(it.modifiedAtAttribute().get(), 0.0);
    const QStringList keys = it.values().keys();
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(keys.size(), qsizetype(it.attributes().size()));
    EXPECT_EQ(it.properties(), it.values());
}

TEST(AttributeContainerTest, ModifiedStampsHoldOnlyStampedAttributes)
{
    NotifyProbe p;
    EXPECT_TRUE(p.item->modifiedStamps().isEmpty());
    p.item->count.set(4);
    const QVariantMap stamps = p.item->modifiedStamps();
    ASSERT_EQ(stamps.keys(), QStringList{QStringLiteral("Count")});
    EXPECT_EQ(stamps.value(QStringLiteral("Count")).toUInt(), p.item->count.modifiedStamp());

    TestItem other;
    other.setModifiedStamps({{QStringLiteral("Count"), 77u}, {QStringLiteral("Flag"), QStringLiteral("soon")},
                             {QStringLiteral("Nope"), 5}});
    EXPECT_EQ(other.count.modifiedStamp(), 77u);
    EXPECT_EQ(other.flag.modifiedStamp(), 0u);
    other.flag.setModifiedStamp(3);
    other.setModifiedStamps({{QStringLiteral("Flag"), QStringLiteral("soon")}});
    EXPECT_EQ(other.flag.modifiedStamp(), 0u);
}

TEST(DocumentObjectTest, NewObjectsHaveDistinctIds)
{
    TestItem a, b;
    EXPECT_FALSE(a.id().isNull());
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.document(), nullptr);
    // Filling an object in no document is silent and allowed.
    a.number.set(4.0);
    EXPECT_EQ(a.number.modifiedStamp(), 0u);
}

} // namespace
} // namespace Vorn
