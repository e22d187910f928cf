// Headless mode dispatch: the fixed order of the 45 modes and its two
// recognition rules, exact and case-sensitive options, registration only of
// known options, the argument helpers and the check lines.

#include "AppTestSupport.h"
#include "app/HeadlessArguments.h"
#include "app/HeadlessModes.h"

#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QString headlessNamed(const QStringList &arguments)
{
    const Vorn::HeadlessMode *mode = Vorn::namedHeadlessMode(arguments);
    return mode ? QString::fromLatin1(mode->option) : QString();
}

} // namespace

TEST(HeadlessModes, OrderAndRecognition)
{
    const QList<Vorn::HeadlessMode> &modes = Vorn::headlessModes();
    ASSERT_EQ(modes.size(), 45);
    EXPECT_STREQ(modes.first().option, "--gdtf-to-library");
    EXPECT_STREQ(modes.last().option, "--perf-lifecycle");
    const QString app = QStringLiteral("MirlowApp");
    struct Case
    {
        QStringList args;
        const char *expected;
    };
    const Case cases[] = {
        {{app, QStringLiteral("--export-png-3d"), QStringLiteral("--export-png")}, "--export-png"},
        {{app, QStringLiteral("--perf-gen-rig")}, "--perf-gen-rig"},
        {{app, QStringLiteral("--perf-gen-rig"), QStringLiteral("--perf-gen")}, "--perf-gen"},
        {{app, QStringLiteral("--EXPORT-PNG")}, ""},
        {{app, QStringLiteral("drawing.VORN")}, ""},
        {{QStringLiteral("--export-png")}, ""}, // only the program path: not after it
        {{QStringLiteral("--usage-selftest")}, "--usage-selftest"}, // "present" counts any index
        {{app, QStringLiteral("x"), QStringLiteral("--store-roundtrip")}, "--store-roundtrip"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(headlessNamed(c.args), QString::fromLatin1(c.expected)) << c.args.join(' ').toStdString();

    const auto usageOf = [&modes](const char *option) {
        for (const Vorn::HeadlessMode &mode : modes)
            if (QByteArray(mode.option) == option)
                return QString::fromUtf8(mode.usage ? mode.usage : "");
        return QString();
    };
    EXPECT_EQ(usageOf("--python-run"), QStringLiteral("usage: --python-run <file.py> [args...]\n"));
    EXPECT_EQ(usageOf("--export-png-3d"),
              QStringLiteral("Usage: MirlowApp --export-png-3d <in.VORN> <png> [--size WxH] [--view <name>|all]\n"
                             "       [--render-mode shaded|hidden-line] [--stroke-bias <su>]\n"));
    EXPECT_TRUE(usageOf("--usage-selftest").isEmpty());
}

TEST(HeadlessModes, RegistrationOfKnownOptionsOnly)
{
    EXPECT_FALSE(Vorn::registerHeadlessMode(QStringLiteral("--not-a-mode"), [](const QStringList &) { return 0; }));
    EXPECT_TRUE(Vorn::registerHeadlessMode(QStringLiteral("--group-3d-test"), [](const QStringList &) { return 7; }));
    int code = -1;
    EXPECT_TRUE(Vorn::runHeadlessMode({QStringLiteral("MirlowApp"), QStringLiteral("--group-3d-test")}, &code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(Vorn::runHeadlessMode({QStringLiteral("MirlowApp")}, &code));
}

TEST(HeadlessArguments, OptionHelpers)
{
    const QStringList args = {QStringLiteral("MirlowApp"), QStringLiteral("--count"), QStringLiteral("12"),
                              QStringLiteral("--scene"),   QStringLiteral("--size"),  QStringLiteral("5abc"),
                              QStringLiteral("--big"),     QStringLiteral("99999999999"), QStringLiteral("--low"),
                              QStringLiteral("-3"),        QStringLiteral("--last")};
    EXPECT_EQ(Vorn::optionValue(args, QStringLiteral("--count")), QStringLiteral("12"));
    EXPECT_EQ(Vorn::optionValue(args, QStringLiteral("--scene")), QStringLiteral("--size"));
    EXPECT_TRUE(Vorn::optionValueUnlessFlag(args, QStringLiteral("--scene")).isEmpty());
    EXPECT_TRUE(Vorn::optionValueUnlessFlag(args, QStringLiteral("--last")).isEmpty());
    EXPECT_TRUE(Vorn::optionValue(args, QStringLiteral("--missing")).isEmpty());
    EXPECT_TRUE(Vorn::optionValue({QStringLiteral("--count"), QStringLiteral("4")}, QStringLiteral("--count")).isEmpty());
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--count"), 1, 0), 12);
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--size"), 1, 0), 1);   // trailing letters
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--big"), 2, 0), 2);    // more than 32 bits
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--low"), 3, 0), 3);    // below the minimum
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--low"), 3, -5), -3);
    EXPECT_EQ(Vorn::optionInt(args, QStringLiteral("--last"), 4, 0), 4);   // nothing follows
}

TEST(HeadlessArguments, CheckLines)
{
    QString text;
    QTextStream out(&text);
    bool allPassed = true;
    EXPECT_FALSE(Vorn::checkLine(out, allPassed, false, "first"));
    EXPECT_FALSE(Vorn::checkLine(out, allPassed, true, QStringLiteral("second")));
    out.flush();
    EXPECT_EQ(text, QStringLiteral("FAIL first\nok   second\n"));
    EXPECT_FALSE(allPassed);
}
