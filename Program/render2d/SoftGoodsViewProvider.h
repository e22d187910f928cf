#pragma once

#include "render2d/GroupViewProvider.h"

namespace Vorn {

// SoftGoodsViewProvider: a drape, drawn by its children; every change of the
// drape regenerates its plan footprint child.
class SoftGoodsViewProvider : public GroupViewProvider
{
    Q_OBJECT

public:
    SoftGoodsViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~SoftGoodsViewProvider() override;
};

} // namespace Vorn
