// Writes the seeds of the publish state target with the program's own writer
// (run by hand after the state file's form changes; the files are kept in the
// repository):
//   build/tests/fuzz/test_fuzz_corpus --gtest_also_run_disabled_tests \
//     --gtest_filter=FuzzPublishStateCorpusSeeds.*

#include "library/PublishState.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FuzzPublishStateCorpusSeeds, DISABLED_Write)
{
    const QDir folder(QString::fromLocal8Bit(qgetenv("VORN_FUZZ_CORPUS")) + QStringLiteral("/PublishState"));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    const QString sha = QStringLiteral("5b1c0e7f2d7f0a8b36a3c1c09fd2e4b7c7c2b8f1d6b0e9f3e2c4a1b0d9e8f7a6");
    const Vorn::PublishState state{
        {QStringLiteral("b-two"), {1700000000, QStringLiteral("assets/b-two/%1.bin").arg(sha), sha, 412}},
        {QStringLiteral("A one"), {0, QStringLiteral("assets/A-one/%1.bin").arg(sha), sha, 9}},
        {QStringLiteral("\u03b1\u03b2"), {1690000000, QStringLiteral("assets/\u03b1\u03b2/%1.bin").arg(sha), sha, 77}}};
    QString error;
    ASSERT_TRUE(Vorn::writePublishState(folder, state, &error)) << error.toStdString();
    // The writer's own file name is hidden; the corpus keeps it under a plain one.
    QFile::remove(folder.filePath(QStringLiteral("state.json")));
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral(".publish-state.json")),
                              folder.filePath(QStringLiteral("state.json"))));
}
