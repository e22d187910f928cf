// Invariants checked here:
// - View records start from their documented defaults; the pane presets differ from the
//   default record only in valid, is3D, ortho, yaw and pitch.
// - The document keeps four pane records and ignores indexes outside 0 to 3.
// - Destroying a document writes the "shutdown ~Document" begin line (with the object
//   count) and end line when the lifecycle log is on, nothing when it is off, emits no
//   document signal and deletes its objects in order of addition.
// - A lifecycle scope writes its end line once.

#include "scene/data/Document.h"
#include "scene/data/ViewState.h"

#include "diagnostics/Lifecycle.h"

#include "SignalRecorder.h"
#include "TestObjects.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QRegularExpression>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace Vorn {
namespace {

using Testing::addTestObject;
using Testing::TestItem;

void expectDefaultsExcept(const ViewState &s, const char *name)
{
    EXPECT_FALSE(s.hasCam) << name;
    EXPECT_EQ(s.cx, 0.0) << name;
    EXPECT_EQ(s.cy, 0.0) << name;
    EXPECT_EQ(s.zoom, 1.0) << name;
    EXPECT_EQ(s.rot, 0.0) << name;
    EXPECT_EQ(s.tx, 0.0) << name;
    EXPECT_EQ(s.ty, 0.0) << name;
    EXPECT_EQ(s.tz, 0.0) << name;
    EXPECT_EQ(s.dist, 10000.0) << name;
}

TEST(ViewStateTest, DefaultRecords)
{
    const ViewState s;
    expectDefaultsExcept(s, "default");
    EXPECT_FALSE(s.valid);
    EXPECT_FALSE(s.is3D);
    EXPECT_FALSE(s.ortho);
    EXPECT_EQ(s.yaw, 45.0);
    EXPECT_EQ(s.pitch, -35.264);

    const SavedView2D view;
    EXPECT_EQ(view.zoom, 1.0);
    EXPECT_EQ(view.centerX, 0.0);
    EXPECT_FALSE(view.valid);
    const SavedCamera3D cam;
    EXPECT_EQ(cam.yaw, 45.0);
    EXPECT_EQ(cam.pitch, -35.264);
    EXPECT_EQ(cam.dist, 10000.0);
    EXPECT_FALSE(cam.ortho);
    EXPECT_FALSE(cam.valid);
}

TEST(ViewStateTest, PanePresets)
{
    struct Case
    {
        int pane;
        bool is3D, ortho;
        double yaw, pitch;
    };
    const std::vector<Case> cases = {
        {0, false, false, 45.0, -35.264}, {1, true, true, 0.0, 0.0},        {2, true, true, -90.0, 0.0},
        {3, true, true, 45.0, -35.264},   {7, true, true, 45.0, -35.264},   {-1, true, true, 45.0, -35.264},
    };
    for (const Case &c : cases) {
        const ViewState s = ViewState::preset(c.pane);
        const std::string name = "pane " + std::to_string(c.pane);
        EXPECT_TRUE(s.valid) << name;
        EXPECT_EQ(s.is3D, c.is3D) << name;
        EXPECT_EQ(s.ortho, c.ortho) << name;
        EXPECT_EQ(s.yaw, c.yaw) << name;
        EXPECT_EQ(s.pitch, c.pitch) << name;
        expectDefaultsExcept(s, name.c_str());
    }
}

TEST(ViewStateTest, DocumentKeepsFourPanes)
{
    Document doc;
    for (int pane : {-1, 0, 1, 2, 3, 4}) {
        const ViewState s = doc.viewState(pane);
        EXPECT_FALSE(s.valid) << pane;
        EXPECT_EQ(s.zoom, 1.0) << pane;
        EXPECT_EQ(s.yaw, 45.0) << pane;
        EXPECT_EQ(s.pitch, -35.264) << pane;
        EXPECT_EQ(s.dist, 10000.0) << pane;
    }
    EXPECT_FALSE(doc.savedView2D.valid);
    EXPECT_FALSE(doc.savedCamera3D.valid);

    ViewState custom = ViewState::preset(2);
    custom.cx = 12.5;
    custom.hasCam = true;
    doc.setViewState(4, custom);
    doc.setViewState(-1, custom);
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_FALSE(doc.viewState(pane).valid) << pane;
    doc.setViewState(3, custom);
    const ViewState back = doc.viewState(3);
    EXPECT_TRUE(back.valid);
    EXPECT_TRUE(back.hasCam);
    EXPECT_EQ(back.cx, 12.5);
    EXPECT_EQ(back.yaw, -90.0);
    EXPECT_FALSE(doc.isModified()); // view records are not edits
}

// ---- Lifecycle lines ------------------------------------------------------

// Runs `body` with standard output sent to a temporary file and returns what it wrote.
QString captureStdout(const std::function<void()> &body)
{
    std::fflush(stdout);
    FILE *sink = std::tmpfile();
    const int saved = dup(fileno(stdout));
    dup2(fileno(sink), fileno(stdout));
    body();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::rewind(sink);
    QByteArray out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, sink)) > 0)
        out.append(buffer, qsizetype(n));
    std::fclose(sink);
    return QString::fromUtf8(out);
}

// Sets a logging rule for the lifetime of the object.
class LoggingRule
{
public:
    explicit LoggingRule(const QString &rule) { QLoggingCategory::setFilterRules(rule); }
    ~LoggingRule() { QLoggingCategory::setFilterRules(QString()); }
};

TEST(LifecycleTest, InfoIsOnAndDebugOffByDefault)
{
    EXPECT_TRUE(lcLifecycle().isInfoEnabled());
    EXPECT_FALSE(lcLifecycle().isDebugEnabled());
}

TEST(LifecycleTest, DocumentDestructionWritesBeginAndEndOnly)
{
    Testing::registerTestTypes();
    LoggingRule on(QStringLiteral("vorn.lifecycle.info=true"));
    auto doc = std::make_unique<Document>();
    QStringList deleted;
    for (const char *label : {"first", "second", "third"}) {
        TestItem *item = addTestObject<TestItem>(*doc, QString::fromLatin1(label));
        QObject::connect(item, &QObject::destroyed, [&deleted, label] { deleted.append(QString::fromLatin1(label)); });
    }
    auto recorder = std::make_unique<Testing::SignalRecorder>(*doc);
    const QString out = captureStdout([&] { doc.reset(); });

    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << qPrintable(out);
    const QRegularExpression begin(QStringLiteral(R"(^\[lifecycle\] T\+ {0,5}\d+ms  shutdown ~Document  begin  3$)"));
    const QRegularExpression end(QStringLiteral(R"(^\[lifecycle\] T\+ {0,5}\d+ms  shutdown ~Document  end  \(\d+\.\d\d ms\)$)"));
    EXPECT_TRUE(begin.match(lines[0]).hasMatch()) << qPrintable(lines[0]);
    EXPECT_TRUE(end.match(lines[1]).hasMatch()) << qPrintable(lines[1]);
    EXPECT_EQ(lines[0].indexOf(QLatin1String("ms  ")), lines[1].indexOf(QLatin1String("ms  "))); // width 6
    EXPECT_TRUE(recorder->events().isEmpty()) << qPrintable(recorder->events().join(QLatin1Char(' ')));
    EXPECT_EQ(deleted, (QStringList{"first", "second", "third"}));
}

TEST(LifecycleTest, NothingIsWrittenWhenTheLogIsOff)
{
    LoggingRule off(QStringLiteral("vorn.lifecycle.info=false"));
    const QString out = captureStdout([] {
        Document doc;
        lifecycleLog(QStringLiteral("probe"), QStringLiteral("detail"));
    });
    EXPECT_TRUE(out.isEmpty()) << qPrintable(out);
}

TEST(LifecycleTest, ScopeEndsOnce)
{
    LoggingRule on(QStringLiteral("vorn.lifecycle.info=true"));
    const QString out = captureStdout([] {
        LifecycleScope scope(QStringLiteral("probe"), QString());
        scope.end(QStringLiteral("done"));
        scope.end(QStringLiteral("again"));
        lifecycleLog(QStringLiteral("plain"));
    });
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(out);
    EXPECT_TRUE(lines[0].endsWith(QLatin1String("ms  probe  begin"))) << qPrintable(lines[0]);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(ms  probe  end  \(\d+\.\d\d ms\)  done$)")).match(lines[1]).hasMatch())
        << qPrintable(lines[1]);
    EXPECT_TRUE(lines[2].endsWith(QLatin1String("ms  plain"))) << qPrintable(lines[2]);
}

} // namespace
} // namespace Vorn
