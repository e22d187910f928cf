// The drag-and-drop trace as a reader of the log sees it: each step's fixed
// lines in the "vorn.dragdrop" category, nothing while it is off, and
// VORN_DRAG_DEBUG switching it on over logging rules that say otherwise.

#include "WidgetTestSupport.h"
#include "render2d/canvas/DragDropTrace.h"
#include "scene/data/LineObject.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <functional>

namespace {

QStringList *dragDropTraceLines = nullptr;

void dragDropTraceCollect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (dragDropTraceLines && type == QtDebugMsg && qstrcmp(context.category, "vorn.dragdrop") == 0)
        dragDropTraceLines->append(message);
}

// The lines one call writes.
QStringList dragDropTraceOf(const std::function<void()> &call)
{
    QStringList lines;
    dragDropTraceLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(dragDropTraceCollect);
    call();
    qInstallMessageHandler(previous);
    dragDropTraceLines = nullptr;
    return lines;
}

QString dragDropTraceRule(const QString &head, int dashes)
{
    return head + QString(dashes, QChar(0x2500));
}

} // namespace

TEST(DragDropTrace, EachStepWritesItsLines)
{
    VornTest::app();
    QLoggingCategory::setFilterRules(QStringLiteral("vorn.dragdrop.debug=true"));
    Vorn::LineObject labelled;
    labelled.labelAttribute().set(QStringLiteral("Edge"));
    Vorn::LineObject unlabelled;
    unlabelled.labelAttribute().set(QString());
    const QString labelledLine = QStringLiteral("    - %1 %2 \"Edge\"").arg(labelled.typeName(), labelled.id().toString());
    const QString unlabelledLine = QStringLiteral("    - %1 %2").arg(unlabelled.typeName(), unlabelled.id().toString());
    ASSERT_EQ(labelled.id().toString().size(), 36);

    const struct
    {
        const char *what;
        std::function<void()> call;
        QStringList lines;
    } cases[] = {
        {"note", [] { Vorn::dragdrop::traceNote(QStringLiteral("hello there")); }, {"  note    : hello there"}},
        {"reject",
         [] {
             Vorn::dragdrop::traceReject(QStringLiteral("2d-canvas"), QStringLiteral("texture"),
                                         QStringLiteral("no closed shape"));
         },
         {"  REJECT  : 2d-canvas texture - no closed shape"}},
        {"place with detail",
         [] {
             Vorn::dragdrop::tracePlace(QStringLiteral("2d-canvas"), QStringLiteral("gdtf-fixture"),
                                        QStringLiteral("resource Spot.gdtf"));
         },
         {"  place   : gdtf-fixture on 2d-canvas (resource Spot.gdtf)"}},
        {"place without detail",
         [] { Vorn::dragdrop::tracePlace(QStringLiteral("3d-viewport"), QStringLiteral("symbol-actor")); },
         {"  place   : symbol-actor on 3d-viewport "}},
        {"created nothing", [] { Vorn::dragdrop::traceCreated(QStringLiteral("import-and-place"), nullptr); },
         {"  created : 0 object(s) via import-and-place"}},
        {"created a labelled object",
         [&labelled] { Vorn::dragdrop::traceCreated(QStringLiteral("symbol-actor"), &labelled); },
         {"  created : 1 object(s) via symbol-actor", labelledLine}},
        {"created an unlabelled object",
         [&unlabelled] { Vorn::dragdrop::traceCreated(QStringLiteral("symbol-actor"), &unlabelled); },
         {"  created : 1 object(s) via symbol-actor", unlabelledLine}},
        {"drop",
         [] {
             Vorn::dragdrop::traceDrop(QStringLiteral("2d-canvas(paper)"), QStringLiteral("symbol (kSymbolMimeType)"),
                                       QPointF(1250.5, -300));
         },
         {dragDropTraceRule(QStringLiteral("[dragdrop] drop "), 40), "  surface : 2d-canvas(paper)",
          "  branch  : symbol (kSymbolMimeType)", "  world   : 1250.5 , -300"}},
        {"drag start of one",
         [] {
             Vorn::dragdrop::traceDragStart(QStringLiteral("panel"), QStringLiteral("Chair"), QStringLiteral("symbol"),
                                            QStringLiteral("Chair 01"), QStringLiteral("symbol (kSymbolMimeType)"), 1);
         },
         {dragDropTraceRule(QStringLiteral("[dragdrop] drag-start "), 34), "  source  : panel", "  item    : Chair",
          "  content : symbol", "  name    : Chair 01", "  payload : symbol (kSymbolMimeType)"}},
        {"drag start of three",
         [] {
             Vorn::dragdrop::traceDragStart(QStringLiteral("panel"), QStringLiteral("Chair"), QStringLiteral("symbol"),
                                            QStringLiteral("Chair 01"), QStringLiteral("symbol (kSymbolMimeType)"), 3);
         },
         {dragDropTraceRule(QStringLiteral("[dragdrop] drag-start "), 34), "  source  : panel", "  item    : Chair",
          "  content : symbol", "  name    : Chair 01", "  payload : symbol (kSymbolMimeType) (x3)"}},
        {"no ghost",
         [] { Vorn::dragdrop::traceGhost(QStringLiteral("library"), QStringLiteral("Spot"), 0, 0); },
         {QStringLiteral("  ghost   : NONE (source produced no preview geometry) \u2014 drag shows the tile card only; "
                         "source: library item: Spot")}},
        {"ghost", [] { Vorn::dragdrop::traceGhost(QStringLiteral("library"), QStringLiteral("Spot"), 12, 4096); },
         {QStringLiteral("  ghost   : 12 preview entries, 4096 bytes \u2192 canvas draws real-object ghost")}},
        {"fixture materialised",
         [] {
             Vorn::dragdrop::traceFixture(QStringLiteral("library"), QStringLiteral("Spot"), true,
                                          QStringLiteral("res-1"));
         },
         {QStringLiteral("  fixture : materialised This-Document resource res-1 \u2192 swapped to symbol payload (live "
                         "ghost + placement)")}},
        {"fixture not materialised",
         [] {
             Vorn::dragdrop::traceFixture(QStringLiteral("library"), QStringLiteral("Spot"), false, QString());
         },
         {QStringLiteral("  fixture : NOT materialised (not a GDTF row, or ensureFixtureResource returned null) \u2014 "
                         "stays on import-and-place payload; source: library item: Spot")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dragDropTraceOf(c.call), c.lines) << c.what;

    // Off (no switch, no rule), a step writes nothing.
    QLoggingCategory::setFilterRules(QString());
    if (qEnvironmentVariableIntValue("VORN_DRAG_DEBUG") == 0) {
        EXPECT_FALSE(Vorn::dragdrop::traceEnabled());
        EXPECT_TRUE(dragDropTraceOf([&labelled] {
                        Vorn::dragdrop::traceDrop(QStringLiteral("2d-canvas"), QStringLiteral("x"), QPointF());
                        Vorn::dragdrop::traceCreated(QStringLiteral("symbol-actor"), &labelled);
                    }).isEmpty());
    }
}

// Run in a child with the switch on and a rule that switches the lines off.
TEST(DragDropTrace, DISABLED_SwitchedOnChild)
{
    VornTest::app();
    EXPECT_TRUE(Vorn::dragdrop::traceEnabled());
    Vorn::dragdrop::traceNote(QStringLiteral("switched on"));
}

TEST(DragDropTrace, SwitchWinsOverLoggingRules)
{
    VornTest::app();
    QTemporaryDir profile;
    const QStringList rulesOff{QStringLiteral("QT_LOGGING_RULES=vorn.dragdrop.debug=false"),
                               QStringLiteral("QT_MESSAGE_PATTERN=%{category}: %{message}")};
    const struct
    {
        const char *value;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {"yes", false}};
    for (const auto &c : cases) {
        const VornTest::ChildRun run =
            VornTest::runThisTestBinary(QStringLiteral("DragDropTrace.DISABLED_SwitchedOnChild"),
                                        rulesOff + QStringList{QStringLiteral("VORN_DRAG_DEBUG=") + c.value},
                                        profile.path());
        EXPECT_EQ(run.err.contains(QStringLiteral("vorn.dragdrop:   note    : switched on")), c.on) << c.value;
        EXPECT_EQ(run.exitCode == 0, c.on) << c.value << run.out.toStdString();
    }
}
