#pragma once

#include <QColor>
#include <QVector3D>

namespace Vorn {

// InstancePlacement3D: where one instance of an instanced model is drawn
// (render space), its scale, its rotation in degrees and its colour.
struct InstancePlacement3D
{
    QVector3D position;
    QVector3D scale{1.0f, 1.0f, 1.0f};
    QVector3D eulerRotation;
    QColor color{Qt::white};
};

} // namespace Vorn
