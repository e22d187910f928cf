// Importing a changed copy of a rig into a drawing that holds its earlier
// import: the moved fixture moves, the added one is created, the one the file
// no longer has stays in the drawing, and nothing else changes: the user's
// own values on the other fixtures and the user's own objects are kept. All
// of it is one undo step "Import MVR", and undoing it restores the drawing.
// "Import as new copies" instead makes new objects that keep their own ids.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/MvrSceneWriter.h"
#include "scene/data/RectangleObject.h"

#include <QFile>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

// The real file's archive with its scene description replaced.
QByteArray reimportWithScene(const QString &path, const std::function<void(MvrScene &)> &change)
{
    MvrArchive archive;
    EXPECT_TRUE(openMvrArchive(archive, mvrTestFileBytes(path)));
    MvrScene scene;
    QStringList warnings;
    EXPECT_TRUE(readSceneDescription(archive.sceneDescriptionBytes(), scene, warnings));
    change(scene);
    MvrArchiveWriter writer;
    writer.sceneDescription = writeSceneDescription(scene);
    for (const QString &name : archive.names) {
        if (name.compare(QLatin1String("GeneralSceneDescription.xml"), Qt::CaseInsensitive) == 0)
            continue;
        QByteArray data;
        EXPECT_TRUE(archive.readEntry(name, data));
        writer.addFile(name, data, false);
    }
    QByteArray out;
    EXPECT_TRUE(writer.save(out));
    return out;
}

QString reimportWrite(const QString &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

std::vector<MvrObject *> reimportFixtures(MvrScene &scene)
{
    std::vector<MvrObject *> out;
    std::function<void(std::vector<MvrObject> &)> walk = [&](std::vector<MvrObject> &list) {
        for (MvrObject &o : list) {
            if (o.kind == MvrObject::Fixture)
                out.push_back(&o);
            walk(o.children);
        }
    };
    for (MvrLayer &layer : scene.layers)
        walk(layer.objects);
    return out;
}

const QString kSample = QStringLiteral(VORN_GDTF_MVR_TESTDATA "/basic_gdtf.mvr");

TEST(MvrReimport, UpdatesExactlyTheChangedObjectsInOneStepAndKeepsUserEdits)
{
    if (!QFile::exists(kSample))
        GTEST_SKIP() << "no MVR test data";
    MvrImportProject project;
    Document &doc = project.document();
    ASSERT_TRUE(project.import(kSample).ok);

    MvrScene original;
    QString moved, removed, kept, added = QStringLiteral("A11ED000-0000-4000-8000-00000000ADD1");
    const QString changedPath = reimportWrite(project.dir(), "changed.mvr", reimportWithScene(kSample, [&](MvrScene &scene) {
        std::vector<MvrObject *> fixtures = reimportFixtures(scene);
        ASSERT_GE(fixtures.size(), 3u);
        moved = fixtures[0]->uuid;
        fixtures[0]->matrix.o[0] += 1000; // one metre along x
        kept = fixtures[2]->uuid;
        MvrObject copy = *fixtures[2];
        copy.uuid = added;
        copy.fixtureId = QStringLiteral("999");
        copy.matrix.o[1] += 500;
        removed = fixtures[1]->uuid;
        for (MvrLayer &layer : scene.layers) {
            for (auto it = layer.objects.begin(); it != layer.objects.end(); ++it) {
                if (it->uuid == removed) {
                    layer.objects.erase(it);
                    break;
                }
            }
        }
        scene.layers[0].objects.push_back(copy);
    }));

    const QHash<QString, SceneObject *> before = project.byMvrId();
    ASSERT_TRUE(before.contains(moved) && before.contains(removed) && before.contains(kept));
    // The user's own edits: a value the file has no field for, and an object of their own.
    doc.openTransaction(QStringLiteral("Edit"));
    auto *purpose = dynamic_cast<AttributeString *>(before.value(kept)->attribute(QStringLiteral("purpose")));
    ASSERT_NE(purpose, nullptr);
    purpose->set(QStringLiteral("Key light"));
    auto *own = doc.createObject<RectangleObject>();
    own->labelAttribute().set(QStringLiteral("My riser"));
    doc.commitTransaction();
    QHash<QString, glm::dvec3> where;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        where.insert(it.key(), glm::dvec3(it.value()->worldMatrix()[3]));
    const size_t objectsBefore = doc.objects().size();
    const int undoBefore = int(doc.undoTexts().size());

    ImportReport report;
    const ImportOutcome outcome = project.import(changedPath, &report);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(int(doc.undoTexts().size()), undoBefore + 1);
    EXPECT_EQ(doc.undoText(), QStringLiteral("Import MVR"));
    // The review saw the earlier import.
    bool sawExisting = false;
    for (const ImportInfoRow &row : report.info)
        sawExisting |= row.label == QLatin1String("Already in this drawing");
    EXPECT_TRUE(sawExisting);

    const QHash<QString, SceneObject *> after = project.byMvrId();
    ASSERT_TRUE(after.contains(added));
    EXPECT_EQ(attributeValue(after.value(added), QStringLiteral("fixtureId")).toString(), QStringLiteral("999"));
    EXPECT_EQ(after.value(moved), before.value(moved)); // updated, not replaced
    EXPECT_NEAR(glm::dvec3(after.value(moved)->worldMatrix()[3]).x, where.value(moved).x + 10000.0, 1e-3);
    EXPECT_EQ(after.value(removed), before.value(removed)); // never deleted
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The file's other objects; the moved fixture's own parts move with it.
        if (it.key() == moved || ownedMvrUuid(it.value()).isEmpty())
            continue;
        const glm::dvec3 now = glm::dvec3(after.value(it.key())->worldMatrix()[3]);
        EXPECT_LT(glm::length(now - where.value(it.key())), 1e-3) << it.key().toStdString();
    }
    EXPECT_EQ(attributeValue(after.value(kept), QStringLiteral("purpose")).toString(), QStringLiteral("Key light"));
    EXPECT_EQ(own->label(), QStringLiteral("My riser"));
    EXPECT_GT(doc.objects().size(), objectsBefore);

    // One step back is the drawing as it was.
    doc.undo();
    EXPECT_EQ(doc.objects().size(), objectsBefore);
    EXPECT_NEAR(glm::dvec3(before.value(moved)->worldMatrix()[3]).x, where.value(moved).x, 1e-3);
}

TEST(MvrReimport, CopiesKeepTheirOwnIdentity)
{
    if (!QFile::exists(kSample))
        GTEST_SKIP() << "no MVR test data";
    MvrImportProject project;
    ASSERT_TRUE(project.import(kSample).ok);
    const QHash<QString, SceneObject *> first = project.byMvrId();
    const size_t objects = project.document().objects().size();
    ASSERT_TRUE(project.import(kSample, nullptr, {{QStringLiteral("existing"), QStringLiteral("copies")}}).ok);
    EXPECT_GT(project.document().objects().size(), objects);
    const QHash<QString, SceneObject *> second = project.byMvrId();
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_EQ(second.value(it.key()), it.value()); // the file's IDs still name the first import
}

} // namespace
} // namespace Vorn
