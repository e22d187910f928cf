#pragma once

#include <string>
#include <string_view>

namespace Vorn::Dxf {

// How the strings of a file are encoded: drawings from AutoCAD 2007 on are
// UTF-8; older ones use the Windows code page of $DWGCODEPAGE, read here as
// Windows-1252 (the common case; other code pages keep their ASCII part).
enum class TextEncoding { Utf8, Windows1252 };

// toUtf8: a DXF string as UTF-8, with the \U+XXXX escapes resolved and
// invalid bytes replaced by U+FFFD. Returns the input unchanged (no copy
// made by the caller) when needsConversion is false.
bool needsConversion(std::string_view raw);
std::string toUtf8(std::string_view raw, TextEncoding encoding);

// plainText: the text of a TEXT, ATTRIB or ATTDEF entity with its %% control
// codes resolved (%%d degree, %%p plus-minus, %%c diameter, %%nnn a
// character code; %%u and %%o underline and overline switches dropped).
std::string plainText(std::string_view utf8);

// htmlParagraph: "<p>" + HTML-escaped text + "</p>".
void appendHtmlEscaped(std::string &out, std::string_view text);
std::string htmlParagraph(std::string_view text);

// MTextContent: an MTEXT's formatted text turned into rich text: `html`
// holds one <p> per paragraph, with <b>, <i>, <u> and colour spans where the
// inline codes ask for them; `runsJson` is a JSON array of the character
// runs ({"text", "font", "height", "bold", "italic", "underline", "color"})
// and `blocksJson` one of the paragraphs ({"text", "textIndent",
// "leftMargin", "rightMargin", "tabStops"}), lengths in drawing units.
struct MTextContent
{
    std::string html;
    std::string runsJson;
    std::string blocksJson;
    std::string plain;   // paragraphs separated by line feeds
};

// parseMText: `utf8` is the MTEXT's whole text (its 3 and 1 groups joined);
// `height` its nominal text height, used for relative height codes.
MTextContent parseMText(std::string_view utf8, double height);

} // namespace Vorn::Dxf
