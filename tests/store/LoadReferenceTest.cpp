// Invariants of loading a project file written before the load was reworked for
// speed (data/load-reference.VORN, with what the load of that time made of it in
// data/load-reference.txt):
// - Loading it with the history and the link index, and loading it without them
//   and adding both afterwards, gives the same document as then, attribute for
//   attribute: the same objects in the same order, the same values, kinds and
//   stamps, links resolved alike, the same link index, history, views, library
//   organisation and embedded assets.
// - The load emits the same signals and progress reports, in the same order.
//
// The file holds one object of every class registered then, each attribute moved
// away from its default, two of them with dynamic attributes, links to objects
// stored before and after them, stamps, three undo and two redo entries, saved
// views, a view frame, the library organisation and one embedded image. Attributes
// that a class gains later have no stored value and are not compared.

#include "store/DocumentStore.h"

#include "StoreLoadDump.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QString loadReferencePath(const char *name)
{
    return QStringLiteral(VORN_STORE_TEST_DATA "/") + QString::fromLatin1(name);
}

// What the three loads leave behind, in the form of the reference text: with
// the history and the link index, then without them, then with both added.
QStringList loadReferenceRun(const QString &path)
{
    QStringList lines;
    for (const bool withBoth : {true, false}) {
        Document loaded;
        DocumentStore store;
        if (!store.open(path))
            return {QStringLiteral("cannot open: ") + store.lastError()};
        StoreLoadRecorder recorder(loaded, store);
        if (!store.load(&loaded, withBoth, withBoth))
            return {QStringLiteral("load failed: ") + store.lastError()};
        lines.append(withBoth ? QStringLiteral("== load with history and link index")
                              : QStringLiteral("== load without them"));
        lines += recorder.lines;
        lines += storeLoadDumpDocument(loaded, store);
        if (withBoth)
            continue;
        loaded.rebuildLinkIndexIfDirty();
        if (!store.loadUndoRedoStacks(&loaded))
            return {QStringLiteral("history failed: ") + store.lastError()};
        lines.append(QStringLiteral("== then the link index and the history"));
        lines += storeLoadDumpDocument(loaded, store);
    }
    return lines;
}

// The lines that name an attribute ("  <name> <kind> ..."), keyed by the object
// line above them.
QString loadReferenceAttributeKey(const QString &objectLine, const QString &line)
{
    if (!line.startsWith(QLatin1String("  ")) || line.startsWith(QLatin1String("  referrers "))
        || line.startsWith(QLatin1String("  targets ")))
        return {};
    return objectLine + QLatin1Char('|') + line.mid(2).section(QLatin1Char(' '), 0, 0);
}

QStringList loadReferenceWithoutNewAttributes(const QStringList &actual, const QStringList &expected)
{
    QSet<QString> known;
    QString object;
    for (const QString &line : expected) {
        if (line.startsWith(QLatin1String("object ")) || line.startsWith(QLatin1String("==")))
            object = line;
        else if (const QString key = loadReferenceAttributeKey(object, line); !key.isEmpty())
            known.insert(key);
    }
    QStringList kept;
    for (const QString &line : actual) {
        if (line.startsWith(QLatin1String("object ")) || line.startsWith(QLatin1String("==")))
            object = line;
        else if (const QString key = loadReferenceAttributeKey(object, line); !key.isEmpty() && !known.contains(key))
            continue;
        kept.append(line);
    }
    return kept;
}

TEST(StoreLoadReferenceTest, AFileWrittenBeforeLoadsAsItDidThen)
{
    registerStoreTestTypes();
    storeGuiApplication();
    StoreScratch scratch;
    const QString path = scratch.file(QStringLiteral("reference.VORN"));
    ASSERT_TRUE(QFile::copy(loadReferencePath("load-reference.VORN"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile text(loadReferencePath("load-reference.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(expected.size(), 1000);

    const QStringList actual = loadReferenceWithoutNewAttributes(loadReferenceRun(path), expected);
    QStringList mismatches;
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()) && mismatches.size() < 20; ++i) {
        const QString want = i < expected.size() ? expected[i] : QStringLiteral("<end>");
        const QString got = i < actual.size() ? actual[i] : QStringLiteral("<end>");
        if (want != got)
            mismatches.append(QStringLiteral("line %1\n  expected: %2\n  actual:   %3").arg(i + 1).arg(want, got));
    }
    EXPECT_TRUE(mismatches.isEmpty()) << storeText(mismatches);
    EXPECT_EQ(actual.size(), expected.size());
}

} // namespace
} // namespace Vorn
