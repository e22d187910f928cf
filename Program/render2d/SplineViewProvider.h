#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// SplineViewProvider: draws a "SplineObject" through its fit points; the first and last fit points are snap points.
// Everything beyond the outline (z order, visibility, style) is the base's.
class SplineViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    SplineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~SplineViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
