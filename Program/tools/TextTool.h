#pragma once

#include "tools/DrawingTool.h"

namespace Vorn {

// TextTool: "Text". Two corners (clicked or dragged, or the second typed as
// width and height) make a text box holding "<p>Text</p>" through "Draw Text";
// the canvas's text editor then edits it. While active it warns when the view
// is zoomed so far that 12-point text of the current container cannot be read.
class TextTool : public DrawingTool
{
    Q_OBJECT

public:
    explicit TextTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    void placePoint(QPointF point, Document *document) override;
    void resetPoints() override;
    QLineF previewLine() const override;
    QPainterPath previewPath() const override;
    QList<ToolTypedField> typedFields() const override;
    QPointF pointFromTypedValues(QPointF reference) const override;
    QString warningForView(double viewScale, QSize viewSize) const override;

    // Whether a box is under way (the canvas starts in-place editing only without one).
    bool isPlacing() const { return m_armed; }

private:
    bool m_armed = false;
    QPointF m_firstCorner;
};

} // namespace Vorn
