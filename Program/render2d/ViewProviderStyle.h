#pragma once

#include <QColor>
#include <QImage>

namespace Vorn {

class SceneObject2D;
struct FillGradient;

// effectiveStrokeColor: the object type's "StrokeColour" when "UseClassStrokeColor"
// is set and the object has an object type, else the object's "StrokeColor".
QColor effectiveStrokeColor(const SceneObject2D *object);
// effectiveFillColor: the same with "UseClassFillColor", "FillColour" and "FillColor".
QColor effectiveFillColor(const SceneObject2D *object);

// strokeWidthPixels: a stroke width in scene units (0.1 mm) as pixels at 96
// per inch, width x 96/254, at least 1.
double strokeWidthPixels(double width);

// strokeDashOf: the renderer dash of a "StrokeStyle" value: 1 to 4 as they
// are, anything else solid (0).
int strokeDashOf(int strokeStyle);

// renderGradientImage: the gradient drawn over a 256 x 256 RGBA8888 image
// (coordinates of the unit square times 256), the raster a textured renderable
// shows stretched over its outline's box.
QImage renderGradientImage(const FillGradient &gradient);

} // namespace Vorn
