// Lifecycle log: the clock starts with the first reader, lines have the fixed
// "[lifecycle] T+<ms>ms  <event>  <detail>" form on standard output, scopes
// write exactly one begin and one end line, and a disabled category writes
// nothing while scopes still keep their state.

#include "diagnostics/Lifecycle.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Read before main: the first use of the clock in this process.
const qint64 kLifecycleFirstElapsed = Vorn::lifecycleElapsedMs();

// Captures what the given code writes to standard output.
template <typename Fn>
QStringList lifecycleCaptureStdout(Fn &&fn)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    fn();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

TEST(Lifecycle, FirstReaderStartsTheClock)
{
    EXPECT_EQ(kLifecycleFirstElapsed, 0);
    Vorn::startLifecycleClock();
    EXPECT_LT(Vorn::lifecycleElapsedMs(), 1000);
}

TEST(Lifecycle, LineFormat)
{
    const QStringList lines = lifecycleCaptureStdout([] {
        Vorn::lifecycleLog(QStringLiteral("startup  begin"));
        Vorn::lifecycleLog(QStringLiteral("file-open"), QStringLiteral("a.VORN"));
    });
    ASSERT_EQ(lines.size(), 2);
    const QRegularExpression plain(QStringLiteral("^\\[lifecycle\\] T\\+ *\\d+ms  startup  begin$"));
    const QRegularExpression detailed(QStringLiteral("^\\[lifecycle\\] T\\+ *\\d+ms  file-open  a\\.VORN$"));
    EXPECT_TRUE(plain.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(detailed.match(lines[1]).hasMatch()) << lines[1].toStdString();
    // The stamp is right-aligned in six characters: "T+" + 6 + "ms".
    EXPECT_EQ(lines[0].indexOf(QStringLiteral("ms  ")), QStringLiteral("[lifecycle] T+").size() + 6);
}

TEST(Lifecycle, ScopesWriteOneBeginAndOneEnd)
{
    const QStringList explicitEnd = lifecycleCaptureStdout([] {
        Vorn::LifecycleScope scope(QStringLiteral("file-open"), QStringLiteral("x.VORN"));
        scope.end(QStringLiteral("FAILED"));
        scope.end(QStringLiteral("again"));
    });
    ASSERT_EQ(explicitEnd.size(), 2);
    EXPECT_TRUE(explicitEnd[0].endsWith(QStringLiteral("  file-open  begin  x.VORN")));
    const QRegularExpression endWithDetail(QStringLiteral("  file-open  end  \\(\\d+\\.\\d\\d ms\\)  FAILED$"));
    EXPECT_TRUE(endWithDetail.match(explicitEnd[1]).hasMatch()) << explicitEnd[1].toStdString();

    const QStringList implicitEnd = lifecycleCaptureStdout([] {
        Vorn::LifecycleScope scope(QStringLiteral("save"), QString());
    });
    ASSERT_EQ(implicitEnd.size(), 2);
    const QRegularExpression endOnly(QStringLiteral("  save  end  \\(\\d+\\.\\d\\d ms\\)$"));
    EXPECT_TRUE(endOnly.match(implicitEnd[1]).hasMatch()) << implicitEnd[1].toStdString();
}

TEST(Lifecycle, DisabledCategoryWritesNothing)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.lifecycle.info=false"));
    bool ended = false;
    const QStringList lines = lifecycleCaptureStdout([&ended] {
        Vorn::lifecycleLog(QStringLiteral("quiet"));
        Vorn::LifecycleScope scope(QStringLiteral("quiet scope"), QString());
        scope.end();
        ended = scope.isEnded();
    });
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ended);
}
