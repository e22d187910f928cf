#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// HatchViewProvider: fills the loops of a "HatchObject" by the odd-even rule; it has no stroke of its own.
// Everything beyond the outline (z order, visibility, style) is the base's.
class HatchViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    HatchViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~HatchViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
