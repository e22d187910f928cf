#include "scene/data/StrokeFillAttributes.h"

#include "scene/data/AttributeContainer.h"

namespace Vorn {

StrokeFillAttributes::StrokeFillAttributes(AttributeContainer &container)
{
    // Defaults go in before registration: the members have no owner yet, so the
    // typed setters record and announce nothing.
    strokeColor.set(qint32(0xff000000u));
    strokeWidth.set(1.0);
    strokeStyle.set(0);
    strokeInherited.set(false);
    useClassStrokeColor.set(false);
    fillColor.set(qint32(0xffffffffu));
    fillOpacity.set(1.0);
    useClassFillColor.set(false);
    fillType.set(0);
    fillTextureId.set(QString());
    fillTextureFit.set(0);
    fillGradient.set(QString());
    fillFilter.set(QString());
    fillClip.set(QString());

    container.registerAttribute(&strokeColor, QStringLiteral("StrokeColor"));
    container.registerAttribute(&strokeWidth, QStringLiteral("StrokeWidth"));
    container.registerAttribute(&strokeStyle, QStringLiteral("StrokeStyle"));
    container.registerAttribute(&strokeInherited, QStringLiteral("StrokeInherited"));
    container.registerAttribute(&useClassStrokeColor, QStringLiteral("UseClassStrokeColor"));
    container.registerAttribute(&fillColor, QStringLiteral("FillColor"));
    container.registerAttribute(&fillOpacity, QStringLiteral("FillOpacity"));
    container.registerAttribute(&useClassFillColor, QStringLiteral("UseClassFillColor"));
    container.registerAttribute(&fillType, QStringLiteral("FillType"));
    container.registerAttribute(&fillTextureId, QStringLiteral("FillTextureId"));
    container.registerAttribute(&fillTextureFit, QStringLiteral("FillTextureFit"));
    container.registerAttribute(&fillGradient, QStringLiteral("FillGradient"));
    container.registerAttribute(&fillFilter, QStringLiteral("FillFilter"));
    container.registerAttribute(&fillClip, QStringLiteral("FillClip"));
    container.registerAttribute(&isClosed, QStringLiteral("IsClosed"));
}

} // namespace Vorn
