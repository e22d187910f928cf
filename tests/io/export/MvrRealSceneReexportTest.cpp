// Real MVR scenes imported into a project and exported again keep what they
// came with: every object with its MVR ID, kind, name, layer, place, nesting,
// fixture ID, mode and addresses (mvr_oracle.py), and every other data element
// it carried, as it was written (mvr_kept_oracle.py); both read the original
// and the re-exported file with Python's zipfile and ElementTree.
#include "io/export/MvrExport.h"

#include "../mvr/import/MvrImportFixture.h"

#include "scene/data/GeneralSceneDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QJsonObject mvrReexportRead(const QString &path, const char *oracle = VORN_MVR_ORACLE)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QString::fromUtf8(oracle), path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        ADD_FAILURE() << path.toStdString() << ": " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The objects of a read by MVR ID, their layer given by name.
QHash<QString, QJsonObject> mvrReexportObjects(const QJsonObject &read)
{
    const QJsonArray layers = read[QStringLiteral("layers")].toArray();
    QHash<QString, QJsonObject> out;
    for (const QJsonValue &value : read[QStringLiteral("objects")].toArray()) {
        QJsonObject object = value.toObject();
        object[QStringLiteral("layer")] = layers.at(object[QStringLiteral("layer")].toInt()).toString();
        out.insert(object[QStringLiteral("uuid")].toString(), object);
    }
    return out;
}

// The patched addresses (address 0 is "not patched", which goes out as no
// address at all).
QJsonArray mvrReexportPatched(const QJsonObject &object)
{
    QJsonArray out;
    for (const QJsonValue &address : object[QStringLiteral("addresses")].toArray())
        if (address.toArray().at(1).toInt() != 0)
            out.append(address);
    return out;
}

// Whether a data element came back with its meaning: the same text; left out
// when it only held the default ("0", "false", nothing); the file name of the
// fixture type, which the archive gives a safe name of its own; the colour
// with its numbers written shorter.
bool mvrReexportKept(const QString &tag, const QString &was, const QString &is)
{
    static const QStringList defaults = {
        QStringLiteral("<CustomId[]0>"),      QStringLiteral("<CustomIdType[]0>"), QStringLiteral("<CastShadow[]false>"),
        QStringLiteral("<FixtureTypeId[]0>"), QStringLiteral("<Mappings[]>"),      QStringLiteral("<UnitNumber[]0>"),
        QStringLiteral("<GDTFMode[]>")};
    if (was == is || tag == QLatin1String("GDTFSpec"))
        return true;
    if (is.isEmpty())
        return defaults.contains(was);
    if (tag != QLatin1String("Color"))
        return false;
    static const QRegularExpression numbers(QStringLiteral("\\](.*)>"));
    const QStringList a = numbers.match(was).captured(1).split(QLatin1Char(','));
    const QStringList b = numbers.match(is).captured(1).split(QLatin1Char(','));
    if (a.size() != 3 || b.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(a.at(i).toDouble() - b.at(i).toDouble()) > 1e-6)
            return false;
    return true;
}

TEST(MvrRealSceneReexport, ImportedScenesGoBackOutAsTheyCame)
{
    for (const char *name : {"basic_fixture.mvr", "basic_gdtf.mvr", "scene_objects.mvr", "demo_show.mvr"}) {
        SCOPED_TRACE(name);
        const QString source = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/") + QLatin1String(name);
        if (!QFile::exists(source))
            GTEST_SKIP() << "MVR test files missing at " VORN_GDTF_MVR_TESTDATA;
        // Into the model space of a new project, as the program's own
        // re-export does.
        Vorn::Testing::MvrImportProject project;
        auto *model = project.document().createObject<Vorn::GeneralSceneDescription>();
        model->labelAttribute().set(QStringLiteral("Model"));
        project.document().setActiveContainer(model);
        const Vorn::ImportOutcome outcome = project.import(source);
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        const QString out = project.dir() + QStringLiteral("/again.mvr");
        Vorn::MvrExportOptions options;
        options.visibleOnly = false;
        const Vorn::MvrExportResult result =
            Vorn::exportMvr(&project.document(), model, &project.store(), out, options);
        ASSERT_TRUE(result.ok) << result.error.toStdString();

        // What the import said it left out (its detail lines end in the
        // object's MVR ID) is not in the drawing to go back out.
        QSet<QString> leftOut;
        static const QRegularExpression trailingId(QStringLiteral("\\(([0-9A-Fa-f-]{36})\\)$"));
        for (const QString &detail : outcome.details) {
            const QRegularExpressionMatch match = trailingId.match(detail);
            if (match.hasMatch())
                leftOut.insert(match.captured(1).toUpper());
        }
        QHash<QString, QJsonObject> before = mvrReexportObjects(mvrReexportRead(source));
        for (const QString &id : std::as_const(leftOut))
            before.remove(id);
        const QHash<QString, QJsonObject> after = mvrReexportObjects(mvrReexportRead(out));
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(after.size(), before.size());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QJsonObject &was = it.value();
            const QJsonObject is = after.value(it.key());
            ASSERT_FALSE(is.isEmpty()) << "lost " << it.key().toStdString() << " "
                                       << was[QStringLiteral("name")].toString().toStdString();
            for (const char *field : {"kind", "name", "layer", "nested", "fixtureId", "mode"}) {
                // The import names unnamed objects and layers (after their
                // type, "MVR Layer 1"), so those come back named.
                if (was[QLatin1String(field)] == QJsonValue(QString()))
                    continue;
                EXPECT_EQ(is[QLatin1String(field)], was[QLatin1String(field)])
                    << field << " of " << was[QStringLiteral("name")].toString().toStdString();
            }
            EXPECT_EQ(mvrReexportPatched(is), mvrReexportPatched(was))
                << "addresses of " << was[QStringLiteral("name")].toString().toStdString();
            const QJsonArray a = was[QStringLiteral("origin")].toArray(), b = is[QStringLiteral("origin")].toArray();
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(b.at(k).toDouble(), a.at(k).toDouble(), 0.01)
                    << "origin " << k << " of " << was[QStringLiteral("name")].toString().toStdString();
        }

        const QJsonObject keptBefore = mvrReexportRead(source, VORN_MVR_KEPT_ORACLE);
        const QJsonObject keptAfter = mvrReexportRead(out, VORN_MVR_KEPT_ORACLE);
        QStringList changed;
        for (auto it = keptBefore.constBegin(); it != keptBefore.constEnd(); ++it) {
            if (leftOut.contains(it.key()))
                continue;
            const QJsonObject was = it.value().toObject();
            const QJsonObject is = keptAfter.value(it.key()).toObject();
            for (auto element = was.constBegin(); element != was.constEnd(); ++element)
                if (!mvrReexportKept(element.key(), element.value().toString(), is.value(element.key()).toString()))
                    changed.append(QStringLiteral("%1 %2: %3 became %4")
                                       .arg(it.key(), element.key(), element.value().toString(),
                                            is.value(element.key()).toString()));
        }
        EXPECT_TRUE(changed.isEmpty()) << changed.size() << " changed, the first: "
                                       << changed.mid(0, 5).join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
