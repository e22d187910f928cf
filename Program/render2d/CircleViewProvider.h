#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// CircleViewProvider: draws "CircleObject" and "SphereObject" as circles; the centre is a snap point, also at radius 0.
// Everything beyond the outline (z order, visibility, style) is the base's.
class CircleViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    CircleViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~CircleViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
