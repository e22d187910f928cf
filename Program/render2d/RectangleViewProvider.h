#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// RectangleViewProvider: draws a "RectangleObject" between its corners (in either order).
// Everything beyond the outline (z order, visibility, style) is the base's.
class RectangleViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    RectangleViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~RectangleViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
