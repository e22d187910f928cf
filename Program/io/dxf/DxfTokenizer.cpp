#include "io/dxf/DxfTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Vorn::Dxf {

namespace {
namespace dxftokenizer {

constexpr std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

enum class ValueType { String, Real, Int16, Int32, Int64, Bool, Chunk, Unknown };

// valueType: how a binary file stores the value of a group code.
ValueType valueType(int code)
{
    if (code >= 0 && code <= 9) return ValueType::String;
    if (code >= 10 && code <= 59) return ValueType::Real;
    if (code >= 60 && code <= 79) return ValueType::Int16;
    if (code >= 90 && code <= 99) return ValueType::Int32;
    if (code >= 100 && code <= 109) return ValueType::String;
    if (code >= 110 && code <= 149) return ValueType::Real;
    if (code >= 160 && code <= 169) return ValueType::Int64;
    if (code >= 170 && code <= 179) return ValueType::Int16;
    if (code >= 210 && code <= 239) return ValueType::Real;
    if (code >= 270 && code <= 289) return ValueType::Int16;
    if (code >= 290 && code <= 299) return ValueType::Bool;
    if (code >= 300 && code <= 309) return ValueType::String;
    if (code >= 310 && code <= 319) return ValueType::Chunk;
    if (code >= 320 && code <= 369) return ValueType::String;
    if (code >= 370 && code <= 389) return ValueType::Int16;
    if (code >= 390 && code <= 399) return ValueType::String;
    if (code >= 400 && code <= 409) return ValueType::Int16;
    if (code >= 410 && code <= 419) return ValueType::String;
    if (code >= 420 && code <= 429) return ValueType::Int32;
    if (code >= 430 && code <= 439) return ValueType::String;
    if (code >= 440 && code <= 459) return ValueType::Int32;
    if (code >= 460 && code <= 469) return ValueType::Real;
    if (code >= 470 && code <= 481) return ValueType::String;
    if (code == 999) return ValueType::String;
    if (code == 1004) return ValueType::Chunk;
    if (code >= 1000 && code <= 1009) return ValueType::String;
    if (code >= 1010 && code <= 1059) return ValueType::Real;
    if (code >= 1060 && code <= 1070) return ValueType::Int16;
    if (code == 1071) return ValueType::Int32;
    return ValueType::Unknown;
}

template <typename T>
T readLittle(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;   // every supported platform is little-endian
}

} // namespace dxftokenizer
} // namespace

double DxfGroup::toDouble() const
{
    if (binary && numeric)
        return real;
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

long long DxfGroup::toInt() const
{
    if (binary && numeric)
        return whole;
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    if (result.ec == std::errc() && (result.ptr == t.data() + t.size() || *result.ptr != '.'))
        return value;
    // Some writers put "1.0" where an integer belongs.
    double real = 0.0;
    const auto asReal = std::from_chars(t.data(), t.data() + t.size(), real);
    if (asReal.ec != std::errc() || !(real > -9.2e18 && real < 9.2e18))
        return 0;
    return static_cast<long long>(real);
}

DxfTokenizer::DxfTokenizer(std::string_view bytes, size_t begin, size_t end, bool binary)
    : m_bytes(bytes), m_pos(begin), m_end(std::min(end, bytes.size())), m_binary(binary)
{
    if (binary && isBinary(bytes)) {
        const size_t start = dxftokenizer::kSentinel.size();
        m_shortCodes = start + 1 < bytes.size() && bytes[start] == 0 && bytes[start + 1] != 0;
    }
}

DxfTokenizer::DxfTokenizer(std::string_view bytes) : m_bytes(bytes), m_end(bytes.size())
{
    if (isBinary(bytes)) {
        m_binary = true;
        m_pos = dxftokenizer::kSentinel.size();
        // A pre-R13 binary file writes one-byte codes: its first group is
        // 0 followed directly by "SECTION"; later files write 0 as two bytes.
        m_shortCodes = m_pos + 1 < bytes.size() && bytes[m_pos] == 0 && bytes[m_pos + 1] != 0;
    } else if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF
               && static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        m_pos = 3;   // UTF-8 byte order mark
    }
}

bool DxfTokenizer::isBinary(std::string_view bytes)
{
    return bytes.size() >= dxftokenizer::kSentinel.size()
        && bytes.substr(0, dxftokenizer::kSentinel.size()) == dxftokenizer::kSentinel;
}

bool DxfTokenizer::next(DxfGroup &group)
{
    if (!m_error.empty() || m_pos >= m_end)
        return false;
    return m_binary ? nextBinary(group) : nextAscii(group);
}

int DxfTokenizer::peekCode()
{
    const size_t saved = m_pos;
    DxfGroup group;
    const bool ok = next(group);
    m_pos = saved;
    if (!ok) {
        m_error.clear();
        return -1;
    }
    return group.code;
}

bool DxfTokenizer::nextAscii(DxfGroup &group)
{
    const char *data = m_bytes.data();
    const size_t size = m_end;
    // Blank lines between groups are tolerated at the very end only.
    size_t p = m_pos;
    const char *codeEnd = static_cast<const char *>(std::memchr(data + p, '\n', size - p));
    std::string_view codeLine(data + p, codeEnd ? static_cast<size_t>(codeEnd - (data + p)) : size - p);
    codeLine = dxftokenizer::trimmed(codeLine);
    if (codeLine.empty() && !codeEnd) {
        m_pos = size;
        return false;   // trailing blank text
    }
    int code = 0;
    const auto parsed = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
    if (parsed.ec != std::errc() || parsed.ptr != codeLine.data() + codeLine.size()) {
        const std::string shown = printable(codeLine);
        fail("line " + std::to_string(lineAt(p)) + ": expected a group code, found \"" + shown + "\"");
        return false;
    }
    if (!codeEnd) {
        fail("the file ends early, after the group code on line " + std::to_string(lineAt(p)));
        return false;
    }
    p = static_cast<size_t>(codeEnd - data) + 1;
    const char *valueEnd = static_cast<const char *>(std::memchr(data + p, '\n', size - p));
    size_t valueLength = valueEnd ? static_cast<size_t>(valueEnd - (data + p)) : size - p;
    if (p >= size) {
        fail("the file ends early, after the group code on line " + std::to_string(lineAt(m_pos)));
        return false;
    }
    std::string_view value(data + p, valueLength);
    if (!value.empty() && value.back() == '\r')
        value.remove_suffix(1);
    group.code = code;
    group.text = value;
    group.binary = false;
    group.numeric = false;
    m_pos = valueEnd ? static_cast<size_t>(valueEnd - data) + 1 : size;
    return true;
}

bool DxfTokenizer::nextBinary(DxfGroup &group)
{
    using namespace dxftokenizer;
    const char *data = m_bytes.data();
    const size_t size = m_end;
    size_t p = m_pos;
    int code = 0;
    if (m_shortCodes) {
        code = static_cast<unsigned char>(data[p]);
        p += 1;
        if (code == 255) {
            if (p + 2 > size) {
                fail("the binary file ends early inside a group code at byte " + std::to_string(m_pos));
                return false;
            }
            code = readLittle<int16_t>(data + p);
            p += 2;
        }
    } else {
        if (p + 2 > size) {
            fail("the binary file ends early inside a group code at byte " + std::to_string(m_pos));
            return false;
        }
        code = readLittle<uint16_t>(data + p);
        p += 2;
    }
    group.code = code;
    group.binary = true;
    group.numeric = false;
    group.text = std::string_view();
    auto need = [&](size_t n) {
        if (p + n > size) {
            fail("the binary file ends early inside the value of group " + std::to_string(code) + " at byte "
                 + std::to_string(m_pos));
            return false;
        }
        return true;
    };
    switch (valueType(code)) {
    case ValueType::String: {
        const char *end = static_cast<const char *>(std::memchr(data + p, '\0', size - p));
        if (!end) {
            fail("the binary file ends early inside a text of group " + std::to_string(code));
            return false;
        }
        group.text = std::string_view(data + p, static_cast<size_t>(end - (data + p)));
        p = static_cast<size_t>(end - data) + 1;
        break;
    }
    case ValueType::Real:
        if (!need(8)) return false;
        group.real = readLittle<double>(data + p);
        group.whole = (group.real > -9.2e18 && group.real < 9.2e18) ? static_cast<long long>(group.real) : 0;
        group.numeric = true;
        p += 8;
        break;
    case ValueType::Int16:
        if (!need(2)) return false;
        group.whole = readLittle<int16_t>(data + p);
        group.real = static_cast<double>(group.whole);
        group.numeric = true;
        p += 2;
        break;
    case ValueType::Int32:
        if (!need(4)) return false;
        group.whole = readLittle<int32_t>(data + p);
        group.real = static_cast<double>(group.whole);
        group.numeric = true;
        p += 4;
        break;
    case ValueType::Int64:
        if (!need(8)) return false;
        group.whole = readLittle<int64_t>(data + p);
        group.real = static_cast<double>(group.whole);
        group.numeric = true;
        p += 8;
        break;
    case ValueType::Bool:
        if (!need(1)) return false;
        group.whole = static_cast<unsigned char>(data[p]);
        group.real = static_cast<double>(group.whole);
        group.numeric = true;
        p += 1;
        break;
    case ValueType::Chunk: {
        if (!need(1)) return false;
        const size_t length = static_cast<unsigned char>(data[p]);
        p += 1;
        if (!need(length)) return false;
        group.text = std::string_view(data + p, length);
        p += length;
        break;
    }
    case ValueType::Unknown:
        fail("unknown group code " + std::to_string(code) + " in the binary file at byte " + std::to_string(m_pos));
        return false;
    }
    m_pos = p;
    return true;
}

void DxfTokenizer::fail(std::string message)
{
    m_error = std::move(message);
}

size_t DxfTokenizer::lineAt(size_t offset) const
{
    offset = std::min(offset, m_bytes.size());
    return 1 + static_cast<size_t>(std::count(m_bytes.begin(), m_bytes.begin() + static_cast<long>(offset), '\n'));
}

std::string printable(std::string_view text)
{
    std::string shown;
    for (const char c : text.substr(0, 40))
        shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return shown;
}

uint64_t parseHandle(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (result.ec != std::errc())
        return 0;
    return value;
}

} // namespace Vorn::Dxf
