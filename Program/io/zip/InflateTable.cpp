#include "io/zip/InflateTable.h"

#include <array>

namespace Vorn {

namespace {

// RFC 1951 section 3.2.5: lengths of the literal/length symbols 257-285 and
// distances of the distance symbols 0-29, as base and number of extra bits.
constexpr std::array<std::uint16_t, 29> inflateLengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> inflateLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> inflateDistanceBase = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> inflateDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr unsigned inflateMaxCodeBits = 15;
constexpr unsigned inflateMaxSymbols = 288;

constexpr std::uint32_t inflateEntry(std::uint32_t kind, std::uint32_t extra, std::uint32_t value)
{
    return (kind << 5) | (extra << 8) | (value << 16);
}

// The entry for a symbol, without its bit count.
std::uint32_t inflateSymbolEntry(InflateTable::Alphabet alphabet, unsigned symbol)
{
    switch (alphabet) {
    case InflateTable::Alphabet::LiteralLength:
        if (symbol < 256)
            return inflateEntry(InflateTable::Literal, 0, symbol);
        if (symbol == 256)
            return inflateEntry(InflateTable::EndOfBlock, 0, 0);
        if (symbol <= 285)
            return inflateEntry(InflateTable::Base, inflateLengthExtra[symbol - 257], inflateLengthBase[symbol - 257]);
        return inflateEntry(InflateTable::BadSymbol, 0, symbol);
    case InflateTable::Alphabet::Distance:
        if (symbol < 30)
            return inflateEntry(InflateTable::Base, inflateDistanceExtra[symbol], inflateDistanceBase[symbol]);
        return inflateEntry(InflateTable::BadSymbol, 0, symbol);
    case InflateTable::Alphabet::CodeLength:
        break;
    }
    return inflateEntry(InflateTable::Literal, 0, symbol);
}

// Huffman codes are sent most significant bit first while the table is
// indexed by bits as they arrive, so codes are stored reversed.
unsigned inflateReverseBits(unsigned code, unsigned length)
{
    unsigned reversed = 0;
    for (unsigned i = 0; i < length; ++i) {
        reversed = (reversed << 1) | (code & 1u);
        code >>= 1;
    }
    return reversed;
}

} // namespace

bool InflateTable::build(const std::uint8_t *lengths, unsigned count, Alphabet alphabet,
                         unsigned primaryBits, std::string *error)
{
    m_primaryBits = primaryBits;
    const std::uint32_t noCode = inflateEntry(NoCode, 0, 0) | 1u;
    m_entries.assign(std::size_t(1) << primaryBits, noCode);
    if (count > inflateMaxSymbols) {
        if (error)
            *error = "too many symbols in a code set";
        return false;
    }

    std::array<unsigned, inflateMaxCodeBits + 1> counts{};
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] > inflateMaxCodeBits) {
            if (error)
                *error = "code length above 15";
            return false;
        }
        ++counts[lengths[s]];
    }
    counts[0] = 0;

    // Each code of length n takes 2^-n of the code space; more than all of it
    // means two codes share a prefix.
    int left = 1;
    for (unsigned len = 1; len <= inflateMaxCodeBits; ++len) {
        left = left * 2 - int(counts[len]);
        if (left < 0) {
            if (error)
                *error = "over-subscribed code lengths";
            return false;
        }
    }

    // Symbols ordered by code length, then by value: the canonical order.
    std::array<unsigned, inflateMaxCodeBits + 2> offsets{};
    for (unsigned len = 1; len <= inflateMaxCodeBits; ++len)
        offsets[len + 1] = offsets[len] + counts[len];
    std::array<std::uint16_t, inflateMaxSymbols> sorted{};
    for (unsigned s = 0; s < count; ++s) {
        if (lengths[s] != 0)
            sorted[offsets[lengths[s]]++] = std::uint16_t(s);
    }
    const unsigned total = offsets[inflateMaxCodeBits + 1];

    std::array<unsigned, inflateMaxCodeBits + 1> nextCode{};
    unsigned code = 0;
    for (unsigned len = 1; len <= inflateMaxCodeBits; ++len) {
        code = (code + counts[len - 1]) << 1;
        nextCode[len] = code;
    }
    std::array<std::uint16_t, inflateMaxSymbols> codes{};
    for (unsigned i = 0; i < total; ++i)
        codes[i] = std::uint16_t(nextCode[lengths[sorted[i]]]++);

    const unsigned primarySize = 1u << primaryBits;
    unsigned i = 0;
    for (; i < total; ++i) {
        const unsigned len = lengths[sorted[i]];
        if (len > primaryBits)
            break;
        const std::uint32_t entry = inflateSymbolEntry(alphabet, sorted[i]) | len;
        for (unsigned at = inflateReverseBits(codes[i], len); at < primarySize; at += 1u << len)
            m_entries[at] = entry;
    }

    // Longer codes: canonical codes sharing their first primaryBits bits are
    // neighbours in canonical order, the longest of them last.
    while (i < total) {
        const unsigned firstLen = lengths[sorted[i]];
        const unsigned prefix = codes[i] >> (firstLen - primaryBits);
        unsigned end = i;
        unsigned longest = firstLen;
        while (end < total) {
            const unsigned len = lengths[sorted[end]];
            if ((unsigned(codes[end]) >> (len - primaryBits)) != prefix)
                break;
            longest = len;
            ++end;
        }
        const unsigned subBits = longest - primaryBits;
        const std::size_t offset = m_entries.size();
        m_entries.resize(offset + (std::size_t(1) << subBits), noCode);
        m_entries[inflateReverseBits(prefix, primaryBits)] =
            inflateEntry(Link, subBits, std::uint32_t(offset)) | primaryBits;
        for (; i < end; ++i) {
            const unsigned len = lengths[sorted[i]];
            const std::uint32_t entry = inflateSymbolEntry(alphabet, sorted[i]) | (len - primaryBits);
            const unsigned reversed = inflateReverseBits(codes[i], len) >> primaryBits;
            for (unsigned at = reversed; at < (1u << subBits); at += 1u << (len - primaryBits))
                m_entries[offset + at] = entry;
        }
    }
    return true;
}

} // namespace Vorn
