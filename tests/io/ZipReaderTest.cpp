// The ZIP reader lists every archive the way Python's zipfile does (names as
// stored, methods, flags, CRC-32 values, sizes) and extracts every stored or
// deflated entry byte for byte: archives written by zipfile with all its
// options and the real GDTF and MVR files alike. It finds the end record the
// way the format's readers must (the nearest to the end, behind a comment of
// up to 65,535 bytes), refuses ZIP64 with its own status, keeps what it read
// of a damaged directory, and refuses entries it cannot read without ever
// crashing on damaged bytes. A deflated entry cannot expand past its declared
// size.

#include "IoTestSupport.h"

#include "io/zip/InflateRaw.h"
#include "io/zip/ZipReader.h"
#include "io/zip/ZipWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>

namespace {

using VornIoTest::Bytes;

void putU16(Bytes &bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

void putU32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    putU16(bytes, at, std::uint16_t(value));
    putU16(bytes, at + 2, std::uint16_t(value >> 16));
}

std::uint32_t getU32(const Bytes &bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

struct Item
{
    std::string name;
    Bytes data;
    bool deflate = false;
};

// An archive of the given entries, written by the program's own writer (which
// Python's zipfile and unzip check in ZipWriterTest); the layout is the plain
// one: local headers and data, the directory, a 22-byte end record.
Bytes archiveOf(const std::vector<Item> &items)
{
    Vorn::ZipWriter writer;
    for (const Item &item : items) {
        const Bytes stored = item.deflate ? VornIoTest::zlibDeflateRaw(item.data, 6, Z_DEFAULT_STRATEGY) : item.data;
        EXPECT_TRUE(writer.addEntry(item.name, item.deflate ? 8 : 0, stored.data(), stored.size(),
                                    VornIoTest::zlibCrc32(item.data), std::uint32_t(item.data.size())));
    }
    Bytes out;
    EXPECT_TRUE(writer.finish(out));
    return out;
}

std::size_t directoryOffset(const Bytes &archive)
{
    return getU32(archive, archive.size() - 22 + 16);
}

// Offset of the n-th central directory header (names of the plain layout).
std::size_t centralHeader(const Bytes &archive, int n)
{
    std::size_t at = directoryOffset(archive);
    for (int i = 0; i < n; ++i)
        at += 46 + (archive[at + 28] | archive[at + 29] << 8);
    return at;
}

const std::vector<Item> &threeItems()
{
    static const std::vector<Item> items = {
        {"description.xml", VornIoTest::proseBytes(4000), true},
        {"models/", {}, false},
        {"thumbnail.png", VornIoTest::noiseBytes(700), false},
    };
    return items;
}

struct Opened
{
    bool ok = false;
    int status = -1;
    std::vector<std::string> names;
};

Opened openArchive(const Bytes &archive)
{
    Vorn::ZipReader reader;
    Opened result;
    result.ok = reader.open(archive.data(), archive.size());
    result.status = reader.status;
    for (const auto &entry : reader.entries)
        result.names.push_back(entry.name);
    return result;
}

TEST(ZipReader, FindsTheEndRecordAndReadsTheDirectoryAsTheFormatSays)
{
    const Bytes plain = archiveOf(threeItems());
    const std::vector<std::string> allNames = {"description.xml", "models/", "thumbnail.png"};

    Bytes emptyEnd(22, 0);
    putU32(emptyEnd, 0, 0x06054b50);

    const auto withComment = [&](std::size_t length, const Bytes &start = {}) {
        Bytes archive = plain;
        Bytes comment = start;
        comment.resize(length, 'c');
        putU16(archive, archive.size() - 2, std::uint16_t(length));
        archive.insert(archive.end(), comment.begin(), comment.end());
        return archive;
    };
    Bytes fakeEnd(22, 0); // an end record of an empty archive inside the comment
    putU32(fakeEnd, 0, 0x06054b50);

    const auto patched = [&](auto change) {
        Bytes archive = plain;
        change(archive);
        return archive;
    };
    const std::size_t end = plain.size() - 22;

    struct Case
    {
        const char *name;
        Bytes archive;
        bool ok;
        int status;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"21 bytes", Bytes(emptyEnd.begin(), emptyEnd.begin() + 21), false, 1, {}},
        {"an empty end record alone", emptyEnd, true, 0, {}},
        {"a plain archive", plain, true, 0, allNames},
        {"a 65,535-byte comment", withComment(65535), true, 0, allNames},
        {"a 65,536-byte comment", withComment(65536), false, 1, {}},
        {"an end record inside the comment wins", withComment(40, fakeEnd), true, 0, {}},
        {"total of 0xFFFF", patched([&](Bytes &a) { putU16(a, end + 10, 0xFFFF); }), false, 2, {}},
        {"directory size 0xFFFFFFFF", patched([&](Bytes &a) { putU32(a, end + 12, 0xFFFFFFFF); }), false, 2, {}},
        {"directory offset 0xFFFFFFFF", patched([&](Bytes &a) { putU32(a, end + 16, 0xFFFFFFFF); }), false, 2, {}},
        {"total larger than the directory", patched([&](Bytes &a) { putU16(a, end + 10, 5); }), true, 0, allNames},
        {"total smaller than the directory", patched([&](Bytes &a) { putU16(a, end + 10, 2); }), true, 0,
         {"description.xml", "models/"}},
        {"directory beyond the data",
         patched([&](Bytes &a) { putU32(a, end + 16, std::uint32_t(a.size() - 40)); }), false, 1, {}},
        {"damaged second header", patched([&](Bytes &a) { a[centralHeader(a, 1)] = 'X'; }), false, 1,
         {"description.xml"}},
        {"ZIP64 size in the second header",
         patched([&](Bytes &a) { putU32(a, centralHeader(a, 1) + 20, 0xFFFFFFFF); }), false, 2, {}},
        {"ZIP64 offset in the last header",
         patched([&](Bytes &a) { putU32(a, centralHeader(a, 2) + 42, 0xFFFFFFFF); }), false, 2, {}},
        {"name running past the directory",
         patched([&](Bytes &a) { putU16(a, centralHeader(a, 2) + 28, 500); }), false, 1,
         {"description.xml", "models/"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = openArchive(c.archive);
        EXPECT_EQ(opened.ok, c.ok);
        EXPECT_EQ(opened.status, c.status);
        EXPECT_EQ(opened.names, c.names);
    }
}

TEST(ZipReader, ReadsWhatItCanAndRefusesTheRest)
{
    const Bytes prose = VornIoTest::proseBytes(4000);
    const Bytes plain = archiveOf({{"a.xml", prose, true}, {"b.bin", VornIoTest::toBytes("12345"), false},
                                   {"b.bin", VornIoTest::toBytes("duplicate"), false}});

    struct Case
    {
        const char *name;
        int entry;
        std::function<void(Bytes &)> change;
        bool ok;
        Bytes expected;
        const char *message;
    };
    const auto header = [](const Bytes &a, int n) { return centralHeader(a, n); };
    const std::vector<Case> cases = {
        {"deflated entry", 0, [](Bytes &) {}, true, prose, ""},
        {"stored entry", 1, [](Bytes &) {}, true, VornIoTest::toBytes("12345"), ""},
        {"duplicate names are both there", 2, [](Bytes &) {}, true, VornIoTest::toBytes("duplicate"), ""},
        {"wrong CRC-32 is not checked", 0, [&](Bytes &a) { putU32(a, header(a, 0) + 16, 0xDEADBEEF); }, true,
         prose, ""},
        {"stored sizes that disagree: the compressed size counts", 1,
         [&](Bytes &a) {
             putU32(a, header(a, 1) + 20, 4);
             putU32(a, header(a, 1) + 24, 5);
         },
         true, VornIoTest::toBytes("1234"), ""},
        {"encrypted entry", 1, [&](Bytes &a) { a[header(a, 1) + 8] |= 1; }, false, {}, "encrypted"},
        {"another method", 1, [&](Bytes &a) { putU16(a, header(a, 1) + 10, 12); }, false, {},
         "unsupported compression method"},
        {"local header outside the archive", 1,
         [&](Bytes &a) { putU32(a, header(a, 1) + 42, std::uint32_t(a.size() - 10)); }, false, {},
         "local header lies outside"},
        {"local header signature missing", 1, [&](Bytes &a) { a[getU32(a, header(a, 1) + 42)] = 'X'; }, false,
         {}, "damaged local header"},
        {"data past the end", 1, [&](Bytes &a) { putU32(a, header(a, 1) + 20, std::uint32_t(a.size())); }, false,
         {}, "runs past the end"},
        {"deflated data growing past its declared size", 0,
         [&](Bytes &a) { putU32(a, header(a, 0) + 24, 100); }, false, {}, "exceeds the limit of 100 bytes"},
        {"damaged deflate data", 0, [&](Bytes &a) { a[getU32(a, header(a, 0) + 42) + 30 + 5] = 0xFF; }, false, {},
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes archive = plain;
        c.change(archive);
        Vorn::ZipReader reader;
        ASSERT_TRUE(reader.open(archive.data(), archive.size()));
        ASSERT_EQ(reader.entries.size(), 3u);
        Bytes out = {'o', 'l', 'd'};
        std::string error;
        EXPECT_EQ(reader.read(reader.entries[std::size_t(c.entry)], out, &error), c.ok) << error;
        if (c.ok)
            EXPECT_TRUE(out == c.expected);
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Python's view of archives, keyed by path.
QJsonObject pythonListing(const QStringList &paths)
{
    QString error;
    const QByteArray json = VornIoTest::runZipOracle(QStringList{QStringLiteral("list")} + paths, &error);
    EXPECT_FALSE(json.isEmpty()) << error.toStdString();
    return QJsonDocument::fromJson(json).object();
}

// expectSameAsPython: our listing equals zipfile's, and every entry zipfile
// could read we read to the same bytes; the others we refuse.
void expectSameAsPython(const QString &path, const QJsonObject &python)
{
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(python.value(QStringLiteral("ok")).toBool()) << python.value(QStringLiteral("error")).toString().toStdString();
    const Bytes archive = VornIoTest::readBytes(path);
    Vorn::ZipReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(archive.data(), archive.size(), &error)) << error;
    const QJsonArray entries = python.value(QStringLiteral("entries")).toArray();
    ASSERT_EQ(reader.entries.size(), std::size_t(entries.size()));
    for (std::size_t i = 0; i < reader.entries.size(); ++i) {
        const Vorn::ZipReader::Entry &ours = reader.entries[i];
        const QJsonObject theirs = entries[qsizetype(i)].toObject();
        SCOPED_TRACE(ours.name);
        EXPECT_EQ(QByteArray::fromStdString(ours.name).toHex(), theirs.value(QStringLiteral("name")).toString().toLatin1());
        EXPECT_EQ(ours.method, theirs.value(QStringLiteral("method")).toInt());
        EXPECT_EQ(ours.flags, theirs.value(QStringLiteral("flags")).toInt());
        EXPECT_EQ(ours.crc32, std::uint32_t(theirs.value(QStringLiteral("crc32")).toDouble()));
        EXPECT_EQ(ours.compressedSize, std::uint32_t(theirs.value(QStringLiteral("compressedSize")).toDouble()));
        EXPECT_EQ(ours.uncompressedSize, std::uint32_t(theirs.value(QStringLiteral("uncompressedSize")).toDouble()));

        Bytes data;
        const bool read = reader.read(ours, data, &error);
        if (ours.method != 0 && ours.method != 8) {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(VornIoTest::sha256(data), theirs.value(QStringLiteral("sha256")).toString());
        EXPECT_EQ(VornIoTest::zlibCrc32(data), ours.crc32);
        EXPECT_EQ(data.size(), ours.uncompressedSize);
    }
}

TEST(ZipReader, ListsAndExtractsWhatPythonsZipfileWrites)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    const QByteArray made = VornIoTest::runZipOracle({QStringLiteral("make"), folder.path()}, &error);
    ASSERT_FALSE(made.isEmpty()) << error.toStdString();
    QStringList paths;
    for (const QJsonValue name : QJsonDocument::fromJson(made).array()) {
        if (name.toString() != QLatin1String("many-entries.zip"))
            paths.append(folder.filePath(name.toString()));
    }
    ASSERT_EQ(paths.size(), 6);
    const QJsonObject python = pythonListing(paths);
    for (const QString &path : paths)
        expectSameAsPython(path, python.value(path).toObject());

    // Every entry of the descriptor archive has flag bit 3 and still reads:
    // sizes come from the directory, never from the local header.
    const Bytes described = VornIoTest::readBytes(folder.filePath(QStringLiteral("descriptors.zip")));
    Vorn::ZipReader reader;
    ASSERT_TRUE(reader.open(described.data(), described.size()));
    ASSERT_EQ(reader.entries.size(), 4u);
    for (const auto &entry : reader.entries)
        EXPECT_TRUE(entry.flags & 0x8u) << entry.name;

    // 65,535 entries: zipfile writes a ZIP64 end record, which is refused.
    const Bytes many = VornIoTest::readBytes(folder.filePath(QStringLiteral("many-entries.zip")));
    ASSERT_FALSE(many.empty());
    EXPECT_FALSE(reader.open(many.data(), many.size()));
    EXPECT_EQ(reader.status, Vorn::ZipReader::Zip64);
    EXPECT_TRUE(reader.entries.empty());
}

TEST(ZipReader, ListsAndExtractsEveryEntryOfTheRealGdtfAndMvrFiles)
{
    const QString folder = VornIoTest::gdtfMvrFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no GDTF/MVR test data on this machine";

    // From the test data's README: entries, stored, deflated, with a data
    // descriptor, with the UTF-8 name flag.
    struct Expected
    {
        const char *file;
        int entries, stored, deflated, described, utf8;
    };
    const Expected files[] = {
        {"Robe_Lighting@Robin_Tetra2@04062021.gdtf", 5, 5, 0, 0, 0},
        {"Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf", 14, 14, 0, 0, 0},
        {"BlenderDMX@LED_PAR_64_RGBW@v0.3.gdtf", 5, 4, 1, 0, 0},
        {"BlenderDMX@Source_Four@v0.2.gdtf", 2, 1, 1, 0, 0},
        {"Test@Channel_Layout_Test@v1_first_try.gdtf", 1, 1, 0, 0, 0},
        {"virtual_channel.gdtf", 1, 1, 0, 0, 0},
        {"Generic@RGBW8@test.gdtf", 1, 1, 0, 0, 0},
        {"allWorking.gdtf", 16, 16, 0, 16, 0},
        {"basic_fixture.mvr", 2, 0, 2, 0, 0},
        {"scene_objects.mvr", 106, 0, 106, 0, 1},
        {"demo_show.mvr", 897, 897, 0, 0, 0},
        {"basic_gdtf.mvr", 10, 0, 10, 0, 0},
    };
    QStringList paths;
    for (const Expected &file : files)
        paths.append(folder + QLatin1Char('/') + QString::fromLatin1(file.file));
    const QJsonObject python = pythonListing(paths);

    for (const Expected &file : files) {
        SCOPED_TRACE(file.file);
        const QString path = folder + QLatin1Char('/') + QString::fromLatin1(file.file);
        const Bytes archive = VornIoTest::readBytes(path);
        Vorn::ZipReader reader;
        ASSERT_TRUE(reader.open(archive.data(), archive.size()));
        int stored = 0, deflated = 0, described = 0, utf8 = 0;
        for (const auto &entry : reader.entries) {
            stored += entry.method == 0;
            deflated += entry.method == 8;
            described += (entry.flags & 0x8u) != 0;
            utf8 += (entry.flags & 0x800u) != 0;
        }
        EXPECT_EQ(int(reader.entries.size()), file.entries);
        EXPECT_EQ(stored, file.stored);
        EXPECT_EQ(deflated, file.deflated);
        EXPECT_EQ(described, file.described);
        EXPECT_EQ(utf8, file.utf8);
        expectSameAsPython(path, python.value(path).toObject());
    }
}

TEST(ZipReader, DamagedArchivesNeverCrash)
{
    const Bytes plain = archiveOf(threeItems());
    std::mt19937 random(27);
    for (int round = 0; round < 3000; ++round) {
        Bytes archive = plain;
        const int flips = 1 + int(random() % 6);
        for (int f = 0; f < flips; ++f) {
            // Most damage goes where it matters: the directory and end record.
            const std::size_t from = random() % 2 ? directoryOffset(plain) : 0;
            archive[from + random() % (archive.size() - from)] = std::uint8_t(random());
        }
        if (random() % 8 == 0)
            archive.resize(random() % archive.size());
        Vorn::ZipReader reader;
        if (!reader.open(archive.data(), archive.size()))
            continue;
        for (const auto &entry : reader.entries) {
            Bytes out;
            (void)reader.read(entry, out);
        }
    }
}

// The fuzzing seeds (fuzz/corpus/Zip and Deflate) are what their names say:
// every archive lists and reads (but the one whose end record marks ZIP64),
// every stream decodes.
TEST(ZipReader, SeedCorporaAreValidInputs)
{
    const QDir corpus(QStringLiteral(VORN_FUZZ_CORPUS_DIR));
    const QStringList archives = QDir(corpus.filePath(QStringLiteral("Zip"))).entryList(QDir::Files);
    ASSERT_GE(archives.size(), 5);
    for (const QString &name : archives) {
        SCOPED_TRACE(name.toStdString());
        const Bytes archive = VornIoTest::readBytes(corpus.filePath(QStringLiteral("Zip/") + name));
        Vorn::ZipReader reader;
        const bool opened = reader.open(archive.data(), archive.size());
        EXPECT_EQ(opened, !name.contains(QLatin1String("zip64")));
        for (const auto &entry : reader.entries) {
            Bytes out;
            EXPECT_TRUE(reader.read(entry, out)) << entry.name;
        }
    }
    const QStringList streams = QDir(corpus.filePath(QStringLiteral("Deflate"))).entryList(QDir::Files);
    ASSERT_GE(streams.size(), 5);
    for (const QString &name : streams) {
        const Bytes stream = VornIoTest::readBytes(corpus.filePath(QStringLiteral("Deflate/") + name));
        Bytes out;
        std::string error;
        EXPECT_TRUE(Vorn::inflateRaw(stream.data(), stream.size(), 0, out, &error)) << name.toStdString() << ": " << error;
        EXPECT_EQ(out.empty(), name.startsWith(QLatin1String("empty"))) << name.toStdString();
    }
}

} // namespace
