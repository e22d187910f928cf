// Viewport3D: the members of the 3D interaction and placement services that
// this build has not grown yet (face push/pull). They keep the contract with
// the scene complete and do nothing: their tools are never active here.

#include "view3d/host/Viewport3D.h"

namespace Vorn {

void Viewport3D::refreshDrawChromeForCamera(const QVector3D &, double)
{
}

void Viewport3D::facePress(const QVector3D &, const QVector3D &, const QVector3D &, const QVector3D &, double, int,
                           double, double)
{
}

void Viewport3D::faceDrag(const QVector3D &, const QVector3D &, double, double, double)
{
}

void Viewport3D::faceRelease()
{
}

void Viewport3D::faceCancel()
{
}

void Viewport3D::faceHover(bool, const QVector3D &, const QVector3D &, const QVector3D &, const QVector3D &, double)
{
}

void Viewport3D::faceDoubleClick()
{
}

void Viewport3D::toolHoverProbe(bool, const QVector3D &, const QVector3D &, const QVector3D &, double)
{
}

} // namespace Vorn
