// Archives the ZIP writer makes are read back byte for byte by Python's
// zipfile, pass `unzip -t`, and list and extract through the program's own
// reader with the names, methods, CRC-32 values and sizes given. The same
// entries always give the same bytes (fixed time stamps, UTF-8 names). What
// the 32-bit format cannot hold is refused with a message, before any data is
// touched, and leaves the writer usable; a finished writer takes nothing more.

#include "IoTestSupport.h"

#include "io/zip/ZipReader.h"
#include "io/zip/ZipWriter.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using VornIoTest::Bytes;

struct Item
{
    std::string name;
    Bytes data;
    bool deflate;
};

std::vector<Item> sampleItems()
{
    return {
        {"description.xml", VornIoTest::proseBytes(30000), true},
        {"models/gltf/body.glb", VornIoTest::recordBytes(50000), true},
        {"thumbnail.png", VornIoTest::noiseBytes(5000), false},
        {"empty-stored", {}, false},
        {"empty-deflated", {}, true},
        {"models/", {}, false},
        {"Ünïcödé név.3ds", VornIoTest::proseBytes(700, 9), true},
    };
}

Bytes writeArchive(const std::vector<Item> &items)
{
    Vorn::ZipWriter writer;
    for (const Item &item : items) {
        const Bytes stored = item.deflate ? VornIoTest::zlibDeflateRaw(item.data, 9, Z_DEFAULT_STRATEGY) : item.data;
        EXPECT_TRUE(writer.addEntry(item.name, item.deflate ? 8 : 0, stored.data(), stored.size(),
                                    VornIoTest::zlibCrc32(item.data), std::uint32_t(item.data.size())))
            << writer.lastError;
    }
    Bytes out;
    EXPECT_TRUE(writer.finish(out)) << writer.lastError;
    return out;
}

TEST(ZipWriter, WritesArchivesThatZipfileUnzipAndTheReaderReadBack)
{
    const std::vector<Item> items = sampleItems();
    const Bytes archive = writeArchive(items);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("written.zip"));
    ASSERT_TRUE(VornIoTest::writeBytes(path, archive));

    QString output;
    EXPECT_TRUE(VornIoTest::unzipTest(path, &output)) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("No errors detected"))) << output.toStdString();

    QString error;
    const QByteArray json = VornIoTest::runZipOracle({QStringLiteral("list"), path}, &error);
    ASSERT_FALSE(json.isEmpty()) << error.toStdString();
    const QJsonObject python = QJsonDocument::fromJson(json).object().value(path).toObject();
    ASSERT_TRUE(python.value(QStringLiteral("ok")).toBool()) << python.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray entries = python.value(QStringLiteral("entries")).toArray();
    ASSERT_EQ(entries.size(), qsizetype(items.size()));

    Vorn::ZipReader reader;
    ASSERT_TRUE(reader.open(archive.data(), archive.size()));
    ASSERT_EQ(reader.entries.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        SCOPED_TRACE(item.name);
        const QJsonObject theirs = entries[qsizetype(i)].toObject();
        EXPECT_EQ(QByteArray::fromHex(theirs.value(QStringLiteral("name")).toString().toLatin1()).toStdString(),
                  item.name);
        EXPECT_EQ(theirs.value(QStringLiteral("method")).toInt(), item.deflate ? 8 : 0);
        EXPECT_EQ(theirs.value(QStringLiteral("flags")).toInt(), 0x800); // UTF-8 names, nothing else
        EXPECT_EQ(theirs.value(QStringLiteral("sha256")).toString(), VornIoTest::sha256(item.data))
            << theirs.value(QStringLiteral("error")).toString().toStdString();

        const Vorn::ZipReader::Entry &ours = reader.entries[i];
        EXPECT_EQ(ours.name, item.name);
        EXPECT_EQ(ours.method, item.deflate ? 8 : 0);
        EXPECT_EQ(ours.crc32, VornIoTest::zlibCrc32(item.data));
        EXPECT_EQ(ours.uncompressedSize, item.data.size());
        Bytes data;
        ASSERT_TRUE(reader.read(ours, data));
        EXPECT_TRUE(data == item.data);
    }
}

TEST(ZipWriter, SameEntriesGiveTheSameBytesWithFixedTimeStamps)
{
    const Bytes first = writeArchive(sampleItems());
    const Bytes second = writeArchive(sampleItems());
    EXPECT_TRUE(first == second);

    Vorn::ZipReader reader;
    ASSERT_TRUE(reader.open(first.data(), first.size()));
    const auto u16 = [&](std::size_t at) { return first[at] | first[at + 1] << 8; };
    std::size_t central = first.size() - 22 - (u16(first.size() - 22 + 12) | u16(first.size() - 22 + 14) << 16);
    for (const auto &entry : reader.entries) {
        const std::size_t local = entry.localHeaderOffset;
        EXPECT_EQ(u16(local + 10), 0) << entry.name;      // 00:00:00
        EXPECT_EQ(u16(local + 12), 0x5021) << entry.name; // 1 January 2020
        EXPECT_EQ(u16(central + 12), 0) << entry.name;
        EXPECT_EQ(u16(central + 14), 0x5021) << entry.name;
        central += 46 + entry.name.size();
    }

    // No entries: exactly an empty end record.
    Vorn::ZipWriter empty;
    Bytes out = {1, 2, 3};
    ASSERT_TRUE(empty.finish(out));
    Bytes expected(22, 0);
    expected[0] = 0x50;
    expected[1] = 0x4B;
    expected[2] = 0x05;
    expected[3] = 0x06;
    EXPECT_TRUE(out == expected);
}

TEST(ZipWriter, RefusesWhatTheFormatCannotHoldAndStaysUsable)
{
    const Bytes five = VornIoTest::toBytes("12345");
    const std::string longest(65535, 'n');
    const std::uint64_t fourGiB = std::uint64_t(1) << 32;
    struct Case
    {
        const char *name;
        std::string entryName;
        std::uint16_t method;
        std::uint64_t size; // sizes beyond five are refused before the data is read
        std::uint32_t uncompressedSize;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        {"stored with matching sizes", "a", 0, 5, 5, ""},
        {"stored with a size mismatch", "a", 0, 5, 4, "stored entry size mismatch"},
        {"deflated with any uncompressed size", "a", 8, 5, 4, ""},
        {"method 1", "a", 1, 5, 5, "unsupported compression method"},
        {"empty name", "", 0, 5, 5, "invalid entry name"},
        {"name of 65,535 bytes", longest, 0, 5, 5, ""},
        {"name of 65,536 bytes", longest + "n", 0, 5, 5, "invalid entry name"},
        {"data of 4 GiB", "a", 8, fourGiB, 0, "entry too large (ZIP64 not supported)"},
        {"archive reaching 4 GiB", "a", 8, fourGiB - 31, 0, "archive too large (ZIP64 not supported)"},
    };
    Vorn::ZipWriter writer;
    std::size_t accepted = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writer.lastError = "earlier";
        const bool ok = writer.addEntry(c.entryName, c.method, five.data(), c.size, 0, c.uncompressedSize);
        EXPECT_EQ(ok, c.message[0] == '\0');
        EXPECT_EQ(writer.lastError, ok ? "earlier" : c.message);
        accepted += ok;
        EXPECT_EQ(writer.entries.size(), accepted);
    }
    Bytes out;
    ASSERT_TRUE(writer.finish(out));
    Vorn::ZipReader reader;
    ASSERT_TRUE(reader.open(out.data(), out.size()));
    EXPECT_EQ(reader.entries.size(), accepted);

    EXPECT_FALSE(writer.addEntry("late", 0, five.data(), 5, 0, 5));
    EXPECT_EQ(writer.lastError, "writer already finished");
    EXPECT_FALSE(writer.finish(out));
    EXPECT_EQ(writer.lastError, "writer already finished");
}

// Every archive it writes is a plain one that reads back: 65,535 entries would
// put the ZIP64 marker 0xFFFF into the end record's counts.
TEST(ZipWriter, HoldsAtMost65534Entries)
{
    Vorn::ZipWriter writer;
    for (int i = 0; i < 65534; ++i)
        ASSERT_TRUE(writer.addEntry("e" + std::to_string(i), i % 2 ? 8 : 0, nullptr, 0, 0, 0)) << i;
    EXPECT_FALSE(writer.addEntry("one too many", 0, nullptr, 0, 0, 0));
    EXPECT_EQ(writer.lastError, "too many entries (ZIP64 not supported)");

    Bytes archive;
    ASSERT_TRUE(writer.finish(archive));
    const std::size_t end = archive.size() - 22;
    EXPECT_EQ(archive[end + 8] | archive[end + 9] << 8, 65534);
    Vorn::ZipReader reader;
    ASSERT_TRUE(reader.open(archive.data(), archive.size()));
    ASSERT_EQ(reader.entries.size(), 65534u);
    for (std::size_t i = 0; i < reader.entries.size(); i += 997) {
        EXPECT_EQ(reader.entries[i].name, "e" + std::to_string(i));
        EXPECT_EQ(reader.entries[i].method, i % 2 ? 8 : 0);
    }
}

} // namespace
