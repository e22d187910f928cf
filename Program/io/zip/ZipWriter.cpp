#include "io/zip/ZipWriter.h"

namespace Vorn {

namespace {

constexpr std::uint16_t zipWriterVersion = 20;
constexpr std::uint16_t zipWriterUtf8Flag = 0x0800;
constexpr std::uint16_t zipWriterTime = 0;      // 00:00:00
constexpr std::uint16_t zipWriterDate = 0x5021; // 2020-01-01 in MS-DOS form
constexpr std::uint64_t zipWriterFourGiB = std::uint64_t(1) << 32;
// 0xFFFF in the end record's counts marks a ZIP64 archive: readers (ours
// among them) would look for a ZIP64 end record this writer never writes, so
// the last count a plain archive can carry is 65,534.
constexpr std::size_t zipWriterMaxEntries = 65534;

void zipWriterU16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void zipWriterU32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    zipWriterU16(out, std::uint16_t(value));
    zipWriterU16(out, std::uint16_t(value >> 16));
}

} // namespace

bool ZipWriter::addEntry(const std::string &name, std::uint16_t method, const std::uint8_t *data,
                         std::uint64_t size, std::uint32_t crc32, std::uint32_t uncompressedSize)
{
    const char *failure = nullptr;
    if (finished)
        failure = "writer already finished";
    else if (method != 0 && method != 8)
        failure = "unsupported compression method";
    else if (name.empty() || name.size() > 65535)
        failure = "invalid entry name";
    else if (entries.size() >= zipWriterMaxEntries)
        failure = "too many entries (ZIP64 not supported)";
    else if (size > 0xFFFFFFFFull)
        failure = "entry too large (ZIP64 not supported)";
    else if (method == 0 && size != uncompressedSize)
        failure = "stored entry size mismatch";
    else if (buffer.size() + 30 + name.size() + size >= zipWriterFourGiB)
        failure = "archive too large (ZIP64 not supported)";
    else if (!data && size != 0)
        failure = "entry data missing";
    if (failure) {
        lastError = failure;
        return false;
    }

    Entry entry;
    entry.name = name;
    entry.method = method;
    entry.crc32 = crc32;
    entry.compressedSize = std::uint32_t(size);
    entry.uncompressedSize = uncompressedSize;
    entry.localHeaderOffset = std::uint32_t(buffer.size());

    zipWriterU32(buffer, 0x04034b50);
    zipWriterU16(buffer, zipWriterVersion);
    zipWriterU16(buffer, zipWriterUtf8Flag);
    zipWriterU16(buffer, method);
    zipWriterU16(buffer, zipWriterTime);
    zipWriterU16(buffer, zipWriterDate);
    zipWriterU32(buffer, crc32);
    zipWriterU32(buffer, entry.compressedSize);
    zipWriterU32(buffer, uncompressedSize);
    zipWriterU16(buffer, std::uint16_t(name.size()));
    zipWriterU16(buffer, 0);
    buffer.insert(buffer.end(), name.begin(), name.end());
    if (size != 0)
        buffer.insert(buffer.end(), data, data + size);
    entries.push_back(std::move(entry));
    return true;
}

bool ZipWriter::finish(std::vector<std::uint8_t> &out)
{
    if (finished) {
        lastError = "writer already finished";
        return false;
    }

    std::vector<std::uint8_t> directory;
    for (const Entry &entry : entries) {
        zipWriterU32(directory, 0x02014b50);
        zipWriterU16(directory, zipWriterVersion); // made by: host system 0
        zipWriterU16(directory, zipWriterVersion);
        zipWriterU16(directory, zipWriterUtf8Flag);
        zipWriterU16(directory, entry.method);
        zipWriterU16(directory, zipWriterTime);
        zipWriterU16(directory, zipWriterDate);
        zipWriterU32(directory, entry.crc32);
        zipWriterU32(directory, entry.compressedSize);
        zipWriterU32(directory, entry.uncompressedSize);
        zipWriterU16(directory, std::uint16_t(entry.name.size()));
        zipWriterU16(directory, 0); // extra field
        zipWriterU16(directory, 0); // comment
        zipWriterU16(directory, 0); // disk number start
        zipWriterU16(directory, 0); // internal attributes
        zipWriterU32(directory, 0); // external attributes
        zipWriterU32(directory, entry.localHeaderOffset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    if (buffer.size() + directory.size() + 22 >= zipWriterFourGiB) {
        lastError = "archive too large (ZIP64 not supported)";
        return false;
    }

    const std::uint32_t directorySize = std::uint32_t(directory.size());
    zipWriterU32(directory, 0x06054b50);
    zipWriterU16(directory, 0);
    zipWriterU16(directory, 0);
    zipWriterU16(directory, std::uint16_t(entries.size()));
    zipWriterU16(directory, std::uint16_t(entries.size()));
    zipWriterU32(directory, directorySize);
    zipWriterU32(directory, std::uint32_t(buffer.size()));
    zipWriterU16(directory, 0);

    out.clear();
    out.reserve(buffer.size() + directory.size());
    out.insert(out.end(), buffer.begin(), buffer.end());
    out.insert(out.end(), directory.begin(), directory.end());
    finished = true;
    std::vector<std::uint8_t>().swap(buffer);
    return true;
}

} // namespace Vorn
