#include "scene/data/PdfObject.h"

#include <algorithm>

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
    const QList<QPointF> points = keyPoints();
    QPointF lo = points.first();
    QPointF hi = lo;
    for (const QPointF &p : points) {
        lo = QPointF(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
        hi = QPointF(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
    }
    return QRectF(lo, hi);
}

QList<QPointF> PdfObject::keyPoints() const
{
    const double hw = m_width.get() / 2.0;
    const double hh = m_height.get() / 2.0;
    return {mapToScene(QPointF(-hw, -hh)), mapToScene(QPointF(hw, -hh)), mapToScene(QPointF(hw, hh)),
            mapToScene(QPointF(-hw, hh))};
}

} // namespace Vorn
