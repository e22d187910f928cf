#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// PointViewProvider: draws a "PointObject" as a cross of its marker size; the point is a snap point.
// Everything beyond the outline (z order, visibility, style) is the base's.
class PointViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    PointViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~PointViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
