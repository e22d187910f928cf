#pragma once

#include "render2d/GroupViewProvider.h"

namespace Vorn {

// HoistViewProvider: a hoist, drawn by its children's providers.
class HoistViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    HoistViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~HoistViewProvider() override;
};

} // namespace Vorn
