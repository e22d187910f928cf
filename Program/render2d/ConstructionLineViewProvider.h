#pragma once

#include "render2d/SceneObject2DViewProvider.h"

#include <QPainterPath>

namespace Vorn {

class ConstructionLineObject;

// ConstructionLineViewProvider: draws a "ConstructionLineObject" in world
// coordinates, clipped to the square of +-5 km around the world origin: an
// infinite line edge to edge, or a ray from its anchor. The anchor is a snap point.
class ConstructionLineViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    ConstructionLineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~ConstructionLineViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

// constructionLinePath: the clipped world path of the line (Liang-Barsky
// against +-5e7 scene units); empty for a zero direction or a line that misses
// the square.
QPainterPath constructionLinePath(const ConstructionLineObject &line);

} // namespace Vorn
