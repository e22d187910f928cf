#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Dxf {

// DxfGroup: one group of a DXF file: its code and its value. Values point
// into the file's bytes (no copy); an ASCII value is converted only when a
// reader asks for it as a number.
struct DxfGroup
{
    int code = 0;
    std::string_view text;   // ASCII: the value line without its line end; binary: string bytes
    double real = 0.0;       // binary numeric values
    long long whole = 0;
    bool binary = false;
    bool numeric = false;    // binary: the value was stored as a number

    double toDouble() const;
    long long toInt() const;
    bool is(std::string_view value) const { return text == value; }
};

// DxfTokenizer: walks the groups of an ASCII or binary DXF file held in
// memory, one pass, no allocation. Never reads past the buffer: a file that
// ends inside a group, a group code that is not a number or a binary value
// of unknown type stops the walk with an error message and the offset.
class DxfTokenizer
{
public:
    explicit DxfTokenizer(std::string_view bytes);
    // A tokenizer over bytes[begin, end) of a whole file: line numbers and
    // offsets in messages stay those of the file.
    DxfTokenizer(std::string_view bytes, size_t begin, size_t end, bool binary);

    // isBinary: the buffer starts with the binary DXF sentinel.
    static bool isBinary(std::string_view bytes);

    bool binary() const { return m_binary; }
    // next: reads the next group; false at the end of the bytes or on an
    // error (see failed()).
    bool next(DxfGroup &group);
    // peekCode: the code of the next group without consuming it, -1 at the end.
    int peekCode();

    bool failed() const { return !m_error.empty(); }
    const std::string &error() const { return m_error; }
    size_t offset() const { return m_pos; }
    void seek(size_t offset) { m_pos = offset; }
    std::string_view bytes() const { return m_bytes; }
    // lineAt: the 1-based line of a byte offset (ASCII files; for messages).
    size_t lineAt(size_t offset) const;

private:
    bool nextAscii(DxfGroup &group);
    bool nextBinary(DxfGroup &group);
    void fail(std::string message);

    std::string_view m_bytes;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_binary = false;
    bool m_shortCodes = false;   // pre-R13 binary: one-byte group codes
    std::string m_error;
};

// printable: up to 40 characters of a value for a message, with anything
// but printable ASCII shown as '?'.
std::string printable(std::string_view text);

// parseHandle: a hexadecimal handle text as a number, 0 when it is not one.
uint64_t parseHandle(std::string_view text);

} // namespace Vorn::Dxf
