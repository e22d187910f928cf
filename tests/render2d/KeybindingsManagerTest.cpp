// Key bindings file: a missing file is created with the default table; a file
// is applied over the defaults entry by entry; an entry that names no key (a
// number, an object, a list without texts) leaves its action without one; a
// malformed file or an unreadable key text keeps the defaults, warns once and
// is never rewritten.

#include "render2d/KeybindingsManager.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Vorn::KeybindingsManager;

QKeySequence keyOf(const char *text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}

class KeybindingsManagerTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &content)
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path();
    }
    QString path() const { return dir.filePath(QStringLiteral("config/keybindings.json")); }
    QByteArray read() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
    }

    QTemporaryDir dir;
};

TEST_F(KeybindingsManagerTest, MissingFileIsCreatedWithTheDefaults)
{
    QFile::remove(path());
    QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
    const KeybindingsManager manager(path());
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Select")), QList<QKeySequence>({keyOf("Esc"), keyOf("Q")}));
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Ungroup")), QList<QKeySequence>({keyOf("Shift+G")}));
    EXPECT_TRUE(manager.shortcuts(QStringLiteral("Rename")).isEmpty());

    const QJsonObject written = QJsonDocument::fromJson(read()).object();
    ASSERT_TRUE(written.contains(QStringLiteral("Tools")));
    ASSERT_TRUE(written.contains(QStringLiteral("Actions")));
    EXPECT_EQ(written.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("Bring to Front")).toArray().first().toString(),
              QStringLiteral("Ctrl+Shift+F"));
    // Reading the written file back gives the same bindings.
    const KeybindingsManager again(path());
    for (const auto &group : KeybindingsManager::defaultTable()) {
        for (const auto &entry : group.entries)
            EXPECT_EQ(again.shortcuts(entry.id), entry.sequences) << entry.id.toStdString();
    }
}

TEST_F(KeybindingsManagerTest, EntriesOverrideAddAndRemove)
{
    write(R"({"Tools": {"Line": "K", "Select": ["", "Q"]},
              "Actions": {"Group": []},
              "Extra": {"Rename": ["F2"]}})");
    const KeybindingsManager manager(path());
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Line")), QList<QKeySequence>({keyOf("K")}));
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Select")), QList<QKeySequence>({keyOf("Q")}));
    EXPECT_TRUE(manager.shortcuts(QStringLiteral("Group")).isEmpty());
    EXPECT_FALSE(manager.hasId(QStringLiteral("Group")));
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Rename")), QList<QKeySequence>({keyOf("F2")}));
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Move")), QList<QKeySequence>({keyOf("W")}));
}

TEST_F(KeybindingsManagerTest, MalformedFilesKeepTheDefaultsAndAreNotRewritten)
{
    const QByteArray cases[] = {"{ not json", "[\"Tools\"]", "", "\"text\""};
    for (const QByteArray &content : cases) {
        write(content);
        KeybindingsManager manager(path());
        EXPECT_EQ(manager.shortcuts(QStringLiteral("Select")), QList<QKeySequence>({keyOf("Esc"), keyOf("Q")}));
        EXPECT_EQ(manager.shortcuts(QStringLiteral("Group")), QList<QKeySequence>({keyOf("Ctrl+G")}));
        EXPECT_EQ(read(), content) << content.constData(); // never overwritten
        const KeybindingsManager::LoadReport report = manager.load(path());
        EXPECT_FALSE(report.read);
    }
}

TEST_F(KeybindingsManagerTest, EntriesThatNameNoKeyRemoveTheShortcut)
{
    const QByteArray content = R"({"Tools": {"Line": 42, "Move": ["Ctrl+Bogus+", "M"], "Rotate": [7],
                                            "Scale": "Shift+R"},
                                   "Actions": {"Group": {"x": 1}},
                                   "Stray": 5})";
    write(content);
    KeybindingsManager manager(path());
    EXPECT_TRUE(manager.shortcuts(QStringLiteral("Line")).isEmpty());                             // a number
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Move")), QList<QKeySequence>({keyOf("M")}));     // the readable part
    EXPECT_TRUE(manager.shortcuts(QStringLiteral("Rotate")).isEmpty());                           // no text in the list
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Scale")), QList<QKeySequence>({keyOf("Shift+R")}));
    EXPECT_TRUE(manager.shortcuts(QStringLiteral("Group")).isEmpty());                            // an object
    EXPECT_EQ(manager.shortcuts(QStringLiteral("Circle")), QList<QKeySequence>({keyOf("C")}));   // not named: default
    EXPECT_EQ(read(), content);

    // Only what could not be read is reported: the stray top-level member and
    // the key text that is no key.
    const KeybindingsManager::LoadReport report = manager.load(path());
    EXPECT_TRUE(report.read);
    EXPECT_EQ(report.problems.size(), 2) << report.problems.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
