#include "io/zip/ZipReader.h"

#include "io/zip/InflateRaw.h"

#include <algorithm>

namespace Vorn {

namespace {

constexpr std::uint32_t zipReaderEndSignature = 0x06054b50;
constexpr std::uint32_t zipReaderCentralSignature = 0x02014b50;
constexpr std::uint32_t zipReaderLocalSignature = 0x04034b50;
constexpr std::uint64_t zipReaderEndSize = 22;
constexpr std::uint64_t zipReaderCentralSize = 46;
constexpr std::uint64_t zipReaderLocalSize = 30;
constexpr std::uint64_t zipReaderMaxComment = 65535;

std::uint16_t zipReaderU16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t zipReaderU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

bool zipReaderFail(std::string *error, const char *message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool ZipReader::open(const std::uint8_t *archive, std::uint64_t archiveSize, std::string *error)
{
    entries.clear();
    data = archive;
    size = archiveSize;
    status = NotZip;
    if (!data || size < zipReaderEndSize)
        return zipReaderFail(error, "too short for a ZIP archive");

    // The end record is the last thing in the file but for a comment of at
    // most 65,535 bytes; the occurrence of its signature nearest the end wins.
    const std::uint64_t lowest = size - zipReaderEndSize > zipReaderMaxComment
        ? size - zipReaderEndSize - zipReaderMaxComment
        : 0;
    std::uint64_t end = size - zipReaderEndSize;
    for (;;) {
        if (zipReaderU32(data + end) == zipReaderEndSignature)
            break;
        if (end == lowest)
            return zipReaderFail(error, "no end of central directory record");
        --end;
    }

    const std::uint8_t *record = data + end;
    const std::uint16_t total = zipReaderU16(record + 10);
    const std::uint32_t directorySize = zipReaderU32(record + 12);
    const std::uint32_t directoryOffset = zipReaderU32(record + 16);
    if (total == 0xFFFF || directorySize == 0xFFFFFFFFu || directoryOffset == 0xFFFFFFFFu) {
        status = Zip64;
        return zipReaderFail(error, "ZIP64 archives are not supported");
    }
    if (std::uint64_t(directoryOffset) + directorySize > size)
        return zipReaderFail(error, "central directory lies beyond the end of the data");
    if (total == 0 || directorySize < zipReaderCentralSize) {
        status = Ok;
        return true;
    }

    // A tiny file may claim 65,534 entries; reserve only what its directory can hold.
    entries.reserve(std::min<std::uint64_t>(total, directorySize / zipReaderCentralSize));
    const std::uint64_t directoryEnd = std::uint64_t(directoryOffset) + directorySize;
    std::uint64_t at = directoryOffset;
    for (unsigned i = 0; i < total; ++i) {
        if (at > directoryEnd || directoryEnd - at < zipReaderCentralSize)
            break;
        const std::uint8_t *header = data + at;
        if (zipReaderU32(header) != zipReaderCentralSignature)
            return zipReaderFail(error, "damaged central directory header");
        Entry entry;
        entry.flags = zipReaderU16(header + 8);
        entry.method = zipReaderU16(header + 10);
        entry.crc32 = zipReaderU32(header + 16);
        entry.compressedSize = zipReaderU32(header + 20);
        entry.uncompressedSize = zipReaderU32(header + 24);
        entry.localHeaderOffset = zipReaderU32(header + 42);
        if (entry.compressedSize == 0xFFFFFFFFu || entry.uncompressedSize == 0xFFFFFFFFu
            || entry.localHeaderOffset == 0xFFFFFFFFu) {
            entries.clear();
            status = Zip64;
            return zipReaderFail(error, "ZIP64 archives are not supported");
        }
        const std::uint64_t nameLength = zipReaderU16(header + 28);
        const std::uint64_t extraLength = zipReaderU16(header + 30);
        const std::uint64_t commentLength = zipReaderU16(header + 32);
        if (zipReaderCentralSize + nameLength > directoryEnd - at)
            return zipReaderFail(error, "entry name runs past the central directory");
        entry.name.assign(reinterpret_cast<const char *>(header + zipReaderCentralSize), std::size_t(nameLength));
        entries.push_back(std::move(entry));
        at += zipReaderCentralSize + nameLength + extraLength + commentLength;
    }
    status = Ok;
    return true;
}

bool ZipReader::read(const Entry &entry, std::vector<std::uint8_t> &out, std::string *error) const
{
    if (entry.flags & 1u)
        return zipReaderFail(error, "entry is encrypted");
    if (entry.method != 0 && entry.method != 8)
        return zipReaderFail(error, "unsupported compression method");
    if (!data || std::uint64_t(entry.localHeaderOffset) + zipReaderLocalSize > size)
        return zipReaderFail(error, "local header lies outside the archive");
    const std::uint8_t *local = data + entry.localHeaderOffset;
    if (zipReaderU32(local) != zipReaderLocalSignature)
        return zipReaderFail(error, "damaged local header");
    // Sizes, method and flags come from the central directory only; the local
    // header just tells where the data starts.
    const std::uint64_t start = std::uint64_t(entry.localHeaderOffset) + zipReaderLocalSize
        + zipReaderU16(local + 26) + zipReaderU16(local + 28);
    if (start > size || size - start < entry.compressedSize)
        return zipReaderFail(error, "entry data runs past the end of the archive");

    if (entry.method == 8)
        return inflateRaw(data + start, entry.compressedSize, entry.uncompressedSize, out, error,
                          entry.uncompressedSize);
    out.assign(data + start, data + start + entry.compressedSize);
    return true;
}

} // namespace Vorn
