#pragma once

#include "render2d/GroupViewProvider.h"

namespace Vorn {

// ScaleBarViewProvider: a scale bar, drawn by its children's providers; every
// change of the scale bar lays its 61 children out again.
class ScaleBarViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    ScaleBarViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~ScaleBarViewProvider() override;
};

} // namespace Vorn
