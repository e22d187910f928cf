// A GDTF description becomes a fixture record: each real fixture file gives
// the names, maker, FixtureTypeID, DMX modes with the footprints a patch must
// reserve (repeated cells counted once per GeometryReference, each DMX break
// counted), its geometry nodes and the models they show, found in the
// archive. The streaming rules hold for crafted documents: names fall back on
// each other, the last revision and weight win, Position matrices are stored
// transposed with the translation in place, parents skip elements that are
// not geometry nodes, the first qualifying beam gives the photometric values,
// the first real Pan and Tilt ranges are kept. Damaged documents give the
// reader's two messages and keep what was read before the damage.

#include "IoTestSupport.h"

#include "io/gdtf/GdtfDescription.h"
#include "io/zip/ZipReader.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using Vorn::GdtfImporter::GdtfFixture;
using VornIoTest::Bytes;

// The first entry named exactly name, read; empty when there is none.
Bytes entryOf(const Bytes &archive, const std::string &name, Vorn::ZipReader *keep = nullptr)
{
    Vorn::ZipReader local;
    Vorn::ZipReader &reader = keep ? *keep : local;
    if (!reader.open(archive.data(), archive.size()))
        return {};
    for (const auto &entry : reader.entries) {
        if (entry.name == name) {
            Bytes out;
            return reader.read(entry, out) ? out : Bytes();
        }
    }
    return {};
}

struct Mode
{
    const char *name;
    int footprint;
};

struct RealFixture
{
    const char *file;
    const char *name;
    const char *manufacturer;
    const char *fixtureTypeId;
    std::vector<Mode> modes;
    int geometries, axes, beams, references; // nodes by element kind
    int meshFiles; // distinct model files of the nodes, all present in the archive
};

// From the test data's README. Kinds of geometry other than these four are
// passed over by the reader (the MMX Blade's six WiringObjects).
const std::vector<RealFixture> &realFixtures()
{
    static const std::vector<RealFixture> fixtures = {
        {"Robe_Lighting@Robin_Tetra2@04062021.gdtf", "Robin Tetra2", "Robe Lighting",
         "5A7B5195-AF40-4BDA-A658-CBAA98DFF9C0",
         {{"Mode 1-Wash", 34}, {"Mode 2-Pattern", 56}, {"Mode 3-Pixel RGB", 97}, {"Mode 4-Pixel RGBW", 115},
          {"Mode 5-Pattern full RGB", 110}, {"Mode 6-Pattern full RGBW", 128}},
         39, 6, 4, 120, 3},
        {"Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf", "Robin MMX Blade", "Robe Lighting",
         "1B290464-9CF9-4086-9FFA-1EE4AEEDF624",
         {{"Mode 1 - Standard", 45}, {"Mode 2 - Reduced", 39}, {"Mode 3 - 8 bit", 37}}, 2, 2, 1, 0, 3},
        {"BlenderDMX@LED_PAR_64_RGBW@v0.3.gdtf", "LED PAR 64 RGBW", "BlenderDMX",
         "A797001F-5D8E-4A76-934A-9B80C0834E40", {{"Default", 5}}, 1, 1, 1, 0, 3},
        {"BlenderDMX@Source_Four@v0.2.gdtf", "Source Four", "BlenderDMX", "876BCC88-4A40-4C61-B47F-163EF3608DD7",
         {{"Default", 1}}, 1, 0, 1, 0, 1},
        {"Test@Channel_Layout_Test@v1_first_try.gdtf", "Channel Layout Test", "Test",
         "ADDCC9A3-54D1-43D1-AF61-47FE73006550", {{"Mode 1", 20}}, 2, 0, 0, 2, 0},
        {"virtual_channel.gdtf", "Basic Conventional", "Test Moritz File", "523D7737-D5DB-4ABC-A03D-0FE2EA8CC216",
         {{"Default", 2}}, 2, 0, 1, 1, 0},
        {"Generic@RGBW8@test.gdtf", "RGBW8", "Generic", "E6E44F65-4F1D-4B62-B614-9AB1F6C0C2D1", {{"Default", 4}}, 1,
         0, 1, 0, 0},
        {"allWorking.gdtf", "Alpha Spot QWO 800", "Clay Paky", "704D7B2C-7F05-0000-402D-C1C737F13F46",
         {{"Standard Mode (32 ch)", 32}}, 1, 2, 1, 0, 0},
    };
    return fixtures;
}

void expectModes(const GdtfFixture &fixture, const std::vector<Mode> &modes)
{
    ASSERT_EQ(fixture.modes.size(), qsizetype(modes.size()));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(fixture.modes[qsizetype(i)].name.toStdString(), modes[i].name);
        EXPECT_EQ(fixture.modes[qsizetype(i)].footprint, modes[i].footprint) << modes[i].name;
    }
}

TEST(GdtfDescription, RealFixtureFilesGiveTheirNamesModesAndGeometry)
{
    const QString folder = VornIoTest::gdtfMvrFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no GDTF/MVR test data on this machine";
    for (const RealFixture &expected : realFixtures()) {
        SCOPED_TRACE(expected.file);
        const Bytes archive = VornIoTest::readBytes(folder + QLatin1Char('/') + QString::fromLatin1(expected.file));
        Vorn::ZipReader reader;
        const Bytes xml = entryOf(archive, "description.xml", &reader);
        ASSERT_FALSE(xml.empty());
        const GdtfFixture fixture = Vorn::GdtfImporter::parseDescription(VornIoTest::toQByteArray(xml));
        ASSERT_TRUE(fixture.ok) << fixture.error.toStdString();
        EXPECT_EQ(fixture.name.toStdString(), expected.name);
        EXPECT_EQ(fixture.manufacturer.toStdString(), expected.manufacturer);
        EXPECT_EQ(fixture.fixtureTypeId.toStdString(), expected.fixtureTypeId);
        expectModes(fixture, expected.modes);

        int axes = 0, references = 0;
        QSet<QString> meshFiles;
        QSet<std::string> entries;
        for (const auto &entry : reader.entries)
            entries.insert(entry.name);
        for (const auto &node : fixture.geometries) {
            axes += node.isAxis;
            references += node.isReference;
            if (node.isReference) {
                EXPECT_FALSE(node.referencedGeometry.isEmpty()) << node.name.toStdString();
            }
            EXPECT_LT(node.parent, int(&node - fixture.geometries.data())) << node.name.toStdString();
            if (!node.modelFile.isEmpty()) {
                meshFiles.insert(node.modelFile);
                const std::string file = node.modelFile.toStdString();
                EXPECT_TRUE(entries.contains("models/gltf/" + file + ".glb") || entries.contains("models/3ds/" + file + ".3ds"))
                    << "the model of " << node.name.toStdString() << " is not in the archive: " << file;
            }
        }
        EXPECT_EQ(int(fixture.geometries.size()), expected.geometries + expected.axes + expected.beams + expected.references);
        EXPECT_EQ(axes, expected.axes);
        EXPECT_EQ(references, expected.references);
        EXPECT_EQ(int(meshFiles.size()), expected.meshFiles);
    }
}

TEST(GdtfDescription, FixtureTypesEmbeddedInMvrScenesGiveTheirModes)
{
    const QString folder = VornIoTest::gdtfMvrFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no GDTF/MVR test data on this machine";
    struct Embedded
    {
        const char *scene, *entry, *manufacturer, *name;
        std::vector<Mode> modes;
    };
    const Embedded fixtures[] = {
        {"demo_show.mvr", "Clay Paky@Alpha Spot QWO 800@r3048.gdtf", "Clay Paky", "Alpha Spot QWO 800",
         {{"Standard [Lamp Dmx] [Color Mixing=Cmy]", 32}, {"Standard [Color Mixing=Cmy]", 31},
          {"Standard [Lamp Dmx] [Color Mixing=Rgb]", 32}, {"Standard [Color Mixing=Rgb]", 31},
          {"Vector [Lamp Dmx] [Color Mixing=Cmy]", 36}, {"Vector [Color Mixing=Cmy]", 35},
          {"Vector [Lamp Dmx] [Color Mixing=Rgb]", 36}, {"Vector [Color Mixing=Rgb]", 35}}},
        {"demo_show.mvr", "ADB@ALC4@r3012.gdtf", "ADB", "ALC4",
         {{"Standard [CT Mode=7 Step Preset]", 5}, {"Standard [CT Mode=Linear]", 5},
          {"Matrix [CT Mode=7 Step Preset]", 20}, {"Matrix [CT Mode=Linear]", 20},
          {"Extended [CT Mode=7 Step Preset]", 21}, {"Extended [CT Mode=Linear]", 21}}},
        {"demo_show.mvr", "Clay Paky@A.leda Wash K20@r3044.gdtf", "Clay Paky", "A.leda Wash K20",
         {{"Standard", 20}, {"Shapes", 31}, {"Extended", 131}, {"Extended RGBW", 168}}},
        {"demo_show.mvr", "Robe@Robin MMX Spot@r3046.gdtf", "Robe", "Robin MMX Spot",
         {{"1", 38}, {"2", 31}, {"3", 29}, {"4", 40}}},
        {"demo_show.mvr", "Robe@Robin MMX WashBeam@r3039.gdtf", "Robe", "Robin MMX WashBeam",
         {{"1", 34}, {"2", 29}, {"3", 27}}},
        {"basic_gdtf.mvr", "Robin MegaPointe.gdtf", "Robe Lighting", "Robin MegaPointe",
         {{"Mode 1 - Standard 16 - bit", 39}, {"Mode 2 - Reduced 8 - bit", 34}}},
        {"scene_objects.mvr", "Custom@Light_Source_Pendant_44deg@fix_beam.gdtf", "Custom",
         "Light Source Pendant 44deg", {{"DMX Mode", 1}}},
        {"basic_fixture.mvr", "LED PAR 64 RGBW.gdtf", "BlenderDMX", "LED PAR 64 RGBW", {{"Default", 5}}},
    };
    for (const Embedded &expected : fixtures) {
        SCOPED_TRACE(std::string(expected.scene) + " / " + expected.entry);
        const Bytes scene = VornIoTest::readBytes(folder + QLatin1Char('/') + QString::fromLatin1(expected.scene));
        const Bytes gdtf = entryOf(scene, expected.entry);
        ASSERT_FALSE(gdtf.empty());
        const GdtfFixture fixture =
            Vorn::GdtfImporter::parseDescription(VornIoTest::toQByteArray(entryOf(gdtf, "description.xml")));
        ASSERT_TRUE(fixture.ok) << fixture.error.toStdString();
        EXPECT_EQ(fixture.manufacturer.toStdString(), expected.manufacturer);
        EXPECT_EQ(fixture.name.toStdString(), expected.name);
        expectModes(fixture, expected.modes);
    }
}

TEST(GdtfDescription, RepeatedCellsAndDmxBreaksCountInTheFootprint)
{
    const QString folder = VornIoTest::gdtfMvrFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no GDTF/MVR test data on this machine";
    // The published layout of the channel layout test: 11 channels in break
    // 1 (1.2 and 1.10 unused) and 9 in break 2, cells placed by the Breaks
    // of two GeometryReferences, "Overwrite" taking each reference's last.
    const Bytes archive = VornIoTest::readBytes(folder + QStringLiteral("/Test@Channel_Layout_Test@v1_first_try.gdtf"));
    const GdtfFixture fixture =
        Vorn::GdtfImporter::parseDescription(VornIoTest::toQByteArray(entryOf(archive, "description.xml")));
    ASSERT_EQ(fixture.modes.size(), 1);
    EXPECT_EQ(fixture.modes[0].footprint, 20);
    const QMap<int, int> expected{{1, 11}, {2, 9}};
    EXPECT_EQ(fixture.modes[0].breakFootprints, expected);
}

QByteArray document(const QString &fixtureAttributes, const QString &body,
                    const QString &rootAttributes = QStringLiteral("DataVersion=\"1.1\""))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GDTF %1><FixtureType %2>%3</FixtureType></GDTF>")
        .arg(rootAttributes, fixtureAttributes, body)
        .toUtf8();
}

GdtfFixture parse(const QString &body, const QString &fixtureAttributes = QStringLiteral("Name=\"N\""))
{
    return Vorn::GdtfImporter::parseDescription(document(fixtureAttributes, body));
}

TEST(GdtfDescription, NamesRevisionsAndWeights)
{
    GdtfFixture fixture = parse(QString(), QStringLiteral("LongName=\"Only Long\" Manufacturer=\"M\""));
    EXPECT_TRUE(fixture.ok);
    EXPECT_EQ(fixture.name, QStringLiteral("Only Long"));
    EXPECT_EQ(fixture.longName, QStringLiteral("Only Long"));
    EXPECT_EQ(fixture.manufacturer, QStringLiteral("M"));

    fixture = parse(QString(), QStringLiteral("Name=\"Short\" ShortName=\"S\" Description=\"D\" Thumbnail=\"thumb\""));
    EXPECT_EQ(fixture.longName, QStringLiteral("Short"));
    EXPECT_EQ(fixture.shortName, QStringLiteral("S"));
    EXPECT_EQ(fixture.description, QStringLiteral("D"));
    EXPECT_EQ(fixture.thumbnail, QStringLiteral("thumb"));

    fixture = parse(QStringLiteral("<Revisions><Revision Text=\"first\"/><Revision Text=\"second\"/>"
                                   "<Revision Text=\"\"/></Revisions>"
                                   "<PhysicalDescriptions><Properties><Weight Value=\"12.5\"/><Weight Value=\"0\"/>"
                                   "</Properties></PhysicalDescriptions>"));
    EXPECT_EQ(fixture.revision, QStringLiteral("second"));
    EXPECT_EQ(fixture.weight, 12.5);
    EXPECT_EQ(parse(QString()).revision, QStringLiteral("1.1")); // the root's DataVersion
}

TEST(GdtfDescription, PositionsAreStoredTransposedWithTheTranslationInPlace)
{
    using Transform = std::array<double, 12>;
    const Transform identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    struct Case
    {
        const char *name;
        QString position;
        Transform expected;
    };
    const Case cases[] = {
        {"identity lifted by 0.5", QStringLiteral("{1,0,0,0}{0,1,0,0}{0,0,1,0.5}{0,0,0,1}"),
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5}},
        {"quarter turn", QStringLiteral("{0,1,0,0}{-1,0,0,0}{0,0,1,0}{0,0,0,1}"), {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}},
        {"every number in its place", QStringLiteral("{1 2 3 4} {5 6 7 8} {9 10 11 12} {13 14 15 16}"),
         {1, 5, 9, 4, 2, 6, 10, 8, 3, 7, 11, 12}},
        {"exponents and signs", QStringLiteral("{1e0,+0,-0,2.5E-1}{0,1,0,-1e3}{0,0,1,.75}"),
         {1, 0, 0, 0.25, 0, 1, 0, -1000, 0, 0, 1, 0.75}},
        {"eleven numbers", QStringLiteral("{1,2,3,4}{5,6,7,8}{9,10,11}"), identity},
        {"no Position", QString(), identity},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString attribute = c.position.isNull() ? QString() : QStringLiteral(" Position=\"%1\"").arg(c.position);
        const GdtfFixture fixture = parse(QStringLiteral("<Geometries><Geometry Name=\"G\"%1/></Geometries>").arg(attribute));
        ASSERT_EQ(fixture.geometries.size(), 1);
        EXPECT_EQ(fixture.geometries[0].transform, c.expected);
    }
}

TEST(GdtfDescription, GeometryTreeParentsModelsAndReferences)
{
    const GdtfFixture fixture = parse(QStringLiteral(
        "<Models><Model Name=\"Body\" File=\"\" PrimitiveType=\"Cube\"/>"
        "<Model Name=\"Head\" File=\"head-a\" Length=\"0.3\" Width=\"0.2\" Height=\"0.1\" PrimitiveType=\"Undefined\"/>"
        "<Model Name=\"Head\" File=\"head-b\" Length=\"0.4\" Width=\"x\" Height=\"\"/></Models>"
        "<Geometries>"
        "<Geometry Name=\"Base\" Model=\"Body\">"
        "<Axis Name=\"Yoke\"><Axis Name=\"Head\" Model=\"Head\">"
        "<FilterColor Name=\"CMY\"><Geometry Name=\"Lens\"/></FilterColor>"
        "<Beam Name=\"Beam\" Model=\"Missing\"/></Axis></Axis>"
        "<GeometryReference Name=\"Cell 1\" Geometry=\"Cell\"><Break DMXBreak=\"1\" DMXOffset=\"4\"/></GeometryReference>"
        "</Geometry>"
        "<Geometry Name=\"Cell\"/>"
        "</Geometries>"));
    ASSERT_TRUE(fixture.ok);
    struct Node
    {
        const char *name;
        int parent;
        bool axis, reference;
        const char *modelFile;
    };
    const Node expected[] = {
        {"Base", -1, false, false, ""}, {"Yoke", 0, true, false, ""},    {"Head", 1, true, false, "head-b"},
        {"Lens", 2, false, false, ""},  {"Beam", 2, false, false, ""},   {"Cell 1", 0, false, true, ""},
        {"Cell", -1, false, false, ""},
    };
    ASSERT_EQ(fixture.geometries.size(), qsizetype(std::size(expected)));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto &node = fixture.geometries[qsizetype(i)];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(node.name.toStdString(), expected[i].name);
        EXPECT_EQ(node.parent, expected[i].parent);
        EXPECT_EQ(node.isAxis, expected[i].axis);
        EXPECT_EQ(node.isReference, expected[i].reference);
        EXPECT_EQ(node.modelFile.toStdString(), expected[i].modelFile);
    }
    EXPECT_EQ(fixture.geometries[5].referencedGeometry, QStringLiteral("Cell"));
    EXPECT_EQ(fixture.geometries[0].primitiveType, QStringLiteral("Cube"));
    // The later Model of a name wins for the nodes; the first File for the fixture.
    EXPECT_EQ(fixture.geometries[2].length, 0.4);
    EXPECT_EQ(fixture.geometries[2].width, 0.0);
    EXPECT_EQ(fixture.firstModelFile, QStringLiteral("head-a"));
}

TEST(GdtfDescription, DmxModesPhotometricsAndPanTilt)
{
    const GdtfFixture fixture = parse(QStringLiteral(
        "<Geometries>"
        "<Geometry Name=\"Body\" LuminousFlux=\"\" BeamAngle=\"\" Type=\"Plain\">"
        "<Beam Name=\"Dark\" LuminousFlux=\"0\" BeamAngle=\"0\" PowerConsumption=\"0\" ColorTemperature=\"0\"/>"
        "<Beam Name=\"Lit\" LuminousFlux=\"20000\" BeamAngle=\"25\" PowerConsumption=\"800\" ColorTemperature=\"6500\"/>"
        "<Beam Name=\"Later\" LuminousFlux=\"1\" BeamAngle=\"1\"/>"
        "<GeometryReference Name=\"Cell 1\" Geometry=\"Cell\"><Break DMXBreak=\"1\" DMXOffset=\"2\"/></GeometryReference>"
        "<GeometryReference Name=\"Cell 2\" Geometry=\"Cell\"><Break DMXBreak=\"1\" DMXOffset=\"4\"/></GeometryReference>"
        "<GeometryReference Name=\"Cell 3\" Geometry=\"Cell\"><Break DMXBreak=\"1\" DMXOffset=\"6\"/></GeometryReference>"
        "</Geometry>"
        "<Geometry Name=\"Cell\"><Beam Name=\"Pixel\"/></Geometry>"
        "</Geometries>"
        "<DMXModes>"
        "<DMXMode Name=\"Offsets\" Geometry=\"Body\"><DMXChannels>"
        "<DMXChannel Offset=\"1\" Geometry=\"Yoke\"><LogicalChannel Attribute=\"Pan\">"
        "<ChannelFunction Attribute=\"Pan\" PhysicalFrom=\"0\" PhysicalTo=\"2\"/>"
        "<ChannelFunction Attribute=\"Pan\" PhysicalFrom=\"270\" PhysicalTo=\"-270\"/>"
        "<ChannelFunction Attribute=\"Pan\" PhysicalFrom=\"-180\" PhysicalTo=\"180\"/>"
        "</LogicalChannel></DMXChannel>"
        "<DMXChannel Offset=\"2, 3\" Geometry=\"Head\"><LogicalChannel Attribute=\"Tilt\">"
        "<ChannelFunction Attribute=\"Tilt\" PhysicalFrom=\"-135\" PhysicalTo=\"135\"/></LogicalChannel></DMXChannel>"
        "<DMXChannel Offset=\"None\" Geometry=\"Body\"/>"
        "</DMXChannels></DMXMode>"
        "<DMXMode Name=\"Cells\" Geometry=\"Body\"><DMXChannels>"
        "<DMXChannel Offset=\"1\" Geometry=\"Body\"/>"
        "<DMXChannel Offset=\"1,2\" Geometry=\"Pixel\"/>"
        "</DMXChannels></DMXMode>"
        "<DMXMode Name=\"Empty\" Geometry=\"Body\"/>"
        "</DMXModes>"
        "<DMXMode Name=\"Outside the modes\"/>"));
    ASSERT_TRUE(fixture.ok);
    expectModes(fixture, {{"Offsets", 3}, {"Cells", 7}, {"Empty", 0}});
    EXPECT_EQ(fixture.modes[0].geometry, QStringLiteral("Body"));

    EXPECT_EQ(fixture.luminousFlux, 20000);
    EXPECT_EQ(fixture.beamAngle, 25);
    EXPECT_EQ(fixture.powerConsumption, 800);
    EXPECT_EQ(fixture.colorTemperature, 6500);

    EXPECT_EQ(fixture.panGeometry, QStringLiteral("Yoke"));
    EXPECT_EQ(fixture.tiltGeometry, QStringLiteral("Head"));
    EXPECT_EQ(fixture.panFrom, 270);
    EXPECT_EQ(fixture.panTo, -270);
    EXPECT_EQ(fixture.tiltFrom, -135);
    EXPECT_EQ(fixture.tiltTo, 135);
}

TEST(GdtfDescription, DamagedDescriptionsGiveTheReadersMessages)
{
    const QByteArray whole = document(QStringLiteral("Name=\"Cut\" Manufacturer=\"Maker\""),
                                      QStringLiteral("<DMXModes><DMXMode Name=\"First\"><DMXChannels>"
                                                     "<DMXChannel Offset=\"4\"/></DMXChannels></DMXMode>"
                                                     "<DMXMode Name=\"Second\"/></DMXModes>"));
    const QByteArray cut = whole.left(whole.indexOf("<DMXMode Name=\"Second\"") + 10);
    const QString parseError = QStringLiteral("description.xml parse error: ");
    const QString noName = QStringLiteral("description.xml has no FixtureType Name.");
    struct Case
    {
        const char *name;
        QByteArray xml;
        QString error; // prefix; empty: read fine
    };
    const Case cases[] = {
        {"empty", QByteArray(), parseError},
        {"not XML", QByteArray("PK\x03\x04 this is a ZIP, not a description"), parseError},
        {"text", QByteArray("GDTF fixture"), parseError},
        {"unclosed elements", QByteArray("<GDTF><FixtureType Name=\"X\">"), parseError},
        {"mismatched elements", QByteArray("<GDTF><FixtureType Name=\"X\"></GDTF></FixtureType>"), parseError},
        {"cut in the middle", cut, parseError},
        {"no FixtureType", QByteArray("<GDTF DataVersion=\"1.1\"><Other Name=\"X\"/></GDTF>"), noName},
        {"FixtureType without names", document(QStringLiteral("Manufacturer=\"M\""), QString()), noName},
        {"numbers that are no numbers",
         document(QStringLiteral("Name=\"X\""),
                  QStringLiteral("<Weight Value=\"heavy\"/><Geometries><Beam Name=\"B\" LuminousFlux=\"bright\" "
                                 "Position=\"{a,b,c}\"/></Geometries><DMXModes><DMXMode Name=\"M\"><DMXChannel "
                                 "Offset=\"one,two\"/></DMXMode></DMXModes>")),
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GdtfFixture fixture = Vorn::GdtfImporter::parseDescription(c.xml);
        EXPECT_EQ(fixture.ok, c.error.isEmpty());
        if (c.error == parseError) {
            EXPECT_TRUE(fixture.error.startsWith(parseError)) << fixture.error.toStdString();
            EXPECT_GT(fixture.error.size(), parseError.size()); // followed by the XML reader's own words
        } else {
            EXPECT_EQ(fixture.error, c.error);
        }
    }

    // What came before the cut is kept.
    const GdtfFixture kept = Vorn::GdtfImporter::parseDescription(cut);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(kept.name, QStringLiteral("Cut"));
    EXPECT_EQ(kept.manufacturer, QStringLiteral("Maker"));
    expectModes(kept, {{"First", 4}});

    const GdtfFixture odd = Vorn::GdtfImporter::parseDescription(cases[std::size(cases) - 1].xml);
    EXPECT_EQ(odd.weight, 0);
    EXPECT_EQ(odd.luminousFlux, 0);
    ASSERT_EQ(odd.modes.size(), 1);
    EXPECT_EQ(odd.modes[0].footprint, 0);
}

// The fuzzing seeds (fuzz/corpus/GdtfDescription) are whole, named fixtures.
TEST(GdtfDescription, SeedCorpusDescriptionsRead)
{
    const QDir folder(QStringLiteral(VORN_FUZZ_CORPUS_DIR "/GdtfDescription"));
    const QStringList names = folder.entryList(QDir::Files);
    ASSERT_GE(names.size(), 4);
    for (const QString &name : names) {
        const Bytes xml = VornIoTest::readBytes(folder.filePath(name));
        const GdtfFixture fixture = Vorn::GdtfImporter::parseDescription(VornIoTest::toQByteArray(xml));
        EXPECT_TRUE(fixture.ok) << name.toStdString() << ": " << fixture.error.toStdString();
        EXPECT_FALSE(fixture.modes.isEmpty()) << name.toStdString();
    }
}

} // namespace
