#include "render2d/TextViewProvider.h"

#include "render2d/InlineTextEditor.h"
#include "render2d/PlacementTransform2D.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "render2d/TextDocumentSetup.h"
#include "render2d/ViewProviderStyle.h"
#include "scene/data/PartFields.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>
#include <cmath>

namespace Vorn {

bool textGreekingDisabled = false;

namespace {

constexpr double kTextMinPixels = 192.0;
constexpr double kTextMaxPixels = 1536.0;
constexpr int kTextMaxImageSide = 4096;

} // namespace

TextViewProvider::TextViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

TextViewProvider::~TextViewProvider()
{
    // The renderable may outlive this provider until the base removes it: it
    // must not call back or draw the document any more. Looked up by id rather
    // than through primaryRenderable(): a canvas that is torn down clears its
    // renderer, freeing every record, before it deletes its providers.
    Scene2DRenderer *owner = renderer();
    if (Renderable2D *r = owner ? owner->getRenderable(objectId(), false) : nullptr) {
        r->zoomCallback = nullptr;
        r->textDocument = nullptr;
    }
    QObject::disconnect(m_editorFormatConnection);
    QObject::disconnect(m_editorFinishedConnection);
    delete m_document;
}

TextObject *TextViewProvider::textObject() const
{
    return qobject_cast<TextObject *>(object());
}

bool TextViewProvider::rendersText() const
{
    return true;
}

QRectF TextViewProvider::frameRect(double width, double height) const
{
    const TextObject *text = textObject();
    if (!text)
        return {};
    const glm::dvec3 &topLeft = text->topLeftAttribute().get();
    const TextObject::AnchorOffset offset = text->anchorOffset(height);
    return QRectF(topLeft.x, topLeft.y + offset.frame, std::max(1.0, width), std::max(1.0, height));
}

void TextViewProvider::setFrame(const QRectF &frame, bool setPathToo)
{
    Renderable2D *r = primaryRenderable();
    if (!r)
        return;
    const QTransform t = worldTransform2D(textObject());
    if (setPathToo) {
        QPainterPath path;
        path.addRect(frame);
        r->setPath(t.map(path));
    }
    r->hasImageQuad = true;
    r->imageQuad[0] = t.map(frame.topLeft());
    r->imageQuad[1] = t.map(frame.topRight());
    r->imageQuad[2] = t.map(frame.bottomLeft());
    r->imageQuad[3] = t.map(frame.bottomRight());
}

void TextViewProvider::layoutPlaceholder()
{
    const TextObject *text = textObject();
    Renderable2D *r = primaryRenderable();
    if (!text || !r)
        return;
    const double fontSize = text->fontSizeAttribute().get();
    const double f = (fontSize > 0.0 ? fontSize * kTextLayoutUnitsPerSize : kTextDefaultFontSize * kTextLayoutUnitsPerSize) * m_pointScale;
    const double w = text->widthAttribute().get();
    const double h = text->heightAttribute().get();
    double width = 0.0;
    double height = 0.0;
    if (!(w > 0.0)) {
        m_geometryPending = true;
        width = 64.0 * f;
        height = h > 0.0 ? h : 8.0 * f;
    } else {
        m_geometryPending = !(h > 0.0);
        width = w;
        height = h > 0.0 ? h : 64.0 * f;
    }
    setFrame(frameRect(width, height), true);
    r->fillMode = 3;
    r->imagePick = true;
    r->fillOpacity = 1.0;
}

void TextViewProvider::doUpdate2DRepresentation()
{
    m_pointScale = textPointScale(object());
    layoutPlaceholder();
    m_lastRasterPixelSize = 0.0;
    m_greeked = false;
    if (Renderable2D *r = primaryRenderable()) {
        r->textDocument = nullptr;
        r->vectorText = false;
        r->setImage(QImage());
        r->zoomCallbackPending = true;
        r->zoomCallbackAlways = true;
        r->zoomCallback = [this](double pixelsPerUnit) { rasterise(pixelsPerUnit); };
    }
    applyTheme();
}

void TextViewProvider::rasterise(double p)
{
    Renderable2D *r = primaryRenderable();
    const TextObject *text = textObject();
    if (!r || !text)
        return;
    const double s = textFontSize(*text);
    const double f = s * kTextLayoutUnitsPerSize * m_pointScale;
    const glm::dvec3 scale = text->worldTransform().scale;
    const double k = std::sqrt(std::abs(scale.x * scale.y));
    double wanted = k > 1e-9 ? k * f * p : f * p;
    if (p > 0.0 && wanted < 2.0 && !textGreekingDisabled) {
        greek();
        return;
    }
    m_greeked = false;
    if (p > 0.0)
        wanted = wanted <= kTextMinPixels ? kTextMinPixels : (wanted > kTextMaxPixels ? kTextMaxPixels : wanted);
    else
        wanted = kTextMinPixels; // also for a NaN scale
    if (m_lastRasterPixelSize > 0.0 && !r->image.isNull() && wanted <= 1.25 * m_lastRasterPixelSize)
        return;

    const double contentHeight = layoutDocument(s);
    const double w = text->widthAttribute().get() > 0.0
                         ? text->widthAttribute().get()
                         : m_pointScale * m_document->documentLayout()->documentSize().width();
    const double boxHeight = text->heightAttribute().get() > 0.0 ? text->heightAttribute().get() : contentHeight;
    const TextObject::AnchorOffset offset = text->anchorOffset(contentHeight);
    const glm::dvec3 &topLeft = text->topLeftAttribute().get();
    const QRectF frame(topLeft.x, topLeft.y + offset.frame, std::max(1.0, w), std::max(1.0, boxHeight));
    const QTransform t = worldTransform2D(text);
    // A frame out of any drawable range (damaged sizes) keeps the cleared
    // renderable of the rebuild: nothing to raster.
    if (!isDrawableRect(t.mapRect(frame)))
        return;
    {
        QPainterPath path;
        path.addRect(frame);
        r->setPath(t.map(path));
    }

    double d = std::min(1.0 / m_pointScale, wanted / f);
    if (frame.width() * d > kTextMaxImageSide)
        d = kTextMaxImageSide / frame.width();
    if (frame.height() * d > kTextMaxImageSide)
        d = kTextMaxImageSide / frame.height();
    const int imageWidth = std::clamp(int(std::ceil(frame.width() * d)), 1, kTextMaxImageSide);
    const int imageHeight = std::clamp(int(std::ceil(frame.height() * d)), 1, kTextMaxImageSide);

    const QColor background = backgroundColor();
    const QColor textColour = shownInk(QColor::fromRgba(QRgb(text->textColorAttribute().get())));
    QImage image(imageWidth, imageHeight, QImage::Format_RGBA8888_Premultiplied);
    image.fill(background.isValid() ? background : QColor(Qt::transparent));
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(d, d);
        if (offset.content != 0.0)
            painter.translate(0.0, offset.content);
        painter.scale(m_pointScale, m_pointScale);
        QAbstractTextDocumentLayout::PaintContext context;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            context.palette.setColor(group, QPalette::Text, textColour);
        context.cursorPosition = -1;
        m_document->documentLayout()->draw(&painter, context);
    }

    r->fillMode = 3;
    r->setImage(image);
    r->fillOpacity = 1.0;
    r->imagePick = !background.isValid();
    setFrame(frame, false);
    r->textDocument = m_document;
    r->textColor = textColour;
    r->textBackground = background;
    r->textTransform = QTransform::fromScale(m_pointScale, m_pointScale)
                       * QTransform::fromTranslate(frame.x(), frame.y() + offset.content) * t;
    m_lastRasterPixelSize = wanted;
    applyTheme();
    if (m_geometryPending) {
        m_geometryPending = false;
        if (renderer() && object())
            renderer()->renderableChanged(objectId());
    }
}

void TextViewProvider::greek()
{
    if (m_greeked)
        return;
    Renderable2D *r = primaryRenderable();
    const TextObject *text = textObject();
    if (!r || !text)
        return;
    m_lastRasterPixelSize = 0.0;
    m_greeked = true;
    r->vectorText = false;
    r->textDocument = nullptr;
    if (m_geometryPending) {
        const double f = textFontSize(*text) * kTextLayoutUnitsPerSize * m_pointScale;
        const QSizeF natural = measureNaturalSize(f);
        const double w = text->widthAttribute().get();
        const double h = text->heightAttribute().get();
        // Only the quad moves: the placeholder path and the pending flag stay.
        setFrame(frameRect(w > 0.0 ? w : natural.width(), h > 0.0 ? h : natural.height()), false);
        r->gpuDirty = true;
    }
    QColor colour = backgroundColor();
    if (!colour.isValid()) {
        colour = shownInk(QColor::fromRgba(QRgb(text->textColorAttribute().get())));
        colour.setAlphaF(colour.alphaF() * 0.35f);
    }
    QImage block(1, 1, QImage::Format_RGBA8888);
    block.fill(colour);
    r->setImage(block);
    r->fillMode = 3;
    r->fillOpacity = 1.0;
    r->imagePick = true;
}

QSizeF TextViewProvider::measureNaturalSize(double pixelSize) const
{
    const TextObject *text = textObject();
    if (!text)
        return {};
    QFont font;
    if (!text->fontFamilyAttribute().get().isEmpty())
        font.setFamily(text->fontFamilyAttribute().get());
    font.setPixelSize(std::max(1, int(pixelSize)));
    const QFontMetricsF metrics(font);
    const QString &rich = text->richTextAttribute().get();
    const int lines = std::max<qsizetype>(1, rich.count(QLatin1String("</p>")) + rich.count(QLatin1String("<br")));
    const QString plain = QTextDocumentFragment::fromHtml(rich).toPlainText();
    double width = 0.0;
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\x{2028}]"));
    for (const QString &line : plain.split(lineBreaks))
        width = std::max(width, metrics.horizontalAdvance(line));
    if (!(width > 0.0))
        width = pixelSize;
    return QSizeF(width, lines * metrics.lineSpacing());
}

QColor TextViewProvider::backgroundColor() const
{
    const TextObject *text = textObject();
    if (!text || !text->strokeFill().isClosed.get() || text->strokeFill().fillType.get() != 0)
        return QColor();
    QColor colour = shownInk(effectiveFillColor(text));
    colour.setAlphaF(std::clamp(colour.alphaF() * float(text->strokeFill().fillOpacity.get()), 0.0f, 1.0f));
    return colour.alpha() > 0 ? colour : QColor();
}

void TextViewProvider::applyTheme()
{
    applyStrokeStyle(sceneObject2D());
}

// ---- Inline editing ----------------------------------------------------------

void TextViewProvider::beginEditingAt(const QPointF &scenePoint)
{
    TextObject *text = textObject();
    if (!m_editor || !text)
        return;
    if (m_editor->editedObject() && m_editor->editedObject() != text)
        m_editor->finish(true);
    m_editing = true;
    setOpacityOverride(0.0);
    QObject::disconnect(m_editorFormatConnection);
    QObject::disconnect(m_editorFinishedConnection);
    m_editorFormatConnection = connect(m_editor, &InlineTextEditor::selectionFormatChanged, this,
                                       &TextViewProvider::selectionFormatChanged);
    m_editorFinishedConnection
        = connect(m_editor, &InlineTextEditor::finished, this, &TextViewProvider::onEditorFinished);
    m_editor->begin(text, scenePoint);
    Q_EMIT editingStarted();
}

void TextViewProvider::beginEditing()
{
    beginEditingAt(QPointF(0.0, 0.0));
}

void TextViewProvider::onEditorFinished()
{
    if (!m_editing)
        return;
    m_editing = false;
    QObject::disconnect(m_editorFormatConnection);
    QObject::disconnect(m_editorFinishedConnection);
    setOpacityOverride(-1.0);
    update2DRepresentation();
    Q_EMIT editingFinished();
}

void TextViewProvider::applyCharFormat(const QTextCharFormat &format)
{
    if (m_editing && m_editor)
        m_editor->mergeCharFormat(format);
}

void TextViewProvider::applyCharFormatToAll(const QTextCharFormat &format)
{
    if (m_editing && m_editor)
        m_editor->mergeCharFormatWhole(format);
}

QPair<int, int> TextViewProvider::editorSelection() const
{
    return m_editing && m_editor ? m_editor->selectionRange() : QPair<int, int>(0, 0);
}

void TextViewProvider::setEditorSelection(int start, int end)
{
    if (m_editing && m_editor)
        m_editor->setSelectionRange(start, end);
}

// ---- Layout -------------------------------------------------------------------

double TextViewProvider::layoutDocument(double size)
{
    const TextObject *text = textObject();
    if (!text)
        return 0.0;
    // Made on the first layout: most texts of a large drawing are far too
    // small to lay out at the zoom they are first seen at.
    if (!m_document) {
        m_document = new QTextDocument;
        m_document->setDocumentMargin(0.0);
        m_document->setUseDesignMetrics(true);
    }
    const Qt::Alignment alignment = textAlignment(*text);
    m_document->setDefaultFont(textDefaultFont(*text, size));
    m_document->setIndentWidth(2.0 * kTextLayoutUnitsPerSize * size);
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(alignment);
    m_document->setDefaultTextOption(option);

    m_document->setHtml(resolvePartFields(text, text->richTextAttribute().get()));
    const double width = text->widthAttribute().get();
    m_document->setTextWidth(width > 0.0 ? width / m_pointScale : -1.0);

    const QTextCharFormat format = textWholeFormat(*text);
    QTextCursor whole(m_document);
    whole.select(QTextCursor::Document);
    whole.mergeCharFormat(format);

    QTextCharFormat blockChar = format;
    blockChar.setProperty(QTextFormat::FontPixelSize, textPixelSize(size));
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        blockFormat.setAlignment(alignment);
        cursor.setBlockFormat(blockFormat);
        cursor.setBlockCharFormat(blockChar);
    }
    applyTextFragmentPixelSizes(m_document, size);

    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (QTextList *list = block.textList())
            list->remove(block);
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat = block.blockFormat();
        blockFormat.setIndent(0);
        cursor.setBlockFormat(blockFormat);
    }
    const qint32 listType = text->listTypeAttribute().get();
    if (listType != 0) {
        QTextBlock first = m_document->begin();
        QTextCursor cursor(first);
        QTextListFormat listFormat;
        listFormat.setStyle(listType == 1 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        QTextList *list = cursor.createList(listFormat);
        for (QTextBlock block = first.next(); block.isValid(); block = block.next())
            list->add(block);
    }
    applyRunsMetadata();
    applyBlocksMetadata();
    return m_pointScale * m_document->documentLayout()->documentSize().height();
}

void TextViewProvider::applyRunsMetadata()
{
    const TextObject *text = textObject();
    if (!text)
        return;
    const int last = std::max(0, m_document->characterCount() - 1);
    for (const TextRunRecord &run : text->runs()) {
        if (!run.isEffective())
            continue;
        QTextCharFormat format;
        if (run.stretch >= 1)
            format.setFontStretch(run.appliedStretch());
        if (run.tracking != 0) {
            format.setFontLetterSpacingType(QFont::PercentageSpacing);
            format.setFontLetterSpacing(run.tracking);
        }
        if (run.fixedPitch)
            format.setFontFixedPitch(true);
        const int start = std::clamp(run.start, 0, last);
        const int end = std::clamp(run.start + run.length, start, last);
        if (end <= start)
            continue;
        QTextCursor cursor(m_document);
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

void TextViewProvider::applyBlocksMetadata()
{
    const TextObject *text = textObject();
    if (!text)
        return;
    const int blockCount = m_document->blockCount();
    for (const TextBlockRecord &record : text->blocks()) {
        if (!record.appliesTo(blockCount))
            continue;
        QTextBlock block = m_document->findBlockByNumber(record.index);
        QTextBlockFormat format = block.blockFormat();
        bool changed = false;
        switch (record.alignmentValue()) {
        case 0: format.setAlignment(Qt::AlignLeft); changed = true; break;
        case 1: format.setAlignment(Qt::AlignHCenter); changed = true; break;
        case 2: format.setAlignment(Qt::AlignRight); changed = true; break;
        case 3: format.setAlignment(Qt::AlignJustify); changed = true; break;
        default: break;
        }
        if (record.textIndent) {
            format.setTextIndent(*record.textIndent);
            changed = true;
        }
        if (record.leftMargin) {
            format.setLeftMargin(*record.leftMargin);
            changed = true;
        }
        if (record.rightMargin) {
            format.setRightMargin(*record.rightMargin);
            changed = true;
        }
        if (!record.tabStops.isEmpty()) {
            QList<QTextOption::Tab> tabs;
            for (double position : record.tabStops)
                tabs.append(QTextOption::Tab(position, QTextOption::LeftTab));
            format.setTabPositions(tabs);
            changed = true;
        }
        if (changed)
            QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace Vorn
