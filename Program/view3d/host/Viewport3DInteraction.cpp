// Viewport3D: the members of the 3D interaction and placement services that
// this build has not grown yet (reshape gestures, the origin tool, the ghost of
// a drag). They keep the
// contract with the scene complete and do nothing: their tools are never
// active here, and a drag over the view shows no ghost yet.

#include "view3d/host/Viewport3D.h"

namespace Vorn {

void Viewport3D::setOriginMode(int)
{
}

void Viewport3D::applyOriginPreset(int)
{
}

void Viewport3D::originPick(bool, const QVector3D &, const QVector3D &, const QVector3D &, double, const QString &)
{
}

void Viewport3D::refreshDrawChromeForCamera(const QVector3D &, double)
{
}

void Viewport3D::reshapePress(const QString &, double, double, double, double, double, double, double, double)
{
}

void Viewport3D::reshapeDrag(double, double, double, double, double, double, double, double, double)
{
}

void Viewport3D::reshapeRelease()
{
}

void Viewport3D::reshapeCancel()
{
}

void Viewport3D::reshapeInsert(const QString &, double, double, double, double, double, double)
{
}

void Viewport3D::dragPlacePreview(bool, const QVector3D &, const QVector3D &, const QVector3D &, const QString &)
{
}


void Viewport3D::dragPlaceEnd()
{
}


} // namespace Vorn
