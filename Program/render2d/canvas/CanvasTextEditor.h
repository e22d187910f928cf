#pragma once

#include "render2d/InlineTextEditor.h"
#include "render2d/TextSelectionFormat.h"
#include "scene/data/FieldRows.h"
#include "scene/data/FieldToken.h"
#include "scene/data/UniqueId.h"

#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMenu;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QTextBlockFormat;
class QWidget;

namespace Vorn {

class Asset;
class Canvas2DView;
class DataTagInstance;
class Document;
class TextObject;

// Auxiliary format properties that exist only on the editor's document while a
// text is edited: a fragment's size and a block's margins before scaling.
inline constexpr int kUnscaledPointSizeProperty = 0x100000 + 1500;
inline constexpr int kUnscaledMarginProperties = 0x100000 + 1501; // top, bottom, left, right, indent

// setBlockMarginProperty: sets margin `index` (0 top, 1 bottom, 2 left, 3 right,
// 4 text indent) of the block format.
void setBlockMarginProperty(QTextBlockFormat &format, int index, double value);
// scaledCharFormat: the format with its point size multiplied by `factor` (the
// unscaled size kept aside); formats without a point size come back unchanged.
QTextCharFormat scaledCharFormat(const QTextCharFormat &format, double factor);
// restoreUnscaledFormats: every fragment and block back to its document size
// and margins, the auxiliary properties removed.
void restoreUnscaledFormats(QTextDocument *document, double defaultPointSize);

// InsertFieldEntry: one entry of the "Insert Field" menu: the token without
// braces, the label and its group.
struct InsertFieldEntry
{
    QString token;
    QString label;
    QString group;
};

// CanvasTextFieldServices: what the in-place editor needs of the field
// language's user interface (above the canvas): the insert-field entries, the
// object a data tag style previews and the token options popup. Installed at
// start-up; without them the editor offers no fields.
struct CanvasTextFieldServices
{
    std::function<QList<InsertFieldEntry>(Document *)> insertFieldEntries;
    std::function<UniqueId(const UniqueId &styleId)> previewTarget;
    // Shows the options of a token; `edited` receives the new token text.
    std::function<void(const FieldToken &token, int valueType, QWidget *parent, const QPoint &globalPos,
                       std::function<void(const QString &)> edited)>
        openFieldOptions;
    // The tag field popup: a frame in a window of its own (the view shows it at
    // the pointer), parented to `parent`, that edits the fields (the token
    // keys `keys`) of one placed data tag; null when none is made.
    std::function<QWidget *(Document *, DataTagInstance *tag, const QStringList &keys, QWidget *parent)>
        createTagFieldPopup;
};
CanvasTextFieldServices &canvasTextFieldServices();

// CanvasTextEditor: in-place editing of a text object on the canvas. A
// transparent rich-text widget lies over the object at its on-screen place and
// size, its text scaled to the zoom; ending the edit writes the rich text back,
// sizes and margins at their document values, as the one undo step "Edit
// Text". It also reports the selection's format, formats the selection for the
// appearance editors and edits field tokens in braces. GUI thread only.
class CanvasTextEditor : public InlineTextEditor
{
    Q_OBJECT

public:
    explicit CanvasTextEditor(Canvas2DView *view);
    ~CanvasTextEditor() override;

    TextObject *editedObject() const override { return object; }
    void begin(TextObject *obj, const QPointF &scenePoint) override;
    void finish(bool commit) override;
    void mergeCharFormat(const QTextCharFormat &format) override;
    void mergeCharFormatWhole(const QTextCharFormat &format) override;
    QPair<int, int> selectionRange() const override;
    void setSelectionRange(int anchor, int position) override;

    void ensureEditor();
    void applyObjectFormats();
    void updateEditorGeometry();
    bool openFieldOptions();
    [[nodiscard]] int fieldValueType(const QString &path) const;
    void fillInsertFieldMenu(QMenu *menu);
    [[nodiscard]] QTextEdit *widget() const { return editor; }

    Canvas2DView *view = nullptr;
    QTextEdit *editor = nullptr;
    TextObject *object = nullptr;
    Asset *tagStyle = nullptr;
    QMetaObject::Connection objectChangedConnection;
    QMetaObject::Connection objectDestroyedConnection;
    double pointScale = 1.0;
    double unitsPerPoint = 254.0;
    QPointF editorOrigin{0.0, 0.0};
    // Set while the editor itself rewrites formats: its text changes then are
    // no edits of the user.
    bool formatting = false;

Q_SIGNALS:
    void started(Vorn::TextObject *obj);
    void contentEdited();

public Q_SLOTS:
    void emitCurrentSelectionFormat();
    void applyParagraphLayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void abortEdit();
    void appendInsertFieldEntries(QMenu *menu, Document *document, bool skipSheet);
    // tagStyleFieldRows: the fields of what the edited tag style previews, or
    // of the type it applies to.
    [[nodiscard]] QList<FieldRow> tagStyleFieldRows() const;
    void showContextMenu(const QPoint &pos);
    [[nodiscard]] double defaultPointSize() const;
    [[nodiscard]] double zoom() const;
    [[nodiscard]] double editorDpi() const;
};

} // namespace Vorn
