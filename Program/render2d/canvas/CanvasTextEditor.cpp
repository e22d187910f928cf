#include "render2d/canvas/CanvasTextEditor.h"

#include "render2d/PlacementTransform2D.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/FieldRows.h"
#include "scene/data/SceneObject.h"
#include "scene/data/TextObject.h"
#include "scene/data/TextSizeScale.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// InlineTextEdit: the editor widget. Copies carry document sizes and pasted
// text is scaled like the rest.
class InlineTextEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;
    ~InlineTextEdit() override = default;

    std::function<double()> defaultPointSize;
    std::function<void()> afterPaste;

    // The top viewport margin that anchors the text vertically.
    void setTopMargin(int top) { setViewportMargins(0, top, 0, 0); }
    int topMargin() const { return viewportMargins().top(); }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        QTextDocument copy;
        QTextCursor(&copy).insertFragment(textCursor().selection());
        restoreUnscaledFormats(&copy, defaultPointSize ? defaultPointSize() : 12.0);
        auto *mime = new QMimeData;
        mime->setHtml(copy.toHtml());
        mime->setText(copy.toPlainText());
        return mime;
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        QTextEdit::insertFromMimeData(source);
        if (afterPaste)
            afterPaste();
    }
};

int textEditorRound(double v)
{
    const double r = std::round(v);
    return int(std::clamp(r, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

double textEditorMargin(const QTextBlockFormat &format, int index)
{
    switch (index) {
    case 0:
        return format.topMargin();
    case 1:
        return format.bottomMargin();
    case 2:
        return format.leftMargin();
    case 3:
        return format.rightMargin();
    default:
        return format.textIndent();
    }
}

// textEditorFragmentSize: a fragment's document size: kept aside, else its
// point size, else its pixel size in points, else the default.
double textEditorFragmentSize(const QTextCharFormat &format, double fallback)
{
    if (format.hasProperty(kUnscaledPointSizeProperty))
        return format.doubleProperty(kUnscaledPointSizeProperty);
    if (format.fontPointSize() > 0.0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize))
        return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    return fallback;
}

template <typename Visit>
void textEditorEachFragment(QTextDocument *document, Visit visit)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                visit(fragment);
        }
    }
}

void textEditorApplyToFragment(QTextDocument *document, const QTextFragment &fragment, const QTextCharFormat &format)
{
    QTextCursor cursor(document);
    cursor.setPosition(fragment.position());
    cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

bool textEditorIsTokenStyle(const Asset *asset)
{
    const Attribute *format = asset ? asset->attribute(QStringLiteral("DataTagStyleFormat")) : nullptr;
    return format && format->value().toInt() == 1;
}

InlineTextEdit *inlineEdit(QTextEdit *editor)
{
    return static_cast<InlineTextEdit *>(editor);
}

} // namespace

CanvasTextFieldServices &canvasTextFieldServices()
{
    static CanvasTextFieldServices services;
    return services;
}

void setBlockMarginProperty(QTextBlockFormat &format, int index, double value)
{
    switch (index) {
    case 0:
        format.setTopMargin(value);
        break;
    case 1:
        format.setBottomMargin(value);
        break;
    case 2:
        format.setLeftMargin(value);
        break;
    case 3:
        format.setRightMargin(value);
        break;
    default:
        format.setTextIndent(value);
        break;
    }
}

QTextCharFormat scaledCharFormat(const QTextCharFormat &format, double factor)
{
    QTextCharFormat scaled = format;
    if (!format.hasProperty(QTextFormat::FontPointSize))
        return scaled;
    scaled.setProperty(kUnscaledPointSizeProperty, format.fontPointSize());
    scaled.clearProperty(QTextFormat::FontPixelSize);
    scaled.setFontPointSize(format.fontPointSize() * factor);
    return scaled;
}

void restoreUnscaledFormats(QTextDocument *document, double defaultPointSize)
{
    if (!document)
        return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        bool changed = false;
        for (int i = 0; i < 5; ++i) {
            if (!format.hasProperty(kUnscaledMarginProperties + i))
                continue;
            setBlockMarginProperty(format, i, format.doubleProperty(kUnscaledMarginProperties + i));
            format.clearProperty(kUnscaledMarginProperties + i);
            changed = true;
        }
        if (changed)
            QTextCursor(block).setBlockFormat(format);
    }
    QList<std::pair<QTextFragment, QTextCharFormat>> updates;
    textEditorEachFragment(document, [&](const QTextFragment &fragment) {
        QTextCharFormat format = fragment.charFormat();
        format.setFontPointSize(textEditorFragmentSize(format, defaultPointSize));
        format.clearProperty(kUnscaledPointSizeProperty);
        format.clearProperty(QTextFormat::FontPixelSize);
        format.clearProperty(QTextFormat::FontHintingPreference);
        updates.append({fragment, format});
    });
    for (const auto &[fragment, format] : std::as_const(updates))
        textEditorApplyToFragment(document, fragment, format);
}

CanvasTextEditor::CanvasTextEditor(Canvas2DView *owner)
    : InlineTextEditor(owner)
    , view(owner)
{
}

CanvasTextEditor::~CanvasTextEditor()
{
    QObject::disconnect(objectChangedConnection);
    QObject::disconnect(objectDestroyedConnection);
}

double CanvasTextEditor::defaultPointSize() const
{
    const double size = object ? object->fontSizeAttribute().get() : 0.0;
    return size > 0.0 ? size : 12.0;
}

double CanvasTextEditor::zoom() const
{
    return view && view->camera.zoom > 0.0 ? view->camera.zoom : 1.0;
}

double CanvasTextEditor::editorDpi() const
{
    const double dpi = editor ? editor->viewport()->logicalDpiY() : 96.0;
    return dpi > 0.0 ? dpi : 96.0;
}

void CanvasTextEditor::ensureEditor()
{
    if (editor)
        return;
    QWidget *host = view->overlayHost ? view->overlayHost : view;
    auto *edit = new InlineTextEdit(host);
    editor = edit;
    edit->setObjectName(QStringLiteral("vorn-text-editor"));
    // Over the canvas's native GPU window only a native window shows; it
    // cannot be see-through there, so it wears the canvas background.
    if (host == view)
        edit->setAttribute(Qt::WA_NativeWindow, true);
    edit->setFrameStyle(QFrame::NoFrame);
    edit->viewport()->setAutoFillBackground(false);
    edit->setStyleSheet(QStringLiteral("QTextEdit{background:transparent;}"));
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->document()->setDocumentMargin(0.0);
    edit->document()->setUseDesignMetrics(true);
    edit->document()->documentLayout()->setPaintDevice(edit->viewport());
    edit->hide();
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    edit->defaultPointSize = [this] { return defaultPointSize(); };
    edit->afterPaste = [this] { applyObjectFormats(); };
    connect(edit, &QTextEdit::customContextMenuRequested, this, &CanvasTextEditor::showContextMenu);
    connect(edit, &QTextEdit::cursorPositionChanged, this, &CanvasTextEditor::emitCurrentSelectionFormat);
    connect(edit, &QTextEdit::selectionChanged, this, &CanvasTextEditor::emitCurrentSelectionFormat);
    connect(edit, &QTextEdit::textChanged, this, &CanvasTextEditor::contentEdited);
    // Queued: the document must not be laid out again inside its own edit.
    connect(edit, &QTextEdit::textChanged, this, [this] {
        if (!object || formatting)
            return;
        if (object->widthAttribute().get() <= 0.0 || object->heightAttribute().get() <= 0.0)
            updateEditorGeometry();
        else
            applyParagraphLayout();
    }, Qt::QueuedConnection);
}

void CanvasTextEditor::begin(TextObject *obj, const QPointF &scenePoint)
{
    if (!obj)
        return;
    if (object && object != obj)
        finish(true);
    ensureEditor();
    object = obj;

    tagStyle = nullptr;
    DocumentObject *current = obj;
    for (int step = 0; current && step < 64; ++step) {
        auto *scene = qobject_cast<SceneObject *>(current);
        if (!scene)
            break;
        if (auto *asset = qobject_cast<Asset *>(scene->parentAssetLink().target())) {
            if (textEditorIsTokenStyle(asset))
                tagStyle = asset;
            break;
        }
        current = scene->parentGroupLink().target();
    }

    const QScopedValueRollback<bool> busy(formatting, true);
    unitsPerPoint = textSizeScale(obj);
    QObject::disconnect(objectChangedConnection);
    QObject::disconnect(objectDestroyedConnection);
    objectChangedConnection = connect(obj, &DocumentObject::objectChanged, this, &CanvasTextEditor::applyParagraphLayout);
    objectDestroyedConnection = connect(obj, &QObject::destroyed, this, &CanvasTextEditor::abortEdit);

    const QColor textColour = QColor::fromRgba(quint32(obj->textColorAttribute().get()));
    const double luminance = 0.299 * textColour.redF() + 0.587 * textColour.greenF() + 0.114 * textColour.blueF();
    QPalette palette = editor->palette();
    palette.setColor(QPalette::All, QPalette::Text, luminance > 0.5 ? QColor(20, 20, 20) : QColor(235, 235, 235));
    editor->setPalette(palette);
    editor->setStyleSheet(QStringLiteral("QTextEdit{background:%1; color:%2;}")
                              .arg(editor->testAttribute(Qt::WA_NativeWindow) ? view->backgroundColour.name()
                                                                              : QStringLiteral("transparent"),
                                   textColour.name()));

    QFont font;
    if (!obj->fontFamilyAttribute().get().isEmpty())
        font.setFamily(obj->fontFamilyAttribute().get());
    font.setPointSizeF(defaultPointSize());
    font.setWeight(obj->fontBoldAttribute().get() ? QFont::Bold : QFont::Normal);
    font.setItalic(obj->fontItalicAttribute().get());
    font.setUnderline(obj->fontUnderlineAttribute().get());
    font.setStrikeOut(obj->fontStrikethroughAttribute().get());
    font.setHintingPreference(QFont::PreferNoHinting);
    QTextDocument *document = editor->document();
    document->setDefaultFont(font);

    editor->setHtml(obj->richTextAttribute().get());
    QTextCharFormat base;
    base.setFontWeight(obj->fontBoldAttribute().get() ? QFont::Bold : QFont::Normal);
    base.setFontItalic(obj->fontItalicAttribute().get());
    base.setUnderlineStyle(obj->fontUnderlineAttribute().get() ? QTextCharFormat::SingleUnderline
                                                                : QTextCharFormat::NoUnderline);
    base.setFontStrikeOut(obj->fontStrikethroughAttribute().get());
    if (!obj->fontFamilyAttribute().get().isEmpty())
        base.setFontFamilies(QStringList{obj->fontFamilyAttribute().get()});
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(base);
    applyParagraphLayout();

    applyObjectFormats();

    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (QTextList *list = block.textList())
            list->remove(block);
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(0);
        QTextCursor(block).setBlockFormat(format);
    }
    const int listType = obj->listTypeAttribute().get();
    if (listType != 0) {
        QTextListFormat listFormat;
        listFormat.setStyle(listType == 1 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
        QTextList *list = QTextCursor(document->begin()).createList(listFormat);
        for (QTextBlock block = document->begin().next(); block.isValid(); block = block.next())
            list->add(block);
    }

    updateEditorGeometry();
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);

    QTextCursor cursor(document);
    if (scenePoint.x() != 0.0 || scenePoint.y() != 0.0) {
        const QPointF local = worldTransform2D(obj).inverted().map(scenePoint);
        const QPointF offset = (local - editorOrigin) * zoom();
        const QPoint at(textEditorRound(offset.x()), textEditorRound(offset.y()) - inlineEdit(editor)->topMargin());
        cursor = editor->cursorForPosition(at);
    } else {
        cursor.movePosition(QTextCursor::End);
    }
    editor->setTextCursor(cursor);

    applyParagraphLayout();
    emit started(obj);
    emitCurrentSelectionFormat();
}

void CanvasTextEditor::applyObjectFormats()
{
    if (!editor || !object)
        return;
    const QScopedValueRollback<bool> busy(formatting, true);
    const double z = zoom();
    const double dpi = editorDpi();
    const double d = defaultPointSize();
    const double u = unitsPerPoint;
    const double s = u * z * 72.0 / dpi;
    const double dpiFactor = dpi < 1.0 ? 1.0 : 96.0 / dpi;
    QTextDocument *document = editor->document();
    document->setIndentWidth(u * d * z * 2.0 * dpiFactor);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        bool changed = false;
        for (int i = 0; i < 5; ++i) {
            double m = 0.0;
            if (format.hasProperty(kUnscaledMarginProperties + i)) {
                m = format.doubleProperty(kUnscaledMarginProperties + i);
            } else {
                m = textEditorMargin(format, i);
                format.setProperty(kUnscaledMarginProperties + i, m);
                changed = true;
            }
            double target = m * (u / 254.0) * z;
            if (i < 2)
                target *= dpiFactor;
            if (std::abs(textEditorMargin(format, i) - target) > 1e-9) {
                setBlockMarginProperty(format, i, target);
                changed = true;
            }
        }
        if (changed)
            QTextCursor(block).setBlockFormat(format);
    }
    QList<std::pair<QTextFragment, QTextCharFormat>> updates;
    textEditorEachFragment(document, [&](const QTextFragment &fragment) {
        QTextCharFormat format = fragment.charFormat();
        const double p = textEditorFragmentSize(format, d);
        format.clearProperty(QTextFormat::FontPixelSize);
        format.setProperty(kUnscaledPointSizeProperty, p);
        format.setFontPointSize(p * s);
        format.setFontHintingPreference(QFont::PreferNoHinting);
        updates.append({fragment, format});
    });
    for (const auto &[fragment, format] : std::as_const(updates))
        textEditorApplyToFragment(document, fragment, format);
    pointScale = s;
    editor->setCursorWidth(std::clamp(textEditorRound(d * u * z * 0.06), 2, 240));
}

void CanvasTextEditor::updateEditorGeometry()
{
    if (!editor || !object)
        return;
    const double z = zoom();
    QTextDocument *document = editor->document();
    const double width = object->widthAttribute().get();
    const double height = object->heightAttribute().get();
    double w = 0.0;
    if (width > 0.0) {
        w = width * z;
        document->setTextWidth(w);
    } else {
        document->setTextWidth(-1.0);
        w = document->idealWidth();
    }
    const double h = height > 0.0 ? height * z : document->size().height();
    const glm::dvec3 topLeft = object->topLeftAttribute().get();
    double offset = 0.0;
    if (height <= 0.0) {
        static const double anchors[3] = {0.0, -0.5, -1.0};
        offset = (h / z) * anchors[std::clamp(object->verticalAnchorAttribute().get(), 0, 2)];
    }
    editorOrigin = QPointF(topLeft.x, topLeft.y + offset);
    const QPointF at = view->camera.worldToScreen(worldTransform2D(object).map(editorOrigin));
    QPoint corner(textEditorRound(at.x()), textEditorRound(at.y()));
    if (editor->parentWidget() != view)
        corner = view->mapTo(editor->parentWidget(), corner);
    editor->setGeometry(corner.x(), corner.y(), std::max(8, int(std::ceil(w))), std::max(8, int(std::ceil(h))));
    const double wanted = unitsPerPoint * z * 72.0 / editorDpi();
    if (std::abs(pointScale - wanted) > 1e-12 * std::max(std::abs(pointScale), std::abs(wanted)))
        applyObjectFormats();
    applyParagraphLayout();
}

void CanvasTextEditor::applyParagraphLayout()
{
    if (!editor || !object)
        return;
    const QScopedValueRollback<bool> busy(formatting, true);
    static const Qt::Alignment alignments[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment alignment = alignments[std::clamp(object->alignmentAttribute().get(), 0, 2)];
    QTextDocument *document = editor->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        Qt::Alignment current = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (!current)
            current = Qt::AlignLeft;
        if (current == alignment)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(alignment);
        QTextCursor(block).setBlockFormat(format);
    }
    static const double anchors[3] = {0.0, 0.5, 1.0};
    const double free = std::max(0.0, editor->height() - document->size().height());
    const int top = textEditorRound(free * anchors[std::clamp(object->verticalAnchorAttribute().get(), 0, 2)]);
    inlineEdit(editor)->setTopMargin(top);
}

void CanvasTextEditor::emitCurrentSelectionFormat()
{
    if (!editor || !object)
        return;
    const QTextCursor cursor = editor->textCursor();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    if (start == end) {
        if (start <= 0)
            end = start + 1;
        else
            start = start - 1;
    }
    TextSelectionFormat result;
    QString family;
    bool familiesMixed = false;
    double size = 0.0;
    bool sizeSeen = false;
    bool sizesMixed = false;
    QHash<QRgb, int> colourCounts;
    int bestCount = 0;
    bool hasColour = false;
    const double fallback = defaultPointSize();
    QTextDocument *document = editor->document();
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.position() >= end || fragment.position() + fragment.length() <= start)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            result.bold = result.bold || (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= 700);
            result.italic = result.italic || format.fontItalic();
            result.underline = result.underline || format.fontUnderline();
            result.strikeOut = result.strikeOut || format.fontStrikeOut();
            const QStringList families = format.fontFamilies().toStringList();
            if (!families.isEmpty() && !families.first().isEmpty()) {
                if (family.isEmpty())
                    family = families.first();
                else if (family != families.first())
                    familiesMixed = true;
            }
            const double fragmentSize = textEditorFragmentSize(format, fallback);
            if (!sizeSeen) {
                size = fragmentSize;
                sizeSeen = true;
            } else if (!qFuzzyCompare(size, fragmentSize)) {
                sizesMixed = true;
            }
            if (format.foreground().style() != Qt::NoBrush) {
                const QRgb rgba = format.foreground().color().rgba();
                const int count = ++colourCounts[rgba];
                if (count > bestCount) {
                    bestCount = count;
                    result.color = QColor::fromRgba(rgba);
                    hasColour = true;
                }
            }
        }
    }
    result.fontFamily = familiesMixed ? QStringLiteral("Multiple") : family;
    result.pointSize = sizeSeen && !sizesMixed ? size : 0.0;
    if (!hasColour)
        result.color = QColor::fromRgba(quint32(object->textColorAttribute().get()));
    emit selectionFormatChanged(result);
}

void CanvasTextEditor::finish(bool commit)
{
    if (!object || !editor)
        return;
    TextObject *edited = object;
    object = nullptr;
    tagStyle = nullptr;
    QObject::disconnect(objectChangedConnection);
    QObject::disconnect(objectDestroyedConnection);
    inlineEdit(editor)->setTopMargin(0);
    if (commit) {
        const double size = edited->fontSizeAttribute().get() > 0.0 ? edited->fontSizeAttribute().get() : 12.0;
        restoreUnscaledFormats(editor->document(), size);
        const QString html = editor->document()->toHtml();
        Document *document = edited->document();
        if (document)
            document->openTransaction(tr("Edit Text"));
        edited->richTextAttribute().set(html);
        edited->runsMetadataAttribute().set(QString());
        edited->blocksMetadataAttribute().set(QString());
        if (document)
            document->commitTransaction();
    }
    editor->hide();
    emit finished();
}

void CanvasTextEditor::abortEdit()
{
    object = nullptr;
    tagStyle = nullptr;
    QObject::disconnect(objectChangedConnection);
    QObject::disconnect(objectDestroyedConnection);
    if (editor)
        editor->hide();
    emit finished();
}

void CanvasTextEditor::mergeCharFormat(const QTextCharFormat &format)
{
    if (!editor || !object)
        return;
    editor->mergeCurrentCharFormat(scaledCharFormat(format, pointScale));
}

void CanvasTextEditor::mergeCharFormatWhole(const QTextCharFormat &format)
{
    if (!editor || !object)
        return;
    const QTextCursor before = editor->textCursor();
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(scaledCharFormat(format, pointScale));
    QTextCursor restored(editor->document());
    restored.setPosition(before.anchor());
    restored.setPosition(before.position(), QTextCursor::KeepAnchor);
    editor->setTextCursor(restored);
}

QPair<int, int> CanvasTextEditor::selectionRange() const
{
    if (!editor)
        return {0, 0};
    const QTextCursor cursor = editor->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void CanvasTextEditor::setSelectionRange(int anchor, int position)
{
    if (!editor)
        return;
    QTextCursor cursor(editor->document());
    const int last = editor->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(anchor, 0, std::max(0, last)));
    cursor.setPosition(std::clamp(position, 0, std::max(0, last)), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

bool CanvasTextEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (!editor || (watched != editor && watched != editor->viewport()))
        return InlineTextEditor::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (tagStyle && watched == editor->viewport()
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            openFieldOptions();
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!object || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w->property("vornTextFormatHost").toBool())
                return InlineTextEditor::eventFilter(watched, event);
        }
        finish(true);
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && object) {
            finish(false);
            return true;
        }
        break;
    default:
        break;
    }
    return InlineTextEditor::eventFilter(watched, event);
}

void CanvasTextEditor::showContextMenu(const QPoint &pos)
{
    if (!editor)
        return;
    QMenu *menu = editor->createStandardContextMenu(pos);
    menu->addSeparator();
    QMenu *fields = menu->addMenu(tr("Insert Field"));
    if (tagStyle)
        fillInsertFieldMenu(fields);
    else
        appendInsertFieldEntries(fields, object ? object->document() : nullptr, false);
    menu->exec(editor->mapToGlobal(pos));
    delete menu;
}

void CanvasTextEditor::fillInsertFieldMenu(QMenu *menu)
{
    if (!menu || !tagStyle)
        return;
    const QList<FieldRow> rows = tagStyleFieldRows();
    const auto insert = [this](const QString &text) {
        if (editor)
            editor->textCursor().insertText(text);
    };
    if (!rows.isEmpty()) {
        QMenu *objectMenu = menu->addMenu(tr("Object"));
        QString group;
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0 && rows[i].group != group)
                objectMenu->addSeparator();
            group = rows[i].group;
            const QString key = rows[i].key;
            objectMenu->addAction(rows[i].label, this,
                                  [insert, key] { insert(QStringLiteral("{object.") + key + QLatin1Char('}')); });
        }
        menu->addSeparator();
    }
    appendInsertFieldEntries(menu, tagStyle->document(), true);
}

void CanvasTextEditor::appendInsertFieldEntries(QMenu *menu, Document *document, bool skipSheet)
{
    const auto &entries = canvasTextFieldServices().insertFieldEntries;
    if (!entries)
        return;
    QString group;
    bool first = true;
    for (const InsertFieldEntry &entry : entries(document)) {
        if (skipSheet && entry.group == QStringLiteral("Sheet"))
            continue;
        if (!first && entry.group != group)
            menu->addSeparator();
        first = false;
        group = entry.group;
        const QString token = entry.token;
        menu->addAction(entry.label, this, [this, token] {
            if (editor)
                editor->textCursor().insertText(QLatin1Char('{') + token + QLatin1Char('}'));
        });
    }
}

QList<FieldRow> CanvasTextEditor::tagStyleFieldRows() const
{
    if (!tagStyle)
        return {};
    Document *document = tagStyle->document();
    const auto &previewTarget = canvasTextFieldServices().previewTarget;
    DocumentObject *target = previewTarget && document ? document->findObject(previewTarget(tagStyle->id())) : nullptr;
    if (target)
        return fieldRowsForObject(target);
    if (const Attribute *applies = tagStyle->attribute(QStringLiteral("TagAppliesTo")))
        return fieldRowsForTypeName(applies->value().toString());
    return {};
}

int CanvasTextEditor::fieldValueType(const QString &path) const
{
    if (!path.startsWith(QStringLiteral("object.")) || !tagStyle)
        return 0;
    const QString key = path.mid(7);
    const QList<FieldRow> rows = tagStyleFieldRows();
    for (const FieldRow &row : rows) {
        if (row.key == key)
            return row.quantity;
    }
    return 0;
}

bool CanvasTextEditor::openFieldOptions()
{
    const auto &open = canvasTextFieldServices().openFieldOptions;
    if (!editor || !tagStyle || !open)
        return false;
    const QString text = editor->document()->toPlainText();
    const int cursorAt = editor->textCursor().position();
    int brace = -1;
    for (int i = cursorAt - 1; i >= 0; --i) {
        if (text.at(i) == QLatin1Char('}'))
            return false;
        if (text.at(i) == QLatin1Char('{')) {
            brace = i;
            break;
        }
    }
    if (brace < 0)
        return false;
    int close = -1;
    for (int i = std::max(brace + 1, cursorAt); i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('{'))
            return false;
        if (text.at(i) == QLatin1Char('}')) {
            close = i;
            break;
        }
    }
    if (close < 0)
        return false;
    const FieldToken token = parseFieldToken(text.mid(brace + 1, close - brace - 1));
    const QPoint global = editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft());
    const QPointer<QTextEdit> widget = editor;
    open(token, fieldValueType(token.key), editor, global, [widget, brace](const QString &edited) {
        if (!widget)
            return;
        const QString current = widget->document()->toPlainText();
        if (brace >= current.size() || current.at(brace) != QLatin1Char('{'))
            return;
        int end = -1;
        for (int i = brace + 1; i < current.size(); ++i) {
            if (current.at(i) == QLatin1Char('{'))
                return;
            if (current.at(i) == QLatin1Char('}')) {
                end = i;
                break;
            }
        }
        if (end < 0)
            return;
        QTextCursor cursor(widget->document());
        cursor.beginEditBlock();
        cursor.setPosition(brace);
        cursor.setPosition(end + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QLatin1Char('{') + edited + QLatin1Char('}'));
        cursor.endEditBlock();
    });
    return true;
}

} // namespace Vorn
