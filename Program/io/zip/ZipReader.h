#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// ZipReader: lists and extracts the entries of a ZIP archive held wholly in
// memory, in the single-disk, 32-bit form of the format; entries are stored
// or DEFLATE-compressed (decoded by inflateRaw). ZIP64, encryption, spanned
// archives and other methods are refused, never guessed at. The archive bytes
// are not owned and never copied: the caller keeps them alive and unchanged
// while the reader is used. Damaged input gives false results and a status,
// never an exception. CRC-32 values are carried for callers, not checked.
// One thread at a time; several readers may share the same bytes.
struct ZipReader
{
    enum Status { Ok = 0, NotZip = 1, Zip64 = 2 };

    // Entry: one central-directory record, as stored there.
    struct Entry
    {
        std::string name;                 // the name bytes, not decoded; bit 11 of flags marks UTF-8
        std::uint16_t method = 0;         // 0 stored, 8 DEFLATE; others are listed but cannot be read
        std::uint16_t flags = 0;          // bit 0: encrypted
        std::uint32_t crc32 = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint32_t localHeaderOffset = 0;
    };

    const std::uint8_t *data = nullptr;
    std::uint64_t size = 0;
    std::vector<Entry> entries; // in directory order; duplicates kept, the first of a name wins for lookups
    int status = Ok;            // outcome of the last open

    // open binds the reader to the archive and reads its central directory into
    // entries. False when the bytes are no ZIP archive this reader can list
    // (status NotZip) or a ZIP64 one (status Zip64); a directory that ends
    // early keeps the entries read before the damage. *error, when given,
    // says what was wrong.
    [[nodiscard]] bool open(const std::uint8_t *archive, std::uint64_t archiveSize, std::string *error = nullptr);

    // read extracts one entry of entries into out (replaced, not appended to).
    // Stored data is copied as the directory sizes it; DEFLATE data is decoded
    // and refused once it would grow past the entry's declared uncompressed
    // size, so a small entry cannot expand without bound. On false out is not
    // to be used and *error, when given, says why.
    [[nodiscard]] bool read(const Entry &entry, std::vector<std::uint8_t> &out, std::string *error = nullptr) const;
};

} // namespace Vorn
