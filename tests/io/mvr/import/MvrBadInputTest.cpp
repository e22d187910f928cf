// Bad MVR input never leaves half a scene: either the read refuses the file
// with a message and the drawing is untouched, or the import is one undo step
// "Import MVR" that brings in what can be brought in, with the rest reported.

#include "MvrImportFixture.h"
#include "MvrImportTestSupport.h"

#include <QFile>

#include <cmath>

namespace Vorn {
namespace {

using namespace Vorn::Testing;

QString badFixture(const char *uuid, const char *spec, const char *matrix = "{1,0,0}{0,1,0}{0,0,1}{1000,2000,0}")
{
    return QStringLiteral("<Fixture name=\"Spot\" uuid=\"%1\"><Matrix>%2</Matrix><GDTFSpec>%3</GDTFSpec>"
                          "<GDTFMode>Default</GDTFMode><FixtureID>7</FixtureID>"
                          "<Addresses><Address break=\"0\">513</Address></Addresses></Fixture>")
        .arg(QLatin1String(uuid), QLatin1String(matrix), QLatin1String(spec));
}

// A valid archive whose scene description claims an entry of a billion bytes.
QByteArray badHugeClaim()
{
    QByteArray bytes = mvrTestArchive(mvrTestSceneXml(badFixture("B0000000-0000-4000-8000-000000000001", "x.gdtf")));
    const qsizetype central = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
    if (central >= 0) {
        const quint32 huge = 1000000000u;
        for (int i = 0; i < 4; ++i)
            bytes[central + 24 + i] = char((huge >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST(MvrBadInput, AMessageOrOneStepNeverHalfAScene)
{
    const QString cycle = QStringLiteral(
        "<Symdef uuid=\"C0000000-0000-4000-8000-000000000001\" name=\"a\"><ChildList>"
        "<Symbol uuid=\"C0000000-0000-4000-8000-0000000000A1\" symdef=\"C0000000-0000-4000-8000-000000000002\"/>"
        "</ChildList></Symdef>"
        "<Symdef uuid=\"C0000000-0000-4000-8000-000000000002\" name=\"b\"><ChildList>"
        "<Symbol uuid=\"C0000000-0000-4000-8000-0000000000A2\" symdef=\"C0000000-0000-4000-8000-000000000001\"/>"
        "</ChildList></Symdef>");
    const struct Case
    {
        const char *name;
        QByteArray file;
        int refused; // 1: the read refuses the file, 0: it imports, -1: either, as long as it is whole
        int equipment; // lighting devices and equipment objects (placeholders, bare trusses) it makes
    } cases[] = {
        {"not xml", mvrTestArchive("this is <not xml"), 1, 0},
        {"no scene description", mvrTestArchive(mvrTestSceneXml({}), {}).replace("GeneralSceneDescription.xml", "XeneralSceneDescription.xml"),
         1, 0},
        {"not a zip", QByteArray("plain text renamed to .mvr"), 1, 0},
        {"missing fixture type",
         mvrTestArchive(mvrTestSceneXml(badFixture("B0000000-0000-4000-8000-000000000001", "Nowhere.gdtf"))), 0, 1},
        {"missing model",
         mvrTestArchive(mvrTestSceneXml(
             QStringLiteral("<Truss name=\"T\" uuid=\"B0000000-0000-4000-8000-000000000002\"><Geometries>"
                            "<Geometry3D fileName=\"gone.glb\"/></Geometries></Truss>"))),
         0, 1},
        {"repeated uuid",
         mvrTestArchive(mvrTestSceneXml(badFixture("B0000000-0000-4000-8000-000000000003", "x.gdtf")
                                        + badFixture("B0000000-0000-4000-8000-000000000003", "x.gdtf"))),
         0, 2},
        {"symbol cycle",
         mvrTestArchive(mvrTestSceneXml(
             QStringLiteral("<SceneObject name=\"S\" uuid=\"B0000000-0000-4000-8000-000000000004\"><Geometries>"
                            "<Symbol uuid=\"C0000000-0000-4000-8000-0000000000A3\" "
                            "symdef=\"C0000000-0000-4000-8000-000000000001\"/></Geometries></SceneObject>")
                 + badFixture("B0000000-0000-4000-8000-000000000005", "x.gdtf"),
             cycle)),
         0, 1},
        {"nan matrix",
         mvrTestArchive(mvrTestSceneXml(
             badFixture("B0000000-0000-4000-8000-000000000006", "x.gdtf", "{nan,0,0}{0,1,0}{0,0,1}{nan,inf,0}"))),
         0, 1},
        {"a billion bytes claimed", badHugeClaim(), -1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MvrImportProject project;
        Document &doc = project.document();
        const QString path = project.dir() + QStringLiteral("/bad.mvr");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file);
        file.close();

        const size_t objectsBefore = doc.objects().size();
        ImportReport report;
        const ImportOutcome outcome = project.import(path, &report);
        if (c.refused == 1 || (c.refused == -1 && !report.ok)) {
            EXPECT_FALSE(report.ok);
            EXPECT_FALSE(report.error.isEmpty());
            EXPECT_EQ(doc.objects().size(), objectsBefore);
            EXPECT_TRUE(doc.undoTexts().isEmpty());
            continue;
        }
        ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
        EXPECT_EQ(doc.undoTexts(), QStringList{QStringLiteral("Import MVR")});
        EXPECT_EQ(project.countOf("LightingDevice") + project.countOf("EquipmentObject"), c.equipment);
        for (const auto &object : doc.objects()) {
            if (auto *scene = qobject_cast<SceneObject *>(object.get())) {
                const glm::dmat4 world = scene->worldMatrix();
                for (int col = 0; col < 4; ++col)
                    for (int row = 0; row < 4; ++row)
                        EXPECT_TRUE(std::isfinite(world[col][row]));
            }
        }
        // Undo takes all of it away.
        doc.undo();
        EXPECT_EQ(doc.objects().size(), objectsBefore);
    }
}

} // namespace
} // namespace Vorn
