#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// ZipWriter: builds a ZIP archive in memory, in the single-disk, 32-bit form
// that ZipReader reads, entries in the order they are added. It neither
// compresses nor checksums: callers hand over each entry's final bytes
// (stored, or a raw DEFLATE stream) with the CRC-32 and size of the
// uncompressed data. Every header carries the same fixed time stamp
// (1 January 2020, 00:00) and UTF-8 names, and nothing else varies, so equal
// entries give byte-identical archives. No ZIP64, encryption, data
// descriptors, extra fields or comments are ever written. One thread from
// start to finish.
struct ZipWriter
{
    struct Entry
    {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc32 = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint32_t localHeaderOffset = 0;
    };

    std::vector<std::uint8_t> buffer; // local headers and data written so far
    std::vector<Entry> entries;
    std::string lastError;            // the most recent failure; a success leaves it alone
    bool finished = false;

    // addEntry copies one entry (method 0 stored or 8 DEFLATE) into the
    // archive; the caller may free its data afterwards. False, with lastError
    // set and nothing else changed, for a finished writer, another method, an
    // empty or over-long name, the 65,535th entry (its count would read as the
    // ZIP64 marker), or anything that would need ZIP64.
    [[nodiscard]] bool addEntry(const std::string &name, std::uint16_t method, const std::uint8_t *data,
                                std::uint64_t size, std::uint32_t crc32, std::uint32_t uncompressedSize);

    // finish replaces out with the complete archive and closes the writer;
    // every later call fails with "writer already finished". A failure leaves
    // the writer open with its entries.
    [[nodiscard]] bool finish(std::vector<std::uint8_t> &out);
};

} // namespace Vorn
