#include "io/dxf/JsonValue.h"

#include <charconv>
#include <cstdint>

namespace Vorn::Dxf {

namespace {
namespace jsonvalue {

const JsonValue &nullValue()
{
    static const JsonValue value;
    return value;
}

void appendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace jsonvalue
} // namespace

class JsonParser
{
public:
    explicit JsonParser(std::string_view text) : m_text(text) {}

    bool parseDocument(JsonValue &value, std::string &error)
    {
        skipSpace();
        if (!parseValue(value, 0)) {
            error = m_error;
            return false;
        }
        skipSpace();
        if (m_pos != m_text.size()) {
            error = "unexpected text after the JSON value at byte " + std::to_string(m_pos);
            return false;
        }
        return true;
    }

private:
    bool fail(const std::string &what)
    {
        if (m_error.empty())
            m_error = what + " at byte " + std::to_string(m_pos);
        return false;
    }
    void skipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool literal(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return fail("unexpected character");
        m_pos += word.size();
        return true;
    }
    bool parseValue(JsonValue &value, int depth)
    {
        if (depth > 512)
            return fail("nesting too deep");
        if (m_pos >= m_text.size())
            return fail("unexpected end");
        const char c = m_text[m_pos];
        switch (c) {
        case '{': return parseObject(value, depth);
        case '[': return parseArray(value, depth);
        case '"': value.m_kind = JsonValue::Kind::String; return parseString(value.m_string);
        case 't': value.m_kind = JsonValue::Kind::Bool; value.m_bool = true; return literal("true");
        case 'f': value.m_kind = JsonValue::Kind::Bool; value.m_bool = false; return literal("false");
        case 'n': value.m_kind = JsonValue::Kind::Null; return literal("null");
        default: return parseNumber(value);
        }
    }
    bool parseNumber(JsonValue &value)
    {
        const char *begin = m_text.data() + m_pos;
        const char *end = m_text.data() + m_text.size();
        double number = 0.0;
        const auto result = std::from_chars(begin, end, number);
        if (result.ec != std::errc() || result.ptr == begin)
            return fail("expected a value");
        value.m_kind = JsonValue::Kind::Number;
        value.m_number = number;
        m_pos += static_cast<size_t>(result.ptr - begin);
        return true;
    }
    bool hex4(uint32_t &cp)
    {
        if (m_pos + 4 > m_text.size())
            return fail("short \\u escape");
        const auto result = std::from_chars(m_text.data() + m_pos, m_text.data() + m_pos + 4, cp, 16);
        if (result.ec != std::errc() || result.ptr != m_text.data() + m_pos + 4)
            return fail("bad \\u escape");
        m_pos += 4;
        return true;
    }
    bool parseString(std::string &out)
    {
        ++m_pos;   // opening quote
        for (;;) {
            if (m_pos >= m_text.size())
                return fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_pos >= m_text.size())
                return fail("unterminated escape");
            const char e = m_text[m_pos++];
            switch (e) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF && m_text.substr(m_pos, 2) == "\\u") {
                    m_pos += 2;
                    uint32_t low = 0;
                    if (!hex4(low))
                        return false;
                    if (low >= 0xDC00 && low <= 0xDFFF)
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    else
                        cp = 0xFFFD;
                } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                jsonvalue::appendUtf8(out, cp);
                break;
            }
            default: return fail("bad escape");
            }
        }
    }
    bool parseArray(JsonValue &value, int depth)
    {
        value.m_kind = JsonValue::Kind::Array;
        ++m_pos;
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipSpace();
            value.m_items.emplace_back();
            if (!parseValue(value.m_items.back(), depth + 1))
                return false;
            skipSpace();
            if (m_pos >= m_text.size())
                return fail("unterminated array");
            if (m_text[m_pos] == ',') { ++m_pos; continue; }
            if (m_text[m_pos] == ']') { ++m_pos; return true; }
            return fail("expected ',' or ']'");
        }
    }
    bool parseObject(JsonValue &value, int depth)
    {
        value.m_kind = JsonValue::Kind::Object;
        ++m_pos;
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return fail("expected a member name");
            std::string key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return fail("expected ':'");
            ++m_pos;
            skipSpace();
            value.m_members.emplace_back(std::move(key), JsonValue());
            if (!parseValue(value.m_members.back().second, depth + 1))
                return false;
            skipSpace();
            if (m_pos >= m_text.size())
                return fail("unterminated object");
            if (m_text[m_pos] == ',') { ++m_pos; continue; }
            if (m_text[m_pos] == '}') { ++m_pos; return true; }
            return fail("expected ',' or '}'");
        }
    }

    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_error;
};

bool JsonValue::parse(std::string_view text, JsonValue &value, std::string &error)
{
    value = JsonValue();
    JsonParser parser(text);
    return parser.parseDocument(value, error);
}

const JsonValue &JsonValue::operator[](std::string_view key) const
{
    for (const auto &[name, value] : m_members)
        if (name == key)
            return value;
    return jsonvalue::nullValue();
}

bool JsonValue::has(std::string_view key) const
{
    for (const auto &member : m_members)
        if (member.first == key)
            return true;
    return false;
}

} // namespace Vorn::Dxf
