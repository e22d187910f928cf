#pragma once

#include "tools/TransformTool.h"

#include "scene/data/SceneTransform.h"

#include <glm/mat4x4.hpp>

namespace Vorn {

// MirrorTool: "Mirror". Two clicks draw the mirror axis; the selection is
// reflected about the vertical plane through it in one "Mirror" step, keeping
// the originals and adding mirrored copies by default ("Keep Original"), or in
// place with the option off. The 3D viewport mirrors about a picked face's
// plane through mirrorSelection.
class MirrorTool : public TransformTool
{
    Q_OBJECT

public:
    explicit MirrorTool(QObject *parent = nullptr);

    int surface() const override { return 2; }
    QList<ToolBoolOption> boolOptions() const override;
    bool needsMouseTracking() const override { return true; }
    bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document) override;
    bool keyPressEvent(QKeyEvent *event, Document *document) override;
    void deactivate() override;
    QPainterPath previewPathForScale(double viewScale) const override;
    QString stepOptionsLabel() const override;
    QList<double> stepValues() const override { return {}; }
    QList<QString> stepLabels() const override { return {}; }
    double defaultStep() const override { return 0.0; }

    void mirrorSelection(const glm::dvec3 &point, const glm::dvec3 &normal, Document *document);
    glm::dmat4 reflectionMatrix(const glm::dvec3 &point, const glm::dvec3 &normal) const;
    // The placement the object would have after the reflection, a mirror
    // showing as a negative x scale.
    static SceneTransform mirroredPlacement(const SceneObject *object, const glm::dmat4 &reflection);

    bool axisStarted() const { return m_axisStarted; }

private:
    void reset();

    bool m_axisStarted = false;
    QPointF m_firstPoint;
    QPointF m_cursorPoint;
    bool m_cursorKnown = false;
};

} // namespace Vorn
