// The file names of a sheet export and its preset files: sheet names with
// path separators and other characters no file name may hold become safe
// parts of one file name beside the chosen output; names that meet without
// regard to case are told apart; a preset saved and read again gives back
// every value, a partial one only what it holds, a broken one a reason.

#include "io/export/sheets/ExportPreset.h"
#include "io/export/sheets/SheetExportNames.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(SheetExportNames, SheetNamesBecomeSafeFileNamesBesideTheOutput)
{
    EXPECT_EQ(Vorn::sanitizeFileName(QStringLiteral("  Plan / Level 1: \"Stage\" <A|B>?* \\ ")),
              QStringLiteral("Plan _ Level 1_ _Stage_ _A_B___ _"));
    const QStringList paths = Vorn::perSheetOutputPaths(
        {QStringLiteral("Plan"), QStringLiteral("../../etc/passwd"), QStringLiteral("PLAN"), QStringLiteral("plan")},
        QStringLiteral("/shows/tour/export.pdf"), 1);
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/shows/tour/export-Plan.png"),
                                  QStringLiteral("/shows/tour/export-.._.._etc_passwd.png"),
                                  QStringLiteral("/shows/tour/export-PLAN (2).png"),
                                  QStringLiteral("/shows/tour/export-plan (3).png")}));
    for (const QString &path : paths)
        EXPECT_EQ(QFileInfo(path).absolutePath(), QStringLiteral("/shows/tour")) << path.toStdString();
    EXPECT_EQ(Vorn::perSheetOutputPaths({QStringLiteral("A")}, QStringLiteral("/x/.pdf"), 2),
              QStringList{QStringLiteral("/x/A.jpg")});
}

TEST(ExportPreset, SavedAndReadBack)
{
    const Vorn::ExportPreset full{2, 1, 600, 3000, 2000, true, 85, 1};
    const QByteArray bytes = Vorn::exportPresetJson(full);
    EXPECT_TRUE(bytes.startsWith("{\n    \"background\": 1,\n    \"combine\": 1,\n    \"format\": 2,"))
        << bytes.toStdString();
    QString error;
    EXPECT_EQ(Vorn::readExportPreset(bytes, &error), full);

    const struct
    {
        const char *json;
        Vorn::ExportPreset expected;
    } partial[] = {
        {"{\"jpgQuality\": 40}", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 40, std::nullopt}},
        {"{\"pdfDpi\": 300.5, \"imgKeepAspect\": 1, \"format\": \"2\", \"other\": 7}",
         {0, std::nullopt, 0, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt}},
    };
    for (const auto &c : partial)
        EXPECT_EQ(Vorn::readExportPreset(c.json, &error), c.expected) << c.json;
    for (const char *broken : {"[1, 2]", "{\"format\": ", ""}) {
        error.clear();
        EXPECT_FALSE(Vorn::readExportPreset(broken, &error).has_value()) << broken;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Preset is not valid JSON:\n"))) << broken;
    }
}

} // namespace
