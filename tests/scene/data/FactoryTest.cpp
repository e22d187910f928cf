// Invariants checked here:
// - The factory creates a new, parentless object in no document, with a fresh id, for a
//   registered type name; names are exact and case-sensitive.
// - An unknown name gives null and one warning "DocumentObjectFactory: unknown type" with
//   the name in quotes, in the default category.
// - Registering a name again replaces its creator and keeps one entry; the list of names
//   is sorted by UTF-16 code units.

#include "scene/data/DocumentObjectFactory.h"

#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <thread>
#include <vector>

namespace Vorn {
namespace {

using Testing::TestItem;
using Testing::TestPlain;

struct CapturedMessage
{
    QtMsgType type;
    QString category;
    QString text;
};

// Collects every message logged while it lives.
class MessageCapture
{
public:
    MessageCapture()
    {
        s_sink = &m_messages;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_sink = nullptr;
    }
    const QList<CapturedMessage> &messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_sink)
            s_sink->append({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }

    static inline QList<CapturedMessage> *s_sink = nullptr;
    QList<CapturedMessage> m_messages;
    QtMessageHandler m_previous = nullptr;
};

TEST(FactoryTest, CreatesFreshParentlessObjects)
{
    Testing::registerTestTypes();
    std::unique_ptr<DocumentObject> first(DocumentObjectFactory::create(Testing::kTestItemType));
    std::unique_ptr<DocumentObject> second(DocumentObjectFactory::create(Testing::kTestItemType));
    ASSERT_TRUE(first && second);
    EXPECT_NE(dynamic_cast<TestItem *>(first.get()), nullptr);
    EXPECT_EQ(first->typeName(), Testing::kTestItemType);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->id(), second->id());
    EXPECT_FALSE(first->id().isNull());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->document(), nullptr);
}

// Objects made at once on several threads (a load, an import) get ids that
// are random version-4 uuids, every one different, and read back from text.
TEST(FactoryTest, FreshIdsAreDistinctRandomUuidsOnEveryThread)
{
    Testing::registerTestTypes();
    constexpr int kPerThread = 20000;
    std::vector<std::vector<UniqueId>> made(3);
    const auto make = [&made](size_t slot) {
        for (int i = 0; i < kPerThread; ++i) {
            std::unique_ptr<DocumentObject> object(DocumentObjectFactory::create(Testing::kTestItemType));
            made[slot].push_back(object->id());
        }
    };
    std::thread first(make, 1);
    std::thread second(make, 2);
    make(0);
    first.join();
    second.join();
    QSet<UniqueId> seen;
    for (const std::vector<UniqueId> &ids : made) {
        for (const UniqueId &id : ids) {
            ASSERT_EQ(id.toUuid().version(), QUuid::Random) << qPrintable(id.toString());
            ASSERT_EQ(id.toUuid().variant(), QUuid::DCE) << qPrintable(id.toString());
            ASSERT_EQ(UniqueId::fromString(id.toString()), id);
            seen.insert(id);
        }
    }
    EXPECT_EQ(seen.size(), 3 * kPerThread);
}

TEST(FactoryTest, UnknownAndWrongCaseNamesGiveNullAndOneWarning)
{
    Testing::registerTestTypes();
    const QStringList names = {QStringLiteral("NoSuchType"), Testing::kTestItemType.toLower(),
                               Testing::kTestItemType.toUpper(), Testing::kTestItemType + QLatin1Char(' '),
                               QStringLiteral("")};
    for (const QString &name : names) {
        MessageCapture capture;
        EXPECT_EQ(DocumentObjectFactory::create(name), nullptr) << qPrintable(name);
        ASSERT_EQ(capture.messages().size(), 1) << qPrintable(name);
        const CapturedMessage &m = capture.messages().first();
        EXPECT_EQ(m.type, QtWarningMsg);
        EXPECT_EQ(m.category, QStringLiteral("default"));
        EXPECT_EQ(m.text, QStringLiteral("DocumentObjectFactory: unknown type \"%1\"").arg(name));
    }
}

TEST(FactoryTest, RegisteringAgainReplacesTheCreator)
{
    const QString name = QStringLiteral("VornTestReplaced");
    DocumentObjectFactory::registerClass<TestItem>(name);
    DocumentObjectFactory::registerType(name, [] { return static_cast<DocumentObject *>(new TestPlain()); });
    std::unique_ptr<DocumentObject> obj(DocumentObjectFactory::create(name));
    ASSERT_NE(obj, nullptr);
    EXPECT_NE(dynamic_cast<TestPlain *>(obj.get()), nullptr);
    EXPECT_EQ(DocumentObjectFactory::registeredTypes().count(name), 1);
}

TEST(FactoryTest, RegisteredTypesAreSortedCaseSensitively)
{
    Testing::registerTestTypes();
    DocumentObjectFactory::registerClass<TestPlain>(QStringLiteral("vornTestLowerCase"));
    const QStringList types = DocumentObjectFactory::registeredTypes();
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    const qsizetype container = types.indexOf(Testing::kTestContainerType);
    const qsizetype item = types.indexOf(Testing::kTestItemType);
    const qsizetype plain = types.indexOf(Testing::kTestPlainType);
    const qsizetype lower = types.indexOf(QStringLiteral("vornTestLowerCase"));
    ASSERT_GE(container, 0);
    EXPECT_LT(container, item);
    EXPECT_LT(item, plain);
    EXPECT_LT(plain, lower); // upper-case letters sort before lower-case ones
    QStringList unique = types;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

} // namespace
} // namespace Vorn
