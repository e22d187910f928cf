#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// EllipseViewProvider: draws an "EllipseObject"; its centre is a snap point.
// Everything beyond the outline (z order, visibility, style) is the base's.
class EllipseViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    EllipseViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~EllipseViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
