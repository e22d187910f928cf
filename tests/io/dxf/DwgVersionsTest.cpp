// DWG import through the Node.js reader: the same drawing saved by seven
// versions of AutoCAD (R14 to 2018) gives the same records.
//
// Invariants checked:
// - every version reads (no error) and names its version;
// - model space, every block and every layout hold the same number of
//   records of each kind in all seven;
// - the records' geometry agrees to 1e-6 drawing units, the records taken
//   as a set (the versions list entities in different orders), with two
//   differences that lie in the files: R14 keeps names in capitals with
//   underscores for blanks ("TAVOLO_3" for "Tavolo 3"), and
//   anonymous blocks are numbered differently per version; and those that
//   lie in LibreDWG's reading of the R14 and 2000 files (kKnownDifferences).
// - a missing Node.js gives an error that says what to install.

#include "WorkerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace WorkerTest;

const QStringList kVersions = {QStringLiteral("r14"), QStringLiteral("2000"), QStringLiteral("2004"), QStringLiteral("2007"),
                               QStringLiteral("2010"), QStringLiteral("2013"), QStringLiteral("2018")};

// What LibreDWG reads differently from the older files: such records are
// still counted, but their geometry is not compared.
struct KnownDifference
{
    QStringList versions;
    QStringList contains;   // parts of the normalised record text
    const char *why;
};
const KnownDifference kKnownDifferences[] = {
    {{QStringLiteral("r14"), QStringLiteral("2000")},
     {QStringLiteral("\"dxfType\":\"POLYLINE\""), QStringLiteral("\"type\":\"POLYLINE_3D\"")},
     "the closed 3D polyline comes back without its last vertex"},
    {{QStringLiteral("r14")}, {QStringLiteral("\"type\":\"VIEWPORT\"")},
     "an R14 viewport keeps its view in extended data, which the package does not read"},
};

QString dwgFile(const QString &version)
{
    return dwgDir() + QStringLiteral("/example_%1.dwg").arg(version);
}

QJsonValue normalised(const QJsonValue &value, const QString &key = {})
{
    if (value.isDouble())
        return std::round(value.toDouble() * 1e6) / 1e6;
    if (value.isString()) {
        QString text = value.toString();
        if (key == QLatin1String("blockName") && text.startsWith(QLatin1Char('*')))
            return QStringLiteral("*anonymous");
        if (key == QLatin1String("layer") || key == QLatin1String("blockName"))
            return text.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        return text;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(normalised(item));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Colour and line weight come from layers R14 stores differently.
            if (it.key() == QLatin1String("color") || it.key() == QLatin1String("lw"))
                continue;
            out.insert(it.key(), normalised(it.value(), it.key()));
        }
        return out;
    }
    return value;
}

QStringList recordSet(const QJsonArray &records)
{
    QStringList texts;
    for (const QJsonValue &record : records)
        texts << QString::fromUtf8(QJsonDocument(normalised(record).toObject()).toJson(QJsonDocument::Compact));
    texts.sort();
    return texts;
}

struct Spaces
{
    QMap<QString, QJsonArray> spaces;   // "model", "asset <name>", "layout <name>"
};

Spaces spacesOf(const QJsonObject &envelope)
{
    Spaces result;
    result.spaces.insert(QStringLiteral("model"), envelope.value(QStringLiteral("entities")).toArray());
    for (const QJsonValue &asset : envelope.value(QStringLiteral("assets")).toArray()) {
        QString name = asset[QStringLiteral("name")].toString();
        name = name.startsWith(QLatin1Char('*')) ? QStringLiteral("*anonymous ") + QString::number(asset[QStringLiteral("entities")].toArray().size())
                                             : name.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        QJsonArray merged = result.spaces.value(QStringLiteral("asset ") + name);
        for (const QJsonValue &record : asset[QStringLiteral("entities")].toArray())
            merged.append(record);
        result.spaces.insert(QStringLiteral("asset ") + name, merged);
    }
    for (const QJsonValue &layout : envelope.value(QStringLiteral("layouts")).toArray())
        result.spaces.insert(QStringLiteral("layout ") + layout[QStringLiteral("name")].toString(), layout[QStringLiteral("entities")].toArray());
    return result;
}

TEST(DwgVersions, SevenVersionsGiveTheSameRecords)
{
    if (!QFileInfo::exists(dwgFile(QStringLiteral("2018"))))
        GTEST_SKIP() << "the DWG test drawings are not at " << dwgDir().toStdString();
    if (!dwgReaderInstalled())
        GTEST_SKIP() << "the DWG reader package is not set up (scripts/build-common.sh installs it)";

    QMap<QString, WorkerRun> runs;
    for (const QString &version : kVersions) {
        const WorkerRun run = importFile(dwgFile(version), true);
        ASSERT_TRUE(run.finished && !run.crashed && run.json) << version.toStdString() << ": " << run.err.constData();
        ASSERT_FALSE(run.envelope.contains(QStringLiteral("error")))
            << version.toStdString() << ": " << run.envelope.value(QStringLiteral("error")).toString().toStdString();
        EXPECT_TRUE(run.envelope.value(QStringLiteral("dwgVersion")).toString().startsWith(QStringLiteral("DWG ")));
        runs.insert(version, run);
    }
    EXPECT_EQ(runs[QStringLiteral("2018")].envelope.value(QStringLiteral("dwgVersion")).toString(), QStringLiteral("DWG 2018 (AC1032)"));
    EXPECT_EQ(runs[QStringLiteral("r14")].envelope.value(QStringLiteral("dwgVersion")).toString(), QStringLiteral("DWG R14 (AC1014)"));

    const Spaces reference = spacesOf(runs[QStringLiteral("2018")].envelope);
    ASSERT_GE(reference.spaces.value(QStringLiteral("model")).size(), 50);
    for (const QString &version : kVersions) {
        const Spaces spaces = spacesOf(runs[version].envelope);
        ASSERT_EQ(spaces.spaces.keys(), reference.spaces.keys()) << version.toStdString();
        for (auto it = reference.spaces.begin(); it != reference.spaces.end(); ++it) {
            const QJsonArray records = spaces.spaces.value(it.key());
            EXPECT_EQ(kindCounts(records), kindCounts(it.value())) << version.toStdString() << " " << it.key().toStdString();
            QStringList mine = recordSet(records), theirs = recordSet(it.value());
            for (const KnownDifference &known : kKnownDifferences) {
                if (!known.versions.contains(version))
                    continue;
                auto matches = [&known](const QString &text) {
                    return std::all_of(known.contains.begin(), known.contains.end(),
                                       [&text](const QString &part) { return text.contains(part); });
                };
                mine.erase(std::remove_if(mine.begin(), mine.end(), matches), mine.end());
                theirs.erase(std::remove_if(theirs.begin(), theirs.end(), matches), theirs.end());
            }
            QStringList onlyMine, onlyTheirs;
            for (const QString &text : mine)
                if (!theirs.contains(text))
                    onlyMine << text;
            for (const QString &text : theirs)
                if (!mine.contains(text))
                    onlyTheirs << text;
            EXPECT_TRUE(onlyMine.isEmpty() && onlyTheirs.isEmpty())
                << version.toStdString() << " " << it.key().toStdString() << "\n only in " << version.toStdString() << ": "
                << onlyMine.join(QLatin1Char('\n')).toStdString() << "\n only in 2018: " << onlyTheirs.join(QLatin1Char('\n')).toStdString();
        }
    }
}

TEST(DwgVersions, MissingNodeSaysWhatToInstall)
{
    if (!QFileInfo::exists(dwgFile(QStringLiteral("2018"))))
        GTEST_SKIP() << "the DWG test drawings are not at " << dwgDir().toStdString();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("VORN_DWG_NODE"), QStringLiteral("/nonexistent/node"));
    const WorkerRun run = importFile(dwgFile(QStringLiteral("2018")), false, environment);
    ASSERT_TRUE(run.json);
    EXPECT_TRUE(run.envelope.value(QStringLiteral("error")).toString().contains(QStringLiteral("install Node.js")))
        << run.out.constData();
}

} // namespace
