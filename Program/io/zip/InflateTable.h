#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn {

// InflateTable: one canonical Huffman code of a DEFLATE block as a lookup
// table indexed by the next input bits (least significant bit first), so that
// a symbol costs one or two array reads instead of one step per bit. Codes no
// longer than the primary width resolve in the primary table; longer ones go
// through a link to a sub-table sized for the longest code under that prefix.
//
// Each entry is 32 bits: bits 0-4 the number of bits it consumes, bits 5-7 its
// kind, bits 8-11 the extra bits of a length or distance (or the index width
// of a linked sub-table), bits 16-31 its value (literal byte, base length or
// distance, code-length symbol, or the sub-table's offset).
//
// Only used inside the decoder; it never allocates per symbol and keeps its
// storage between blocks of one stream.
class InflateTable
{
public:
    enum Kind : std::uint32_t {
        Literal = 0,    // value is the byte (or the code-length symbol)
        Base = 1,       // value is a base length or distance, extra bits follow
        EndOfBlock = 2, // literal/length symbol 256
        Link = 3,       // value is the offset of a sub-table
        NoCode = 4,     // no code of this code set starts with these bits
        BadSymbol = 5,  // a code exists, but for a symbol DEFLATE never uses
    };

    // Alphabet: how the symbols of a code set map to entries.
    enum class Alphabet { LiteralLength, Distance, CodeLength };

    static constexpr std::uint32_t bitsOf(std::uint32_t entry) { return entry & 0x1Fu; }
    static constexpr std::uint32_t kindOf(std::uint32_t entry) { return (entry >> 5) & 0x7u; }
    static constexpr std::uint32_t extraOf(std::uint32_t entry) { return (entry >> 8) & 0xFu; }
    static constexpr std::uint32_t valueOf(std::uint32_t entry) { return entry >> 16; }

    // build makes the table from count code lengths (0 = symbol unused, 1-15).
    // An incomplete set is accepted (bit patterns no code reaches decode as
    // NoCode); an over-subscribed set is refused, since no encoder writes one
    // and its codes would not be prefix-free.
    [[nodiscard]] bool build(const std::uint8_t *lengths, unsigned count, Alphabet alphabet,
                             unsigned primaryBits, std::string *error);

    unsigned primaryBits() const { return m_primaryBits; }
    const std::uint32_t *entries() const { return m_entries.data(); }

private:
    std::vector<std::uint32_t> m_entries;
    unsigned m_primaryBits = 0;
};

} // namespace Vorn
