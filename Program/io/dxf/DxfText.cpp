#include "io/dxf/DxfText.h"

#include "io/dxf/DxfColours.h"
#include "io/dxf/JsonOut.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace Vorn::Dxf {

namespace {
namespace dxftext {

// Windows-1252 for 0x80-0x9F; the rest of the upper half is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD,
    0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0xFFFD, 0x017E, 0x0178};

void appendCodePoint(std::string &out, uint32_t cp)
{
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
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

// utf8Length: the length of the valid UTF-8 sequence at text[i], 0 if invalid.
size_t utf8Length(std::string_view text, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return 0;
    if (i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    return n;
}

bool hexAt(std::string_view text, size_t i, size_t count, uint32_t &value)
{
    if (i + count > text.size())
        return false;
    const auto result = std::from_chars(text.data() + i, text.data() + i + count, value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + i + count;
}

} // namespace dxftext
} // namespace

bool needsConversion(std::string_view raw)
{
    for (const char c : raw) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 || c == '\\')
            return true;
    }
    return false;
}

std::string toUtf8(std::string_view raw, TextEncoding encoding)
{
    std::string out;
    out.reserve(raw.size() + 8);
    for (size_t i = 0; i < raw.size();) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\\' && i + 2 < raw.size() && (raw[i + 1] == 'U' || raw[i + 1] == 'u') && raw[i + 2] == '+') {
            uint32_t cp = 0;
            if (dxftext::hexAt(raw, i + 3, 4, cp)) {
                // A surrogate pair is written as two escapes.
                if (cp >= 0xD800 && cp <= 0xDBFF && i + 13 < raw.size() + 3 && raw.substr(i + 7, 3) == "\\U+") {
                    uint32_t low = 0;
                    if (dxftext::hexAt(raw, i + 10, 4, low) && low >= 0xDC00 && low <= 0xDFFF) {
                        dxftext::appendCodePoint(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                        i += 14;
                        continue;
                    }
                }
                dxftext::appendCodePoint(out, cp);
                i += 7;
                continue;
            }
        }
        if (c == '\\' && i + 2 < raw.size() && (raw[i + 1] == 'M' || raw[i + 1] == 'm') && raw[i + 2] == '+') {
            // A double-byte character of an Asian code page: not decodable here.
            out.append("?");
            i = std::min(raw.size(), i + 8);
            continue;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (encoding == TextEncoding::Utf8) {
            const size_t n = dxftext::utf8Length(raw, i);
            if (n > 0) {
                out.append(raw.data() + i, n);
                i += n;
                continue;
            }
            dxftext::appendCodePoint(out, 0xFFFD);
            ++i;
            continue;
        }
        dxftext::appendCodePoint(out, c < 0xA0 ? dxftext::kCp1252High[c - 0x80] : c);
        ++i;
    }
    return out;
}

std::string plainText(std::string_view text)
{
    if (text.find("%%") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && i + 1 < text.size() && text[i + 1] == '%' && i + 2 < text.size()) {
            const char code = text[i + 2];
            switch (code) {
            case 'd': case 'D': dxftext::appendCodePoint(out, 0x00B0); i += 3; continue;
            case 'p': case 'P': dxftext::appendCodePoint(out, 0x00B1); i += 3; continue;
            case 'c': case 'C': dxftext::appendCodePoint(out, 0x2300); i += 3; continue;
            case '%': out.push_back('%'); i += 3; continue;
            case 'u': case 'U': case 'o': case 'O': case 'k': case 'K': i += 3; continue;
            default:
                if (code >= '0' && code <= '9') {
                    size_t j = i + 2;
                    uint32_t value = 0;
                    while (j < text.size() && j < i + 5 && text[j] >= '0' && text[j] <= '9')
                        value = value * 10 + static_cast<uint32_t>(text[j++] - '0');
                    dxftext::appendCodePoint(out, value == 0 ? 0xFFFD : value);
                    i = j;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void appendHtmlEscaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        default: out.push_back(c);
        }
    }
}

std::string htmlParagraph(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    out.append("<p>");
    appendHtmlEscaped(out, text);
    out.append("</p>");
    return out;
}

namespace {
namespace dxftext {

struct RunStyle
{
    std::string font;
    double height = 0.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colourIndex = -1;    // ACI from \C, -1 none
    long trueColour = -1;    // 0xRRGGBB from \c, -1 none
};

struct Paragraph
{
    double indent = 0.0, left = 0.0, right = 0.0;
    std::vector<double> tabs;
    std::string text;
};

struct Run
{
    RunStyle style;
    std::string text;
};

void aciRgb(int index, int &r, int &g, int &b);

// The colour text of a run for the HTML span; empty when the run has none.
std::string colourCss(const RunStyle &style)
{
    int r = 0, g = 0, b = 0;
    if (style.trueColour >= 0) {
        r = static_cast<int>((style.trueColour >> 16) & 0xFF);
        g = static_cast<int>((style.trueColour >> 8) & 0xFF);
        b = static_cast<int>(style.trueColour & 0xFF);
    } else if (style.colourIndex >= 1 && style.colourIndex <= 255) {
        aciRgb(style.colourIndex, r, g, b);
    } else {
        return {};
    }
    return "color:rgb(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
}


void aciRgb(int index, int &r, int &g, int &b)
{
    const Rgb rgb = aciToRgb(index);
    r = rgb.r;
    g = rgb.g;
    b = rgb.b;
}

// readArgument: the text of an inline code's argument up to ';' (consumed).
std::string_view readArgument(std::string_view text, size_t &i)
{
    const size_t end = text.find(';', i);
    std::string_view argument = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
    i = end == std::string_view::npos ? text.size() : end + 1;
    return argument;
}

double number(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace dxftext
} // namespace

MTextContent parseMText(std::string_view text, double height)
{
    using dxftext::Paragraph;
    using dxftext::Run;
    using dxftext::RunStyle;

    std::vector<Paragraph> paragraphs(1);
    std::vector<std::vector<Run>> runs(1);
    std::vector<RunStyle> stack;
    RunStyle style;
    style.height = height;

    auto append = [&](std::string_view piece) {
        if (piece.empty())
            return;
        paragraphs.back().text.append(piece);
        auto &line = runs.back();
        if (line.empty() || line.back().style.font != style.font || line.back().style.height != style.height
            || line.back().style.bold != style.bold || line.back().style.italic != style.italic
            || line.back().style.underline != style.underline || line.back().style.colourIndex != style.colourIndex
            || line.back().style.trueColour != style.trueColour)
            line.push_back(Run{style, {}});
        line.back().text.append(piece);
    };
    auto newParagraph = [&]() {
        Paragraph next;
        next.indent = paragraphs.back().indent;
        next.left = paragraphs.back().left;
        next.right = paragraphs.back().right;
        next.tabs = paragraphs.back().tabs;
        paragraphs.push_back(std::move(next));
        runs.emplace_back();
    };

    const std::string resolved = plainText(text);
    std::string_view t = resolved;
    size_t i = 0;
    size_t plainStart = 0;
    auto flush = [&](size_t end) {
        if (end > plainStart)
            append(t.substr(plainStart, end - plainStart));
    };
    while (i < t.size()) {
        const char c = t[i];
        if (c == '{' || c == '}') {
            flush(i);
            if (c == '{') {
                stack.push_back(style);
            } else if (!stack.empty()) {
                style = stack.back();
                stack.pop_back();
            }
            plainStart = ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= t.size()) {
            ++i;
            continue;
        }
        flush(i);
        const char code = t[i + 1];
        i += 2;
        switch (code) {
        case 'P': newParagraph(); break;
        case 'N': newParagraph(); break;   // column break: a new paragraph here
        case '~': append("\xC2\xA0"); break;
        case '\\': append("\\"); break;
        case '{': append("{"); break;
        case '}': append("}"); break;
        case 'L': style.underline = true; break;
        case 'l': style.underline = false; break;
        case 'O': case 'o': case 'K': case 'k': break;
        case 'f': case 'F': {
            const std::string_view argument = dxftext::readArgument(t, i);
            const size_t bar = argument.find('|');
            style.font = std::string(argument.substr(0, bar));
            style.bold = argument.find("|b1") != std::string_view::npos;
            style.italic = argument.find("|i1") != std::string_view::npos;
            break;
        }
        case 'H': {
            const std::string_view argument = dxftext::readArgument(t, i);
            const double value = dxftext::number(argument);
            if (!argument.empty() && (argument.back() == 'x' || argument.back() == 'X'))
                style.height = style.height * value;
            else if (value > 0)
                style.height = value;
            break;
        }
        case 'C': style.colourIndex = static_cast<int>(dxftext::number(dxftext::readArgument(t, i))); style.trueColour = -1; break;
        case 'c': {
            const long value = static_cast<long>(dxftext::number(dxftext::readArgument(t, i)));
            // \c stores the colour as 0xBBGGRR.
            style.trueColour = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
            style.colourIndex = -1;
            break;
        }
        case 'S': {
            // Stacked text "a^b", "a/b" or "a#b": shown as a fraction.
            std::string_view argument = dxftext::readArgument(t, i);
            std::string piece;
            for (const char s : argument)
                piece.push_back(s == '^' || s == '#' ? '/' : s);
            append(piece);
            break;
        }
        case 'p': {
            const std::string_view argument = dxftext::readArgument(t, i);
            size_t k = 0;
            auto &paragraph = paragraphs.back();
            while (k < argument.size()) {
                const char key = argument[k];
                size_t end = argument.find(',', k + 1);
                // Tab stops are a list after 't' separated by commas.
                if (key == 't') {
                    paragraph.tabs.clear();
                    size_t pos = k + 1;
                    while (pos < argument.size()) {
                        size_t next = argument.find(',', pos);
                        const std::string_view item = argument.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos);
                        if (item.empty() || ((item.front() < '0' || item.front() > '9') && item.front() != '-' && item.front() != '.'))
                            break;
                        paragraph.tabs.push_back(dxftext::number(item));
                        pos = next == std::string_view::npos ? argument.size() : next + 1;
                    }
                    k = pos;
                    continue;
                }
                const std::string_view value = argument.substr(k + 1, end == std::string_view::npos ? std::string_view::npos : end - k - 1);
                if (key == 'i') paragraph.indent = dxftext::number(value);
                else if (key == 'l') paragraph.left = dxftext::number(value);
                else if (key == 'r') paragraph.right = dxftext::number(value);
                k = end == std::string_view::npos ? argument.size() : end + 1;
            }
            break;
        }
        case 'A': case 'Q': case 'W': case 'T':
            dxftext::readArgument(t, i);
            break;
        default:
            // Unknown code: keep its character, as the text shows it.
            append(t.substr(i - 1, 1));
            break;
        }
        plainStart = i;
    }
    flush(t.size());

    MTextContent content;
    JsonOut runsOut(content.runsJson);
    JsonOut blocksOut(content.blocksJson);
    runsOut.beginArray();
    blocksOut.beginArray();
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        content.html.append("<p>");
        for (const Run &run : runs[p]) {
            const std::string css = dxftext::colourCss(run.style);
            if (!css.empty())
                content.html.append("<span style=\"" + css + "\">");
            if (run.style.bold) content.html.append("<b>");
            if (run.style.italic) content.html.append("<i>");
            if (run.style.underline) content.html.append("<u>");
            appendHtmlEscaped(content.html, run.text);
            if (run.style.underline) content.html.append("</u>");
            if (run.style.italic) content.html.append("</i>");
            if (run.style.bold) content.html.append("</b>");
            if (!css.empty())
                content.html.append("</span>");
            runsOut.beginObject();
            runsOut.fieldString("text", run.text);
            if (!run.style.font.empty())
                runsOut.fieldString("font", run.style.font);
            runsOut.field("height", run.style.height);
            runsOut.fieldBool("bold", run.style.bold);
            runsOut.fieldBool("italic", run.style.italic);
            runsOut.fieldBool("underline", run.style.underline);
            if (!css.empty())
                runsOut.fieldString("color", css.substr(6));
            runsOut.fieldInt("paragraph", static_cast<long long>(p));
            runsOut.endObject();
        }
        content.html.append("</p>");
        if (p > 0)
            content.plain.push_back('\n');
        content.plain.append(paragraphs[p].text);
        blocksOut.beginObject();
        blocksOut.fieldString("text", paragraphs[p].text);
        blocksOut.field("textIndent", paragraphs[p].indent);
        blocksOut.field("leftMargin", paragraphs[p].left);
        blocksOut.field("rightMargin", paragraphs[p].right);
        blocksOut.key("tabStops");
        blocksOut.beginArray();
        for (const double tab : paragraphs[p].tabs)
            blocksOut.number(tab);
        blocksOut.endArray();
        blocksOut.endObject();
    }
    runsOut.endArray();
    blocksOut.endArray();
    return content;
}

} // namespace Vorn::Dxf
