#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// PolylineViewProvider: draws a "PolylineObject" with its bulge arcs; its two end points are snap points.
// Everything beyond the outline (z order, visibility, style) is the base's.
class PolylineViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    PolylineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~PolylineViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
