#include "scene/data/PdfObject.h"

#include "scene/data/PlanBounds.h"

namespace Vorn {

PdfObject::PdfObject()
{
    labelAttribute().setValue(QStringLiteral("PDF Page"));
    registerAttribute(&m_width, QStringLiteral("Width"));
    registerAttribute(&m_height, QStringLiteral("Height"));
    registerAttribute(&m_pageNumber, QStringLiteral("PageNumber"));
    registerAttribute(&m_pageSourceFile, QStringLiteral("SourceFile"));
    registerAttribute(&m_sourceAssetId, QStringLiteral("SourceAssetId"));
}

PdfObject::~PdfObject() = default;

QString PdfObject::typeName() const
{
    return QStringLiteral("PdfObject");
}

QRectF PdfObject::boundingRect() const
{
    return planBoundsOf(keyPoints());
}

QList<QPointF> PdfObject::keyPoints() const
{
    const double hw = m_width.get() / 2.0;
    const double hh = m_height.get() / 2.0;
    return {mapToScene(QPointF(-hw, -hh)), mapToScene(QPointF(hw, -hh)), mapToScene(QPointF(hw, hh)),
            mapToScene(QPointF(-hw, hh))};
}

} // namespace Vorn
