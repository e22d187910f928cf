#include "io/mvr/MvrArchive.h"
#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/MvrSceneReader.h"
#include "io/mvr/MvrSceneWriter.h"

#include "io/zip/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

QByteArray sceneWith(const QByteArray &layerContent)
{
    return "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\"><Scene><Layers><Layer name=\"L\">"
        + layerContent + "</Layer></Layers></Scene></GeneralSceneDescription>";
}

struct BadScene
{
    const char *what;
    QByteArray bytes;
    bool reads;
    const char *message; // the start of the error or of the first warning
};

TEST(MvrSceneReader, BadInputGivesAMessageNotACrash)
{
    const QByteArray fixture = "<Fixture uuid=\"8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b35\" name=\"A\"><Matrix>%1</Matrix>"
                               "</Fixture>";
    const BadScene cases[] = {
        {"not XML", "this is { not xml", false, "The scene description is "},
        {"empty", "", false, "The scene description is empty."},
        {"wrong root", "<Foo/>", false, "The scene description has no GeneralSceneDescription root element."},
        {"no scene", "<GeneralSceneDescription><UserData/></GeneralSceneDescription>", false,
         "The scene description has no Scene element."},
        {"truncated", sceneWith("<ChildList><Fixture name=\"x\"><Matrix>{1,0,0}").left(120), false,
         "The scene description is not valid XML (line 1"},
        {"NaN matrix", sceneWith("<ChildList>" + QByteArray(fixture).replace("%1", "{nan,0,0}{0,1,0}{0,0,1}{0,0,0}")
                                 + "</ChildList>"),
         true, "1 position/rotation value(s) could not be read"},
        {"repeated UUIDs", sceneWith("<ChildList>" + QByteArray(fixture).replace("%1", "{1,0,0}{0,1,0}{0,0,1}{0,0,0}")
                                     + QByteArray(fixture).replace("%1", "{1,0,0}{0,1,0}{0,0,1}{5,0,0}")
                                     + "</ChildList>"),
         true, ""},
        {"cyclic symbols",
         "<GeneralSceneDescription><Scene><AUXData>"
         "<Symdef uuid=\"11111111-1111-1111-1111-111111111111\"><ChildList>"
         "<Symbol symdef=\"22222222-2222-2222-2222-222222222222\"/></ChildList></Symdef>"
         "<Symdef uuid=\"22222222-2222-2222-2222-222222222222\"><ChildList>"
         "<Symbol symdef=\"11111111-1111-1111-1111-111111111111\"/></ChildList></Symdef>"
         "</AUXData></Scene></GeneralSceneDescription>",
         true, ""},
        {"huge numbers", sceneWith("<ChildList><Fixture><FixtureIDNumeric>1e300</FixtureIDNumeric>"
                                   "<UnitNumber>1000000000000</UnitNumber><Addresses><Address>99999999999.1"
                                   "</Address><Address break=\"4294967296\">1000000000</Address></Addresses>"
                                   "</Fixture></ChildList>"),
         true, ""},
    };
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<GroupObject><ChildList>";
    for (int i = 0; i < 100000; ++i)
        deep += "</ChildList></GroupObject>";
    const BadScene nested = {"groups nested 100,000 deep", sceneWith("<ChildList>" + deep + "</ChildList>"), true,
                             "Objects nested more than 256 levels deep were left out."};
    std::vector<BadScene> all(std::begin(cases), std::end(cases));
    all.push_back(nested);
    for (const BadScene &c : all) {
        Vorn::MvrScene scene;
        QStringList warnings;
        QString error;
        EXPECT_EQ(Vorn::readSceneDescription(c.bytes, scene, warnings, &error), c.reads)
            << c.what << ": " << error.toStdString();
        const QString message = c.reads ? warnings.value(0) : error;
        if (*c.message)
            EXPECT_TRUE(message.startsWith(QLatin1StringView(c.message))) << c.what << ": " << message.toStdString();
        else
            EXPECT_TRUE(message.isEmpty()) << c.what << ": " << message.toStdString();
    }
}

TEST(MvrSceneReader, KeepsWhatSceneRecordsHold)
{
    const QByteArray bytes =
        "<generalscenedescription verMajor=\"2\" verMinor=\"0\"><scene><AUXData>"
        "<Class uuid=\"{aaaaaaaa-aaaa-aaaa-aaaa-aaaaaaaaaaaa}\" name=\"C\"/><Class name=\"no id\"/>"
        "<MappingDefinition/></AUXData><Layers>"
        "<Layer name=\"Up\"><Matrix>{0,1,0}{-1,0,0}{0,0,1}{0,0,2500}</Matrix><ChildList>"
        "<GroupObject name=\"G\"><ChildList><Truss name=\"T\"><Matrix>{1,0,0},{0,1,0},{0,0,1},{1 000,2000,\n300}"
        "</Matrix><Geometries><Geometry3D FILENAME=\" truss.3ds \"/><Symbol uuid=\"x\"/></Geometries>"
        "<Connections><a/><b/><c/></Connections></Truss><Other><Fixture/></Other></ChildList></GroupObject>"
        "<Fixture name=\"F\"><Addresses><Address break=\"1\">12.6</Address><Address>1.513</Address></Addresses>"
        "<UnitNumber>7.5</UnitNumber><CastShadow> YES </CastShadow><Color>0.3,0.3,100</Color>"
        "<alignments><alignment geometry=\"Beam\" up=\"0,0,1\"/></alignments></Fixture>"
        "</ChildList></Layer></Layers></scene></generalscenedescription>";
    Vorn::MvrScene scene;
    QStringList warnings;
    ASSERT_TRUE(Vorn::readSceneDescription(bytes, scene, warnings));
    EXPECT_EQ(warnings.size(), 2); // version, layer matrix
    EXPECT_EQ(scene.verMajor, 2);
    ASSERT_EQ(scene.classes.size(), 1);
    EXPECT_EQ(scene.classes[0].uuid, QStringLiteral("AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAA"));
    EXPECT_EQ(scene.droppedCounts.value(QStringLiteral("MappingDefinition")), 1);
    EXPECT_EQ(scene.droppedCounts.value(QStringLiteral("Connections")), 3);
    ASSERT_EQ(scene.layers.size(), 1);
    EXPECT_EQ(scene.layers[0].height, 2500);
    EXPECT_TRUE(scene.layers[0].matrixIgnored);
    ASSERT_EQ(scene.layers[0].objects.size(), 2u);
    const Vorn::MvrObject &group = scene.layers[0].objects[0];
    ASSERT_EQ(group.children.size(), 1u);
    const Vorn::MvrObject &truss = group.children[0];
    EXPECT_EQ(truss.kind, Vorn::MvrObject::Truss);
    EXPECT_EQ(truss.matrix.o[0], 1000);
    EXPECT_EQ(truss.matrix.o[2], 300);
    ASSERT_EQ(truss.geometries.size(), 1);
    EXPECT_EQ(truss.geometries[0].fileName, QStringLiteral("truss.3ds"));
    const Vorn::MvrObject &fixture = scene.layers[0].objects[1];
    ASSERT_EQ(fixture.addresses.size(), 2);
    EXPECT_EQ(fixture.addresses[0], (Vorn::MvrAddress{1, 11 * 512 + 6}));
    EXPECT_EQ(fixture.addresses[1].address, 0);
    EXPECT_EQ(scene.multiAddressObjects, 1);
    EXPECT_EQ(fixture.unitNumber, 8);
    EXPECT_TRUE(fixture.hasCastShadow && fixture.castShadow);
    EXPECT_TRUE(fixture.hasColor);

    // Written back: the kept fragment returns inside its fixture, the
    // version is ours.
    const QByteArray written = Vorn::writeSceneDescription(scene);
    EXPECT_TRUE(written.contains("verMajor=\"1\" verMinor=\"6\" provider=\"Vorn Mirlow\""));
    Vorn::MvrScene again;
    ASSERT_TRUE(Vorn::readSceneDescription(written, again, warnings));
    EXPECT_EQ(again.layers[0].objects[1].extraXml, fixture.extraXml);
    EXPECT_FALSE(fixture.extraXml.isEmpty());
}

TEST(MvrIdentifiers, UuidsAndNumbers)
{
    const QString canonical = QStringLiteral("8F3B2C61-5D7E-4A90-B1C4-2E6D9F0A7B35");
    for (const char *text : {"{8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b35}", " 8F3B2C615D7E4A90B1C42E6D9F0A7B35 ",
                             "8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b35"})
        EXPECT_EQ(Vorn::normalizeMvrUuid(QString::fromLatin1(text)), canonical) << text;
    for (const char *text : {"00000000-0000-0000-0000-000000000000", "8g3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b35",
                             "8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b3", "8f3b2c61-5d7e-4a90-b1c4-2e6d9f0a7b355", ""})
        EXPECT_TRUE(Vorn::normalizeMvrUuid(QString::fromLatin1(text)).isEmpty()) << text;
    const QString derived = Vorn::mvrDerivedUuid(QStringLiteral("ab"), QStringLiteral("c"));
    EXPECT_EQ(derived, Vorn::mvrDerivedUuid(QStringLiteral("ab"), QStringLiteral("c")));
    EXPECT_NE(derived, Vorn::mvrDerivedUuid(QStringLiteral("a"), QStringLiteral("bc")));
    EXPECT_EQ(derived.at(14), u'5');
    EXPECT_EQ(Vorn::mvrNumberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(Vorn::mvrNumberText(std::nan("")), QStringLiteral("0"));
}

TEST(MvrMatrix, PlacementArithmetic)
{
    Vorn::MvrMatrix parent;
    parent.u[0] = 0, parent.u[1] = 1, parent.v[0] = -1, parent.v[1] = 0;
    parent.o[0] = 10, parent.o[1] = 20, parent.o[2] = 30;
    Vorn::MvrMatrix child;
    child.o[0] = 1, child.o[1] = 2, child.o[2] = 3;
    const Vorn::MvrMatrix composed = Vorn::MvrMatrix::compose(parent, child);
    EXPECT_EQ(composed.o[0], 8);
    EXPECT_EQ(composed.o[1], 21);
    EXPECT_EQ(composed.o[2], 33);
    const Vorn::MvrMatrix back = Vorn::MvrMatrix::compose(Vorn::MvrMatrix::inverted(parent), composed);
    EXPECT_TRUE(Vorn::MvrMatrix::isIdentity(Vorn::MvrMatrix::compose(Vorn::MvrMatrix::inverted(child), back), 1e-12));
    EXPECT_EQ(Vorn::toMvrMatrix(Vorn::fromMvrMatrix(composed)), composed);
    EXPECT_EQ(Vorn::fromMvrMatrix(child)[3][1], -20);
    Vorn::MvrMatrix mirrored;
    mirrored.u[0] = -1;
    const Vorn::MvrPlacement p = Vorn::decomposeMvrMatrix(mirrored);
    EXPECT_EQ(p.scale[0], -1);
    EXPECT_NEAR(p.rotation[0] + p.rotation[1] + p.rotation[2], 0, 1e-12);
}

QByteArray zipOf(const std::vector<std::tuple<std::string, std::uint16_t, QByteArray, std::uint32_t>> &entries)
{
    Vorn::ZipWriter zip;
    for (const auto &[name, method, data, claimed] : entries)
        EXPECT_TRUE(zip.addEntry(name, method, reinterpret_cast<const std::uint8_t *>(data.constData()),
                                 std::uint64_t(data.size()), 0, claimed));
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(zip.finish(out));
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

TEST(MvrArchive, FindsAndReadsEntries)
{
    // A raw DEFLATE stream of one stored block holding "hello", whose
    // directory claims almost 4 GB: the entry reads, or fails, but never
    // allocates what it claims.
    const QByteArray deflated = QByteArray("\x01\x05\x00\xfa\xff", 5) + "hello";
    const QByteArray file = zipOf({{"GeneralSceneDescription.XML", 0, "<x/>", 4},
                                   {"generalscenedescription.xml", 0, "<y/>", 4},
                                   {"dir/", 0, "", 0},
                                   {"Chair.3DS", 0, "", 0},
                                   {"spot.gdtf", 8, deflated, 0xFFFFFFF0u}});
    Vorn::MvrArchive archive;
    QString error;
    ASSERT_TRUE(Vorn::openMvrArchive(archive, file, &error)) << error.toStdString();
    EXPECT_EQ(archive.names.size(), 4);
    EXPECT_EQ(archive.sceneDescriptionBytes(), QByteArray("<x/>"));
    EXPECT_EQ(Vorn::resolveMvrResource(archive, QStringLiteral("chair"), false), QStringLiteral("Chair.3DS"));
    EXPECT_TRUE(Vorn::resolveMvrResource(archive, QStringLiteral("chair"), true).isEmpty());
    EXPECT_EQ(Vorn::resolveMvrResource(archive, QStringLiteral("Spot"), true), QStringLiteral("spot.gdtf"));
    EXPECT_TRUE(Vorn::resolveMvrResource(archive, QStringLiteral("   "), false).isEmpty());
    QByteArray out("x");
    EXPECT_TRUE(archive.readEntry(QStringLiteral("Chair.3DS"), out));
    EXPECT_TRUE(out.isEmpty());
    if (archive.readEntry(QStringLiteral("spot.gdtf"), out))
        EXPECT_EQ(out, QByteArray("hello"));

    bool unsupported = false;
    EXPECT_FALSE(Vorn::openMvrArchive(archive, "not a zip", &error, &unsupported));
    EXPECT_EQ(error, QStringLiteral("The file is not a ZIP archive."));
    EXPECT_FALSE(unsupported);
    QByteArray other = zipOf({{"a.bin", 0, "x", 1}});
    other[other.indexOf("PK\x01\x02") + 10] = 12; // the directory's compression method
    EXPECT_FALSE(Vorn::openMvrArchive(archive, other, &error, &unsupported));
    EXPECT_EQ(error, QStringLiteral("The archive uses an unsupported compression method (12)."));
    EXPECT_TRUE(unsupported);
    EXPECT_TRUE(archive.names.isEmpty());
}

TEST(MvrArchiveWriter, NamesAddedFiles)
{
    EXPECT_EQ(Vorn::mvrArchiveFileName(QStringLiteral("models/Truss 12 (rev B).3DS")),
              QStringLiteral("Truss_12__rev_B_.3DS"));
    EXPECT_EQ(Vorn::mvrArchiveFileName(QStringLiteral(".glb")), QStringLiteral("_glb"));
    Vorn::MvrArchiveWriter writer;
    const struct
    {
        const char *name;
        QByteArray data;
        const char *stored;
    } adds[] = {
        {"GeneralSceneDescription.xml", "s", "GeneralSceneDescription_2.xml"},
        {"a.glb", "X", "a.glb"},
        {"a.glb", "X", "a.glb"},
        {"a.glb", "Y", "a_2.glb"},
        {"A.GLB", "X", "A_3.GLB"}, // a_2.glb is taken by other data
        {"", "e", "file"},
        {"dir/", "f", "file_2"},
        {"x.tar.gz", "g", "x_tar.gz"},
    };
    for (const auto &add : adds)
        EXPECT_EQ(writer.addFile(QString::fromLatin1(add.name), add.data, true), QLatin1StringView(add.stored))
            << add.name;
    EXPECT_EQ(writer.entries.size(), 7);

    writer.sceneDescription = "<GeneralSceneDescription/>";
    QByteArray file;
    ASSERT_TRUE(writer.save(file));
    Vorn::MvrArchive archive;
    ASSERT_TRUE(Vorn::openMvrArchive(archive, file));
    QByteArray out;
    ASSERT_TRUE(archive.readEntry(QStringLiteral("a_2.glb"), out));
    EXPECT_EQ(out, QByteArray("Y"));
    EXPECT_EQ(archive.names.first(), QStringLiteral("GeneralSceneDescription.xml"));
}

} // namespace
