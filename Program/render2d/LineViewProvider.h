#pragma once

#include "render2d/SceneObject2DViewProvider.h"

namespace Vorn {

// LineViewProvider: draws a "LineObject" as its segment; no snap data of its own.
// Everything beyond the outline (z order, visibility, style) is the base's.
class LineViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    LineViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~LineViewProvider() override;

    void doUpdate2DRepresentation() override;

public Q_SLOTS:
    void applyTheme() override;
};

} // namespace Vorn
