#pragma once

#include "render2d/TextSelectionFormat.h"

#include <QObject>
#include <QPair>
#include <QPointF>

class QTextCharFormat;

namespace Vorn {

class TextObject;

// InlineTextEditor: what a text provider needs of the canvas's in-place text
// editor. The canvas input layer implements it and hands it to the text
// providers it makes; the providers hide their text while it is edited and
// redraw it when the editor finishes (the editor itself stores the edited
// text as the undo step "Edit Text").
class InlineTextEditor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~InlineTextEditor() override;

    // The text object being edited, null when idle.
    virtual TextObject *editedObject() const = 0;
    // Starts editing the object (finishing an edit of another one with commit
    // first); a point of (0, 0) places no cursor.
    virtual void begin(TextObject *object, const QPointF &scenePoint) = 0;
    virtual void finish(bool commit) = 0;
    virtual void mergeCharFormat(const QTextCharFormat &format) = 0;
    virtual void mergeCharFormatWhole(const QTextCharFormat &format) = 0;
    virtual QPair<int, int> selectionRange() const = 0;
    virtual void setSelectionRange(int start, int end) = 0;

Q_SIGNALS:
    void finished();
    void selectionFormatChanged(const Vorn::TextSelectionFormat &format);
};

} // namespace Vorn
