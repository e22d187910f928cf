#pragma once

#include "render2d/SceneObject2DViewProvider.h"
#include "render2d/TextSelectionFormat.h"

#include <QColor>
#include <QMetaObject>
#include <QPair>
#include <QPointF>
#include <QSizeF>

class QTextCharFormat;
class QTextDocument;

namespace Vorn {

class InlineTextEditor;
class TextObject;

// textGreekingDisabled: while true, text too small to read is still drawn as
// glyphs instead of its flat block (a diagnostic switch of the Debug menu;
// GUI thread only).
extern bool textGreekingDisabled;

// TextViewProvider: draws a rich-text object as one textured renderable whose
// raster follows the zoom. A rebuild only shows a placeholder frame; the
// renderer's raster hook lays the text out and rasterises it at the pass's
// scale, again only when the wanted size grows by more than a quarter (within
// 192 to 1536 device pixels per font size, never more than 4096 pixels a side).
// Text below 2 device pixels is drawn as one flat block (unless greeking is
// switched off). While the canvas's
// inline editor edits the text, its renderable is hidden.
class TextViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    TextViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~TextViewProvider() override;

    void doUpdate2DRepresentation() override;
    bool rendersText() const override;

    void setTextEditor(InlineTextEditor *editor) { m_editor = editor; }
    InlineTextEditor *textEditor() const { return m_editor; }
    void beginEditingAt(const QPointF &scenePoint);
    void beginEditing();
    bool isEditing() const { return m_editing; }
    void applyCharFormat(const QTextCharFormat &format);
    void applyCharFormatToAll(const QTextCharFormat &format);
    QPair<int, int> editorSelection() const;
    void setEditorSelection(int start, int end);

    // For tests and diagnostics: the state of the raster (the layout
    // document exists from the first layout on).
    QTextDocument *layoutDocumentObject() const { return m_document; }
    double lastRasterPixelSize() const { return m_lastRasterPixelSize; }
    bool isGreeked() const { return m_greeked; }
    bool isGeometryPending() const { return m_geometryPending; }
    double pointScale() const { return m_pointScale; }

    // rasterise: the renderable's raster hook; p is the pass's device pixels
    // per scene unit.
    void rasterise(double pixelsPerUnit);

public Q_SLOTS:
    void applyTheme() override;
    void onEditorFinished();

Q_SIGNALS:
    void editingStarted();
    void editingFinished();
    void selectionFormatChanged(const Vorn::TextSelectionFormat &fmt);

protected:
    TextObject *textObject() const;
    // layoutDocument: lays the text out at size s; returns the content height
    // in scene units.
    double layoutDocument(double size);
    QColor backgroundColor() const;

private:
    void layoutPlaceholder();
    void applyRunsMetadata();
    void applyBlocksMetadata();
    QSizeF measureNaturalSize(double pixelSize) const;
    void greek();
    // The frame of the text box: TopLeft, offset by the anchor, at least 1 x 1.
    QRectF frameRect(double width, double height) const;
    void setFrame(const QRectF &frame, bool setPathToo);

    QTextDocument *m_document = nullptr;
    double m_pointScale = 1.0;
    double m_lastRasterPixelSize = 0.0;
    bool m_geometryPending = false;
    bool m_greeked = false;
    bool m_editing = false;
    InlineTextEditor *m_editor = nullptr;
    QMetaObject::Connection m_editorFormatConnection;
    QMetaObject::Connection m_editorFinishedConnection;
};

} // namespace Vorn
