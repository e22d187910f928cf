// Every fuzz target's corpus through the real readers: each target has a
// corpus folder with at least one file, each folder belongs to a target, and
// every file runs through its target without a crash (a sanitizer build
// reports what a plain one survives). The corpora hold the seeds and every
// input a fuzzer crashed on, so a fault once found stays found.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QDir corpusReplayRoot()
{
    return QDir(QString::fromLocal8Bit(qgetenv("VORN_FUZZ_CORPUS")));
}

TEST(FuzzCorpus, EveryTargetHasACorpusAndEveryCorpusATarget)
{
    const QDir root = corpusReplayRoot();
    ASSERT_TRUE(root.exists()) << "VORN_FUZZ_CORPUS: " << root.path().toStdString();
    QStringList names;
    for (const VornFuzz::Target &target : VornFuzz::targets())
        names.append(QString::fromLatin1(target.name));
    EXPECT_GE(names.size(), 10);
    for (const QString &name : std::as_const(names))
        EXPECT_FALSE(QDir(root.filePath(name)).entryList(QDir::Files).isEmpty()) << name.toStdString();
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(names.contains(folder)) << "corpus without a target: " << folder.toStdString();
}

TEST(FuzzCorpus, EveryFileRunsThroughItsReader)
{
    const QDir root = corpusReplayRoot();
    int files = 0;
    for (const VornFuzz::Target &target : VornFuzz::targets()) {
        const QDir folder(root.filePath(QString::fromLatin1(target.name)));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            const QByteArray bytes = file.readAll();
            SCOPED_TRACE(QStringLiteral("%1/%2").arg(QLatin1String(target.name), name).toStdString());
            EXPECT_EQ(target.run(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
