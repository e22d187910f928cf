#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::Dxf {

// JsonOut: appends JSON text to a string the caller owns. Built for speed:
// no DOM, no allocation beyond the string's own growth, numbers through
// std::to_chars (shortest text that reads back to the same double). It
// never checks nesting; callers write well-formed sequences. Strings must be
// UTF-8 already; control characters are escaped.
class JsonOut
{
public:
    explicit JsonOut(std::string &out) : m_out(out) {}

    void raw(std::string_view text) { m_out.append(text); }
    void beginObject() { separate(); m_out.push_back('{'); m_first = true; }
    void endObject() { m_out.push_back('}'); m_first = false; }
    void beginArray() { separate(); m_out.push_back('['); m_first = true; }
    void endArray() { m_out.push_back(']'); m_first = false; }

    // key: writes "name": and leaves the value to the next call.
    void key(std::string_view name)
    {
        separate();
        m_out.push_back('"');
        m_out.append(name);
        m_out.append("\":", 2);
        m_first = true;   // the value follows without a comma
    }

    void number(double value)
    {
        separate();
        if (!std::isfinite(value))
            value = 0.0;
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }
    void integer(long long value)
    {
        separate();
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }
    void boolean(bool value) { separate(); m_out.append(value ? "true" : "false"); }
    void string(std::string_view text)
    {
        separate();
        appendQuoted(m_out, text);
    }

    void field(std::string_view name, double value) { key(name); number(value); }
    void fieldInt(std::string_view name, long long value) { key(name); integer(value); }
    void fieldBool(std::string_view name, bool value) { key(name); boolean(value); }
    void fieldString(std::string_view name, std::string_view value) { key(name); string(value); }
    void point(double x, double y) { beginArray(); number(x); number(y); endArray(); }
    void point(double x, double y, double z) { beginArray(); number(x); number(y); number(z); endArray(); }

    // A comma goes before the next value unless it opens a container or
    // follows a key; used after raw() pieces that end a value.
    void valueWritten() { m_first = false; }

    static void appendQuoted(std::string &out, std::string_view text)
    {
        out.push_back('"');
        size_t plain = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c != '"' && c != '\\')
                continue;
            out.append(text.data() + plain, i - plain);
            plain = i + 1;
            switch (c) {
            case '"': out.append("\\\"", 2); break;
            case '\\': out.append("\\\\", 2); break;
            case '\n': out.append("\\n", 2); break;
            case '\r': out.append("\\r", 2); break;
            case '\t': out.append("\\t", 2); break;
            default: {
                static const char hex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(escaped, 6);
            }
            }
        }
        out.append(text.data() + plain, text.size() - plain);
        out.push_back('"');
    }

private:
    void separate()
    {
        if (!m_first)
            m_out.push_back(',');
        m_first = false;
    }

    std::string &m_out;
    bool m_first = true;
};

} // namespace Vorn::Dxf
