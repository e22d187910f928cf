// The DEFLATE decoder gives back exactly what zlib compressed, at every level
// and strategy, across stored, fixed and dynamic blocks, sync flushes and
// level changes mid-stream. Damaged streams are refused with a message that
// names the damage, never a crash or a hang; a stream cut anywhere fails as
// truncated; the output never passes its limit however far a stream would
// expand, and a lying expected size reserves no more than the input could
// ever expand to.

#include "IoTestSupport.h"

#include "io/zip/InflateRaw.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using VornIoTest::Bytes;

// BitWriter: builds DEFLATE streams by hand: fields least significant bit
// first, Huffman codes most significant bit first.
struct BitWriter
{
    Bytes bytes;
    unsigned used = 0;

    void bit(unsigned value)
    {
        if (used == 0)
            bytes.push_back(0);
        bytes.back() |= std::uint8_t((value & 1u) << used);
        used = (used + 1) & 7u;
    }
    void bits(std::uint32_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; ++i)
            bit(value >> i);
    }
    void code(std::uint32_t value, unsigned length)
    {
        while (length-- > 0)
            bit(value >> length);
    }
    // Fixed-Huffman literal/length code (RFC 1951 section 3.2.6).
    void fixed(unsigned symbol)
    {
        if (symbol < 144)
            code(0x30 + symbol, 8);
        else if (symbol < 256)
            code(0x190 + symbol - 144, 9);
        else if (symbol < 280)
            code(symbol - 256, 7);
        else
            code(0xC0 + symbol - 280, 8);
    }
    void header(bool final, unsigned type)
    {
        bits(final ? 1 : 0, 1);
        bits(type, 2);
    }
};

// dynamicHeader: a dynamic block header whose code-length code gives each of
// its 19 symbols a 5-bit code equal to the symbol (an incomplete code, which
// DEFLATE allows), or the given lengths of the code-length code.
void dynamicHeader(BitWriter &w, bool final, unsigned literalCount, unsigned distanceCount,
                   std::array<std::uint8_t, 19> codeLengthLengths = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5,
                                                                     5, 5, 5})
{
    static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    w.header(final, 2);
    w.bits(literalCount - 257, 5);
    w.bits(distanceCount - 1, 5);
    w.bits(19 - 4, 4);
    for (unsigned symbol : order)
        w.bits(codeLengthLengths[symbol], 3);
}

// A whole dynamic block header sending the lengths one by one.
void dynamicTables(BitWriter &w, bool final, const std::vector<std::uint8_t> &literal,
                   const std::vector<std::uint8_t> &distance)
{
    dynamicHeader(w, final, unsigned(literal.size()), unsigned(distance.size()));
    for (auto length : literal)
        w.code(length, 5);
    for (auto length : distance)
        w.code(length, 5);
}

struct Inflated
{
    bool ok = false;
    Bytes out;
    std::string error;
};

Inflated inflate(const Bytes &stream, std::uint64_t expected = 0,
                 std::uint64_t limit = Vorn::kInflateDefaultOutputLimit)
{
    Inflated result;
    result.ok = Vorn::inflateRaw(stream.data(), stream.size(), expected, result.out, &result.error, limit);
    return result;
}

TEST(InflateRaw, DecodesWhatZlibWritesAtEveryLevelAndStrategy)
{
    const std::pair<const char *, Bytes> samples[] = {
        {"prose", VornIoTest::proseBytes(96 * 1024)},
        {"records", VornIoTest::recordBytes(96 * 1024)},
        {"noise", VornIoTest::noiseBytes(40 * 1024)},
        {"zeros", Bytes(200 * 1024, 0)},
        {"one byte", Bytes{0x5A}},
        {"nothing", Bytes{}},
    };
    const std::pair<const char *, int> strategies[] = {
        {"default", Z_DEFAULT_STRATEGY}, {"filtered", Z_FILTERED}, {"huffman only", Z_HUFFMAN_ONLY},
        {"rle", Z_RLE}, {"fixed", Z_FIXED}};
    for (const auto &[sampleName, data] : samples) {
        for (const auto &[strategyName, strategy] : strategies) {
            for (int level = 0; level <= 9; ++level) {
                SCOPED_TRACE(std::string(sampleName) + ", " + strategyName + ", level " + std::to_string(level));
                const Bytes stream = VornIoTest::zlibDeflateRaw(data, level, strategy);
                ASSERT_FALSE(stream.empty());
                const Inflated known = inflate(stream, data.size());
                ASSERT_TRUE(known.ok) << known.error;
                EXPECT_TRUE(known.out == data);
                const Inflated unknown = inflate(stream, 0);
                ASSERT_TRUE(unknown.ok) << unknown.error;
                EXPECT_TRUE(unknown.out == data);
            }
        }
    }
}

TEST(InflateRaw, DecodesSmallWindowsFlushesAndLevelChangesMidStream)
{
    const Bytes data = VornIoTest::recordBytes(300 * 1024, 7);
    struct Case
    {
        const char *name;
        int windowBits, memLevel;
        std::size_t flushEvery;
    };
    const Case cases[] = {
        {"512-byte window", -9, 1, 0},
        {"4 KiB window", -12, 4, 0},
        {"sync flushes and level changes", -15, 9, 7000},
        {"sync flushes in a small window", -10, 2, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int level : {1, 6, 9}) {
            const Bytes stream = VornIoTest::zlibDeflateRaw(data, level, Z_DEFAULT_STRATEGY, c.windowBits,
                                                            c.memLevel, c.flushEvery);
            ASSERT_FALSE(stream.empty());
            const Inflated result = inflate(stream, data.size());
            ASSERT_TRUE(result.ok) << result.error;
            EXPECT_TRUE(result.out == data);
        }
    }
}

TEST(InflateRaw, AcceptsTheStreamsTheFormatAllows)
{
    struct Case
    {
        const char *name;
        Bytes stream;
        Bytes expected;
    };
    std::vector<Case> cases;
    cases.push_back({"one final, empty stored block", {0x01, 0x00, 0x00, 0xFF, 0xFF}, {}});
    cases.push_back({"stored block whose NLEN is no complement", {0x01, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'},
                     VornIoTest::toBytes("abc")});
    cases.push_back({"bytes after the final block are ignored",
                     {0x01, 0x02, 0x00, 0xFD, 0xFF, 'h', 'i', 0xDE, 0xAD}, VornIoTest::toBytes("hi")});
    {
        BitWriter w; // "a", then a match of 258 at distance 1
        w.header(true, 1);
        w.fixed('a');
        w.fixed(285);
        w.code(0, 5);
        w.fixed(256);
        cases.push_back({"literal and a 258-byte match repeating it", w.bytes, Bytes(259, 'a')});
    }
    {
        BitWriter w; // non-final stored, then a fixed block reaching back into it
        w.header(false, 0);
        w.bytes.insert(w.bytes.end(), {0x04, 0x00, 0xFB, 0xFF, 'w', 'x', 'y', 'z'});
        w.used = 0;
        w.header(true, 1);
        w.fixed(258); // length 4
        w.code(3, 5); // distance 4
        w.fixed(256);
        cases.push_back({"a match reaching into an earlier block", w.bytes, VornIoTest::toBytes("wxyzwxyz")});
    }
    {
        // 'a' and end-of-block only: an incomplete literal/length code and
        // no distance code at all; a repeat of 138 zeros runs past the last
        // length and is cut there.
        BitWriter w;
        dynamicHeader(w, true, 257, 1);
        for (int i = 0; i < 'a'; ++i)
            w.code(0, 5);
        w.code(1, 5);            // 'a': length 1
        w.code(18, 5);           // 138 zeros: symbols 98-235
        w.bits(138 - 11, 7);
        w.code(18, 5);
        w.bits(20 - 11, 7);      // 20 more: symbols 236-255
        w.code(2, 5);            // end of block: length 2
        w.code(18, 5);           // one distance length remains; 138 zeros are cut to it
        w.bits(127, 7);
        w.code(0, 1);            // 'a'
        w.code(0, 1);            // 'a'
        w.code(2, 2);            // end of block
        cases.push_back({"incomplete codes and a repeat cut at the last length", w.bytes, VornIoTest::toBytes("aa")});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Inflated result = inflate(c.stream, 3); // expected sizes are hints, not checked
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.out == c.expected);
    }
}

TEST(InflateRaw, RefusesDamagedStreamsWithAMessage)
{
    struct Case
    {
        const char *name;
        Bytes stream;
        const char *message;
    };
    std::vector<Case> cases;
    const char *const truncated = "ends before the final block";
    cases.push_back({"empty input", {}, truncated});
    cases.push_back({"block type 3", {0x07}, "invalid block type"});
    cases.push_back({"stored length past the data", {0x01, 0x10, 0x00, 0xEF, 0xFF, 'a', 'b', 'c'},
                     "stored block runs past the end"});
    cases.push_back({"stored header cut short", {0x01, 0x05}, "stored block runs past the end"});
    cases.push_back({"non-final block, then nothing", {0x00, 0x00, 0x00, 0xFF, 0xFF}, truncated});
    {
        BitWriter w;
        dynamicHeader(w, true, 287, 1);
        cases.push_back({"287 literal/length codes", w.bytes, "too many length or distance codes"});
    }
    {
        BitWriter w;
        dynamicHeader(w, true, 257, 31);
        cases.push_back({"31 distance codes", w.bytes, "too many length or distance codes"});
    }
    {
        BitWriter w;
        dynamicHeader(w, true, 257, 1);
        w.code(16, 5);
        w.bits(0, 2);
        cases.push_back({"repeat as the first length", w.bytes, "repeat of a code length with no length before it"});
    }
    {
        BitWriter w;
        dynamicHeader(w, true, 257, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        cases.push_back({"over-subscribed code-length code", w.bytes, "over-subscribed code lengths"});
    }
    {
        BitWriter w;
        dynamicTables(w, true, std::vector<std::uint8_t>(286, 8), {1});
        cases.push_back({"over-subscribed literal/length code", w.bytes,
                         "invalid literal/length code: over-subscribed code lengths"});
    }
    {
        BitWriter w;
        std::vector<std::uint8_t> literal(257, 0);
        literal['a'] = 1;
        literal[256] = 1;
        dynamicTables(w, true, literal, {1, 1, 1});
        cases.push_back({"over-subscribed distance code", w.bytes, "invalid distance code: over-subscribed"});
    }
    {
        BitWriter w; // only 'a' (0) and end of block (10) have codes: 11 reaches none
        std::vector<std::uint8_t> literal(257, 0);
        literal['a'] = 1;
        literal[256] = 2;
        dynamicTables(w, true, literal, {1});
        w.code(0, 1);
        w.code(3, 2);
        cases.push_back({"bits no code reaches", w.bytes, "invalid Huffman code"});
    }
    {
        BitWriter w;
        w.header(true, 1);
        w.fixed(257);
        w.code(0, 5);
        cases.push_back({"match as the first code", w.bytes, "distance reaches before the start of the output"});
    }
    {
        BitWriter w;
        w.header(true, 1);
        w.fixed('a');
        w.fixed('b');
        w.fixed(257);
        w.code(2, 5); // distance 3
        w.fixed(256);
        cases.push_back({"distance beyond the output", w.bytes, "distance reaches before the start of the output"});
    }
    {
        BitWriter w;
        w.header(true, 1);
        w.fixed(286);
        cases.push_back({"literal/length symbol 286", w.bytes, "invalid literal/length symbol"});
    }
    {
        BitWriter w;
        w.header(true, 1);
        w.fixed('a');
        w.fixed(257);
        w.code(30, 5);
        cases.push_back({"distance symbol 30", w.bytes, "invalid distance symbol"});
    }
    {
        BitWriter w;
        w.header(true, 1);
        for (char c : std::string("cut off"))
            w.fixed(std::uint8_t(c));
        cases.push_back({"block without its end", w.bytes, truncated});
    }

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Inflated result = inflate(c.stream, 100);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(InflateRaw, EveryCutOfAStreamFailsAsTruncated)
{
    const Bytes data = VornIoTest::proseBytes(12000, 5);
    const Bytes huffman = VornIoTest::zlibDeflateRaw(data, 6, Z_DEFAULT_STRATEGY);
    const Bytes stored = VornIoTest::zlibDeflateRaw(VornIoTest::noiseBytes(3000), 0, Z_DEFAULT_STRATEGY);
    for (const Bytes *stream : {&huffman, &stored}) {
        for (std::size_t cut = 0; cut < stream->size(); ++cut) {
            const Bytes prefix(stream->begin(), stream->begin() + std::ptrdiff_t(cut));
            const Inflated result = inflate(prefix, data.size());
            ASSERT_FALSE(result.ok) << "cut at " << cut;
            if (stream == &huffman)
                ASSERT_EQ(result.error, "compressed data ends before the final block") << "cut at " << cut;
            else
                ASSERT_FALSE(result.error.empty()) << "cut at " << cut;
        }
    }
}

TEST(InflateRaw, OutputStopsAtTheLimitHoweverFarAStreamExpands)
{
    // 64 MiB of zeros compress to about 64 KiB: a zip bomb in miniature.
    const Bytes bomb = VornIoTest::zlibDeflateRaw(Bytes(64 << 20, 0), 9, Z_DEFAULT_STRATEGY);
    ASSERT_LT(bomb.size(), std::size_t(100000));
    const std::uint64_t limit = 1 << 20;
    const Inflated refused = inflate(bomb, 1000, limit);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("exceeds the limit of 1048576 bytes"), std::string::npos) << refused.error;
    EXPECT_LE(refused.out.size(), limit);

    // The limit is inclusive, also for literals and stored blocks.
    const Bytes data = VornIoTest::proseBytes(5000);
    for (int level : {0, 6}) {
        const Bytes stream = VornIoTest::zlibDeflateRaw(data, level, Z_DEFAULT_STRATEGY);
        EXPECT_TRUE(inflate(stream, 0, data.size()).ok);
        const Inflated over = inflate(stream, 0, data.size() - 1);
        EXPECT_FALSE(over.ok);
        EXPECT_NE(over.error.find("exceeds the limit"), std::string::npos) << over.error;
    }
}

TEST(InflateRaw, ReservesNoMoreThanTheInputCouldExpandTo)
{
    struct Case
    {
        const char *name;
        std::size_t inputSize;
        std::uint64_t expected;
        std::uint64_t atLeast, atMost;
    };
    const Case cases[] = {
        {"unknown size reserves nothing", 10, 0, 0, 0},
        {"small honest size is reserved", 100, 5000, 5000, 5000},
        {"lying size on a tiny input", 10, std::uint64_t(1) << 30, 0, 11000},
        {"lying size on 1 MiB of input", 1 << 20, std::uint64_t(1) << 30, 0, 256 << 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes input(c.inputSize, 0);
        input[0] = 0x07; // block type 3: decoding stops at once
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(Vorn::inflateRaw(input.data(), input.size(), c.expected, out));
        EXPECT_GE(out.capacity(), c.atLeast);
        EXPECT_LE(out.capacity(), c.atMost);
    }
    // The expected size is a hint: longer and shorter results are fine.
    const Bytes data = VornIoTest::proseBytes(3000);
    const Bytes stream = VornIoTest::zlibDeflateRaw(data, 6, Z_DEFAULT_STRATEGY);
    EXPECT_TRUE(inflate(stream, 10).ok);
    EXPECT_TRUE(inflate(stream, 1000000).ok);
}

TEST(InflateRaw, DamagedBitsNeverCrashOrHang)
{
    const Bytes data = VornIoTest::recordBytes(20000, 11);
    const Bytes sources[] = {
        VornIoTest::zlibDeflateRaw(data, 6, Z_DEFAULT_STRATEGY),
        VornIoTest::zlibDeflateRaw(data, 6, Z_FIXED),
        VornIoTest::zlibDeflateRaw(data, 1, Z_HUFFMAN_ONLY),
        VornIoTest::zlibDeflateRaw(data, 0, Z_DEFAULT_STRATEGY),
    };
    std::mt19937 random(26);
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        Bytes stream = sources[round % 4];
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f)
            stream[random() % stream.size()] ^= std::uint8_t(1u << (random() % 8));
        const Inflated result = inflate(stream, data.size(), 4 << 20);
        if (!result.ok) {
            ++refused;
            EXPECT_FALSE(result.error.empty());
        }
        EXPECT_LE(result.out.size(), std::size_t(4 << 20));
    }
    EXPECT_GT(refused, 100); // the damage does reach the decoder
}

} // namespace
