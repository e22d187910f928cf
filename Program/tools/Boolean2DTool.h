#pragma once

#include "tools/HoverHighlightProvider.h"
#include "tools/Tool.h"

namespace Vorn {

class SceneObject2D;

// Boolean2DTool: "Boolean 2D". Combines the closed 2D shapes of the selection
// by union, difference or intersection (the insertion mode) into polylines in
// one step of the boolean edit operation. The shape under the pointer becomes
// the base (the one the others are subtracted from); the result is previewed
// and applied with a click or Enter.
class Boolean2DTool : public Tool, public HoverHighlightProvider
{
    Q_OBJECT
    Q_INTERFACES(Vorn::HoverHighlightProvider)

public:
    explicit Boolean2DTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolInsertionMode> insertionModes() const override;
    void selectionChanged(const QList<DocumentObject *> &selection) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    QPainterPath previewPath() const override;
    QPainterPath previewPathForScale(double viewScale) const override;
    void objectAboutToBeRemoved(DocumentObject *object) override;

    QPainterPath hoverPath() const override;
    double hoverElevation() const override;
    void setHoverObject(QObject *object) override;

    // The shapes with a closed outline in stacking order, the base first.
    static QList<SceneObject2D *> orderedOperands(const QList<SceneObject2D *> &operands, const UniqueId &baseId);
    DocumentObject *apply(Document *document);
    QString operationLabel() const;

    const QList<SceneObject2D *> &operands() const { return m_operands; }

private:
    int operation() const;
    void invalidate();

    QList<SceneObject2D *> m_operands;
    UniqueId m_hoverId;
    mutable QPainterPath m_preview;
    mutable bool m_previewValid = false;
};

} // namespace Vorn
