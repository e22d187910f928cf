#include "render2d/TextDocumentSetup.h"

#include "scene/data/TextObject.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace Vorn {

double textFontSize(const TextObject &text)
{
    const double size = text.fontSizeAttribute().get();
    return size > 0.0 ? size : kTextDefaultFontSize;
}

int textPixelSize(double size)
{
    const double pixels = size * kTextLayoutUnitsPerSize;
    return pixels < 1.0 ? 1 : (pixels > 1e9 ? 1000000000 : int(pixels));
}

Qt::Alignment textAlignment(const TextObject &text)
{
    switch (std::clamp(int(text.alignmentAttribute().get()), 0, 2)) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QFont textDefaultFont(const TextObject &text, double size)
{
    QFont font;
    if (!text.fontFamilyAttribute().get().isEmpty())
        font.setFamily(text.fontFamilyAttribute().get());
    font.setPixelSize(textPixelSize(size));
    font.setWeight(text.fontBoldAttribute().get() ? QFont::Bold : QFont::Normal);
    font.setItalic(text.fontItalicAttribute().get());
    font.setUnderline(text.fontUnderlineAttribute().get());
    font.setStrikeOut(text.fontStrikethroughAttribute().get());
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QTextCharFormat textWholeFormat(const TextObject &text)
{
    QTextCharFormat format;
    format.setFontWeight(text.fontBoldAttribute().get() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(text.fontItalicAttribute().get());
    format.setUnderlineStyle(text.fontUnderlineAttribute().get() ? QTextCharFormat::SingleUnderline
                                                                 : QTextCharFormat::NoUnderline);
    format.setFontStrikeOut(text.fontStrikethroughAttribute().get());
    if (!text.fontFamilyAttribute().get().isEmpty())
        format.setFontFamilies(QStringList{text.fontFamilyAttribute().get()});
    return format;
}

void applyTextFragmentPixelSizes(QTextDocument *document, double size)
{
    struct Span
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Collected first: changing formats invalidates the fragment iterators.
    QList<Span> spans;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                spans.append({fragment.position(), fragment.length(), fragment.charFormat()});
        }
    }
    for (Span &span : spans) {
        const double points = span.format.hasProperty(QTextFormat::FontPointSize) ? span.format.fontPointSize() : 0.0;
        span.format.clearProperty(QTextFormat::FontPointSize);
        span.format.setProperty(QTextFormat::FontPixelSize, textPixelSize(points > 0.0 ? points : size));
        span.format.setFontHintingPreference(QFont::PreferNoHinting);
        QTextCursor cursor(document);
        cursor.setPosition(span.position);
        cursor.setPosition(span.position + span.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(span.format);
    }
}

} // namespace Vorn
