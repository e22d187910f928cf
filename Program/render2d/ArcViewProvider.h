#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// ArcViewProvider: draws an "ArcObject"; a closed arc fills as a pie or a chord segment, and its centre is a snap point.
// Everything beyond the outline (z order, visibility, style) is the base's.
class ArcViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    ArcViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~ArcViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
