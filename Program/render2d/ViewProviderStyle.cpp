#include "render2d/ViewProviderStyle.h"

#include "render2d/FillGradient.h"
#include "scene/data/ObjectType.h"
#include "scene/data/SceneObject2D.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace Vorn {

namespace {

const ObjectType *styleObjectType(const SceneObject2D *object)
{
    return qobject_cast<const ObjectType *>(object->objectTypeLink().target());
}

} // namespace

QColor effectiveStrokeColor(const SceneObject2D *object)
{
    if (!object)
        return QColor();
    const StrokeFillAttributes &style = object->strokeFill();
    if (style.useClassStrokeColor.get()) {
        if (const ObjectType *type = styleObjectType(object))
            return QColor::fromRgba(QRgb(type->strokeColourAttribute().get()));
    }
    return QColor::fromRgba(QRgb(style.strokeColor.get()));
}

QColor effectiveFillColor(const SceneObject2D *object)
{
    if (!object)
        return QColor();
    const StrokeFillAttributes &style = object->strokeFill();
    if (style.useClassFillColor.get()) {
        if (const ObjectType *type = styleObjectType(object))
            return QColor::fromRgba(QRgb(type->fillColourAttribute().get()));
    }
    return QColor::fromRgba(QRgb(style.fillColor.get()));
}

double strokeWidthPixels(double width)
{
    return std::max(width * 0.37795275590551186, 1.0);
}

int strokeDashOf(int strokeStyle)
{
    return strokeStyle >= 1 && strokeStyle <= 4 ? strokeStyle : 0;
}

QImage renderGradientImage(const FillGradient &gradient)
{
    constexpr double kGradientImageSide = 256.0;
    const int side = static_cast<int>(kGradientImageSide);
    QImage image(side, side, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QGradient *brushGradient = nullptr;
    QRadialGradient radial(gradient.center * kGradientImageSide, gradient.radius * kGradientImageSide, gradient.focalPoint * kGradientImageSide);
    QLinearGradient linear(gradient.start * kGradientImageSide, gradient.end * kGradientImageSide);
    if (gradient.type == 1)
        brushGradient = &radial;
    else
        brushGradient = &linear;
    brushGradient->setSpread(gradient.spread == 1   ? QGradient::ReflectSpread
                             : gradient.spread == 2 ? QGradient::RepeatSpread
                                                    : QGradient::PadSpread);
    for (const QGradientStop &stop : gradient.stops)
        brushGradient->setColorAt(std::clamp(stop.first, 0.0, 1.0), stop.second);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), QBrush(*brushGradient));
    painter.end();
    return image;
}

} // namespace Vorn
