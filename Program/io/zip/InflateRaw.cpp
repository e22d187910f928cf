#include "io/zip/InflateRaw.h"

#include "io/zip/InflateTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>

namespace Vorn {

namespace {

constexpr unsigned inflateLiteralLengthBits = 10;
constexpr unsigned inflateDistanceBits = 8;
constexpr unsigned inflateCodeLengthBits = 7;

// The first reservation never exceeds 256 MiB, nor 1,100 times the input: a
// DEFLATE stream cannot expand much more than 1,032 times, so a size that
// claims more is a lie not worth reserving for.
constexpr std::uint64_t inflateReserveCeiling = std::uint64_t(256) << 20;
constexpr std::uint64_t inflateReserveRatio = 1100;

// Longest match plus the overshoot of the eight-byte match copy: the room
// kept free ahead of the output before each symbol.
constexpr std::size_t inflateMatchRoom = 258 + 8;

const char *const inflateTruncated = "compressed data ends before the final block";

// The order in which a dynamic block sends the code lengths of the
// code-length alphabet (RFC 1951 section 3.2.7).
constexpr std::array<std::uint8_t, 19> inflateCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct InflateFixedTables
{
    InflateTable literalLength;
    InflateTable distance;
};

// The codes of fixed-Huffman blocks (RFC 1951 section 3.2.6) never change, so
// they are built once per process.
const InflateFixedTables &inflateFixedTables()
{
    static const InflateFixedTables tables = [] {
        InflateFixedTables built;
        std::array<std::uint8_t, 288> lengths{};
        std::fill(lengths.begin(), lengths.begin() + 144, std::uint8_t(8));
        std::fill(lengths.begin() + 144, lengths.begin() + 256, std::uint8_t(9));
        std::fill(lengths.begin() + 256, lengths.begin() + 280, std::uint8_t(7));
        std::fill(lengths.begin() + 280, lengths.end(), std::uint8_t(8));
        (void)built.literalLength.build(lengths.data(), 288, InflateTable::Alphabet::LiteralLength,
                                        inflateLiteralLengthBits, nullptr);
        // Codes 30 and 31 exist in fixed blocks but name no distance: giving
        // them their codes makes them decode as such instead of as noise.
        std::array<std::uint8_t, 32> distances{};
        distances.fill(5);
        (void)built.distance.build(distances.data(), 32, InflateTable::Alphabet::Distance,
                                   inflateDistanceBits, nullptr);
        return built;
    }();
    return tables;
}

std::uint64_t inflateLoad64(const std::uint8_t *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// InflateStream: the state of one inflateRaw call. Bits are kept in a 64-bit
// buffer, least significant first, topped up to at least 56 bits before each
// symbol so that a whole length/distance pair (at most 48 bits) decodes
// without another check. Past the end of the input the buffer is padded with
// zero bytes that are counted; a stream that consumes any of them is
// truncated. A valid stream never does, since its final block ends within its
// last byte.
class InflateStream
{
public:
    InflateStream(const std::uint8_t *input, std::uint64_t inputSize, std::vector<std::uint8_t> &out,
                  std::uint64_t limit, std::string *error)
        : m_in(input), m_end(input + inputSize), m_out(out), m_limit(limit), m_error(error)
    {
    }

    bool run();
    std::size_t produced() const { return m_produced; }

private:
    bool overran() const { return m_overrun * 8 > m_count; }

    void refill()
    {
        if (m_end - m_in >= 8) {
            // Bytes that do not fit whole are loaded again next time at the
            // same position, so the partial bits left above m_count are harmless.
            m_bits |= inflateLoad64(m_in) << m_count;
            const unsigned bytes = (63 - m_count) >> 3;
            m_in += bytes;
            m_count += bytes << 3;
            return;
        }
        while (m_count < 56) {
            std::uint64_t byte = 0;
            if (m_in < m_end)
                byte = *m_in++;
            else
                ++m_overrun;
            m_bits |= byte << m_count;
            m_count += 8;
        }
    }

    std::uint32_t take(unsigned n)
    {
        const std::uint32_t value = std::uint32_t(m_bits & ((std::uint64_t(1) << n) - 1));
        m_bits >>= n;
        m_count -= n;
        return value;
    }

    bool fail(const char *message)
    {
        if (m_error)
            *m_error = overran() ? inflateTruncated : message;
        return false;
    }

    bool limitExceeded()
    {
        if (m_error)
            *m_error = "decoded data exceeds the limit of " + std::to_string(m_limit) + " bytes";
        return false;
    }

    bool grow(std::size_t needed);
    bool storedBlock();
    bool dynamicTables();
    bool codes(const InflateTable &literalLength, const InflateTable &distance);

    const std::uint8_t *m_in;
    const std::uint8_t *m_end;
    std::uint64_t m_bits = 0;
    unsigned m_count = 0;
    std::uint64_t m_overrun = 0;

    std::vector<std::uint8_t> &m_out;
    std::size_t m_produced = 0;
    std::uint64_t m_limit;
    std::string *m_error;

    InflateTable m_literalLength;
    InflateTable m_distance;
    InflateTable m_codeLength;
};

// grow makes room for at least needed bytes past the output produced so far,
// doubling, but never far beyond the output limit.
bool InflateStream::grow(std::size_t needed)
{
    const std::size_t want = m_produced + needed;
    std::size_t size = std::max<std::size_t>(m_out.size() * 2, 64 * 1024);
    const std::uint64_t ceiling =
        m_limit > UINT64_MAX - inflateMatchRoom ? UINT64_MAX : m_limit + inflateMatchRoom;
    if (size > ceiling)
        size = std::size_t(ceiling);
    size = std::max(size, want);
    try {
        m_out.resize(size);
    } catch (const std::bad_alloc &) {
        return fail("out of memory");
    } catch (const std::length_error &) {
        return fail("out of memory");
    }
    return true;
}

bool InflateStream::run()
{
    bool last = false;
    while (!last) {
        refill();
        if (overran())
            return fail(inflateTruncated);
        last = take(1) != 0;
        switch (take(2)) {
        case 0:
            if (!storedBlock())
                return false;
            break;
        case 1: {
            const InflateFixedTables &fixed = inflateFixedTables();
            if (!codes(fixed.literalLength, fixed.distance))
                return false;
            break;
        }
        case 2:
            if (!dynamicTables() || !codes(m_literalLength, m_distance))
                return false;
            break;
        default:
            return fail("invalid block type");
        }
    }
    if (overran())
        return fail(inflateTruncated);
    return true;
}

bool InflateStream::storedBlock()
{
    // Drop the rest of the current byte, then hand the whole bytes still in
    // the bit buffer back to the input.
    take(m_count & 7u);
    const std::int64_t buffered = std::int64_t(m_count / 8) - std::int64_t(m_overrun);
    if (buffered < 0)
        return fail(inflateTruncated);
    m_in -= buffered;
    m_bits = 0;
    m_count = 0;
    m_overrun = 0;

    // NLEN, the complement of LEN, is skipped unchecked.
    if (m_end - m_in < 4)
        return fail("stored block runs past the end of the data");
    const std::size_t length = std::size_t(m_in[0]) | (std::size_t(m_in[1]) << 8);
    m_in += 4;
    if (std::size_t(m_end - m_in) < length)
        return fail("stored block runs past the end of the data");
    if (length > m_limit - m_produced)
        return limitExceeded();
    if (m_out.size() - m_produced < length + inflateMatchRoom && !grow(length + inflateMatchRoom))
        return false;
    std::memcpy(m_out.data() + m_produced, m_in, length);
    m_in += length;
    m_produced += length;
    return true;
}

bool InflateStream::dynamicTables()
{
    refill();
    const unsigned literalCount = take(5) + 257;
    const unsigned distanceCount = take(5) + 1;
    const unsigned codeLengthCount = take(4) + 4;
    if (literalCount > 286 || distanceCount > 30)
        return fail("too many length or distance codes");

    std::array<std::uint8_t, 19> codeLengthLengths{};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        refill();
        codeLengthLengths[inflateCodeLengthOrder[i]] = std::uint8_t(take(3));
    }
    if (overran())
        return fail(inflateTruncated);
    std::string reason;
    if (!m_codeLength.build(codeLengthLengths.data(), 19, InflateTable::Alphabet::CodeLength,
                            inflateCodeLengthBits, &reason)) {
        return fail(("invalid code-length code: " + reason).c_str());
    }

    const unsigned total = literalCount + distanceCount;
    std::array<std::uint8_t, 286 + 30> lengths{};
    const std::uint32_t *table = m_codeLength.entries();
    unsigned i = 0;
    while (i < total) {
        refill();
        if (overran())
            return fail(inflateTruncated);
        const std::uint32_t entry = table[m_bits & ((1u << inflateCodeLengthBits) - 1)];
        if (InflateTable::kindOf(entry) != InflateTable::Literal)
            return fail("invalid Huffman code");
        take(InflateTable::bitsOf(entry));
        const unsigned symbol = InflateTable::valueOf(entry);
        if (symbol < 16) {
            lengths[i++] = std::uint8_t(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat = 0;
        if (symbol == 16) {
            if (i == 0)
                return fail("repeat of a code length with no length before it");
            value = lengths[i - 1];
            repeat = 3 + take(2);
        } else if (symbol == 17) {
            repeat = 3 + take(3);
        } else {
            repeat = 11 + take(7);
        }
        // A repeat that runs past the last length is cut there.
        repeat = std::min(repeat, total - i);
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }

    if (!m_literalLength.build(lengths.data(), literalCount, InflateTable::Alphabet::LiteralLength,
                               inflateLiteralLengthBits, &reason)) {
        return fail(("invalid literal/length code: " + reason).c_str());
    }
    if (!m_distance.build(lengths.data() + literalCount, distanceCount, InflateTable::Alphabet::Distance,
                          inflateDistanceBits, &reason)) {
        return fail(("invalid distance code: " + reason).c_str());
    }
    return true;
}

// codes decodes the symbols of one Huffman block up to its end-of-block code.
// The hot state lives in locals: output bytes are written through a byte
// pointer, which may alias anything, so members would be reloaded after each.
bool InflateStream::codes(const InflateTable &literalLength, const InflateTable &distance)
{
    const std::uint32_t *litTable = literalLength.entries();
    const std::uint32_t *distTable = distance.entries();
    const std::uint64_t litMask = (std::uint64_t(1) << literalLength.primaryBits()) - 1;
    const std::uint64_t distMask = (std::uint64_t(1) << distance.primaryBits()) - 1;
    const unsigned litPrimary = literalLength.primaryBits();
    const unsigned distPrimary = distance.primaryBits();

    for (;;) {
        if (m_out.size() - m_produced < inflateMatchRoom && !grow(inflateMatchRoom))
            return false;
        std::uint8_t *const base = m_out.data();
        const std::size_t room = m_out.size() - inflateMatchRoom;
        std::size_t produced = m_produced;
        std::uint64_t bits = m_bits;
        unsigned count = m_count;
        const std::uint8_t *in = m_in;

        const char *failure = nullptr;
        bool ended = false;
        bool overLimit = false;
        // Runs until the block ends, something fails, or the output needs room.
        while (produced <= room) {
            if (m_end - in >= 8) {
                bits |= inflateLoad64(in) << count;
                const unsigned bytes = (63 - count) >> 3;
                in += bytes;
                count += bytes << 3;
            } else {
                m_bits = bits;
                m_count = count;
                m_in = in;
                refill();
                bits = m_bits;
                count = m_count;
                in = m_in;
                if (overran()) {
                    failure = inflateTruncated;
                    break;
                }
            }

            std::uint32_t entry = litTable[bits & litMask];
            if (InflateTable::kindOf(entry) == InflateTable::Link) {
                bits >>= litPrimary;
                count -= litPrimary;
                entry = litTable[InflateTable::valueOf(entry)
                                 + (bits & ((std::uint64_t(1) << InflateTable::extraOf(entry)) - 1))];
            }
            bits >>= InflateTable::bitsOf(entry);
            count -= InflateTable::bitsOf(entry);

            const std::uint32_t kind = InflateTable::kindOf(entry);
            if (kind == InflateTable::Literal) {
                if (produced >= m_limit) {
                    overLimit = true;
                    break;
                }
                base[produced++] = std::uint8_t(InflateTable::valueOf(entry));
                continue;
            }
            if (kind != InflateTable::Base) {
                if (kind == InflateTable::EndOfBlock)
                    ended = true;
                else if (kind == InflateTable::NoCode)
                    failure = "invalid Huffman code";
                else
                    failure = "invalid literal/length symbol";
                break;
            }

            unsigned extra = InflateTable::extraOf(entry);
            const std::size_t length = InflateTable::valueOf(entry) + std::size_t(bits & ((1u << extra) - 1));
            bits >>= extra;
            count -= extra;

            entry = distTable[bits & distMask];
            if (InflateTable::kindOf(entry) == InflateTable::Link) {
                bits >>= distPrimary;
                count -= distPrimary;
                entry = distTable[InflateTable::valueOf(entry)
                                  + (bits & ((std::uint64_t(1) << InflateTable::extraOf(entry)) - 1))];
            }
            bits >>= InflateTable::bitsOf(entry);
            count -= InflateTable::bitsOf(entry);
            if (InflateTable::kindOf(entry) != InflateTable::Base) {
                failure = InflateTable::kindOf(entry) == InflateTable::NoCode ? "invalid Huffman code"
                                                                              : "invalid distance symbol";
                break;
            }
            extra = InflateTable::extraOf(entry);
            const std::size_t dist = InflateTable::valueOf(entry) + std::size_t(bits & ((1u << extra) - 1));
            bits >>= extra;
            count -= extra;

            if (dist > produced) {
                failure = "distance reaches before the start of the output";
                break;
            }
            if (length > m_limit - produced) {
                overLimit = true;
                break;
            }
            std::uint8_t *dst = base + produced;
            const std::uint8_t *src = dst - dist;
            if (dist >= 8) {
                // Eight bytes at a time; each step reads only bytes written
                // before it, and may run up to seven bytes past the match.
                std::uint8_t *const stop = dst + length;
                do {
                    std::memcpy(dst, src, 8);
                    dst += 8;
                    src += 8;
                } while (dst < stop);
            } else if (dist == 1) {
                std::memset(dst, *src, length);
            } else {
                for (std::size_t k = 0; k < length; ++k)
                    dst[k] = src[k];
            }
            produced += length;
        }

        m_bits = bits;
        m_count = count;
        m_in = in;
        m_produced = produced;
        if (ended)
            return true;
        if (overLimit)
            return limitExceeded();
        if (failure)
            return fail(failure);
    }
}

} // namespace

bool inflateRaw(const std::uint8_t *input, std::uint64_t inputSize, std::uint64_t expectedSize,
                std::vector<std::uint8_t> &out, std::string *error, std::uint64_t outputLimit)
{
    out.clear();
    if (!input)
        inputSize = 0;
    if (expectedSize != 0) {
        std::uint64_t reserve = std::min({expectedSize, inflateReserveCeiling, outputLimit});
        if (inputSize != 0 && inputSize < UINT64_MAX / inflateReserveRatio)
            reserve = std::min(reserve, inputSize * inflateReserveRatio);
        try {
            if (reserve > out.capacity())
                out.reserve(std::size_t(reserve));
        } catch (const std::bad_alloc &) {
            // Only a hint: decoding grows the output as it goes.
        }
    }

    static const std::uint8_t noInput = 0;
    InflateStream stream(input ? input : &noInput, inputSize, out, outputLimit, error);
    const bool ok = stream.run();
    out.resize(stream.produced());
    return ok;
}

} // namespace Vorn
