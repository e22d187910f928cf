#include "render2d/Scene2DRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPolygonF>
#include <QTextDocument>

#include <algorithm>

namespace Vorn {

namespace {

Qt::PenStyle paintPenStyle(qint32 dash)
{
    switch (dash) {
    case Renderable2D::Dashed:
        return Qt::DashLine;
    case Renderable2D::Dotted:
        return Qt::DotLine;
    case Renderable2D::DashDot:
        return Qt::DashDotLine;
    case Renderable2D::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

bool paintRectIsEmpty(const QRectF &rect)
{
    return !(rect.width() > 0.0) || !(rect.height() > 0.0);
}

QColor paintScaledAlpha(QColor colour, double factor)
{
    colour.setAlphaF(float(std::clamp(colour.alphaF() * factor, 0.0, 1.0)));
    return colour;
}

// Faces without antialiasing, so that neighbouring triangles of one face leave
// no seams; edges as cosmetic lines of their own pixel width.
void paintProjected(QPainter *painter, const ProjectedGeometry &g)
{
    if (!g.indices.isEmpty() && g.fillOpacity > 0.0) {
        const QColor colour = paintScaledAlpha(g.fillColour, g.fillOpacity);
        if (colour.alphaF() > 0.0) {
            const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            const qsizetype vertexCount = g.vertices.size();
            for (qsizetype i = 0; i + 2 < g.indices.size(); i += 3) {
                const quint32 a = g.indices.at(i), b = g.indices.at(i + 1), c = g.indices.at(i + 2);
                if (qsizetype(a) >= vertexCount || qsizetype(b) >= vertexCount || qsizetype(c) >= vertexCount)
                    continue;
                const ProjectedVertex &va = g.vertices.at(a), &vb = g.vertices.at(b), &vc = g.vertices.at(c);
                const QPointF triangle[3] = {{va.x, va.y}, {vb.x, vb.y}, {vc.x, vc.y}};
                painter->drawConvexPolygon(triangle, 3);
            }
            painter->setBrush(Qt::NoBrush);
            painter->setRenderHint(QPainter::Antialiasing, antialiased);
        }
    }
    for (const ProjectedGeometry::Line &s : g.lines) {
        if (!(s.width > 0.0f))
            continue;
        QPen pen(s.colour, double(s.width), Qt::SolidLine, Qt::RoundCap);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->drawLine(QPointF(s.start.x, s.start.y), QPointF(s.end.x, s.end.y));
    }
    painter->setPen(Qt::NoPen);
}

// The text document drawn as vector text over its optional background quad.
void paintVectorText(QPainter *painter, const Renderable2D &r, double opacity)
{
    if (r.textBackground.isValid() && r.textBackground.alpha() > 0) {
        const QPolygonF quad{r.imageQuad[0], r.imageQuad[1], r.imageQuad[3], r.imageQuad[2]};
        painter->setPen(Qt::NoPen);
        painter->setBrush(r.textBackground);
        painter->drawPolygon(quad, Qt::OddEvenFill);
        painter->setBrush(Qt::NoBrush);
    }
    painter->save();
    painter->setOpacity(opacity);
    painter->setWorldTransform(r.textTransform, true);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::All, QPalette::Text, r.textColor);
    r.textDocument->documentLayout()->draw(painter, context);
    painter->restore();
    painter->setOpacity(opacity);
}

// The image stretched projectively onto its quad (the bounds unless a
// rotating move has given it its own corners), clipped by the outline.
void paintTexturedFill(QPainter *painter, const Renderable2D &r, double opacity)
{
    QPointF quad[4];
    if (r.hasImageQuad) {
        std::copy(std::begin(r.imageQuad), std::end(r.imageQuad), quad);
    } else {
        const QRectF &b = r.bounds;
        quad[0] = b.topLeft();
        quad[1] = b.topRight();
        quad[2] = b.bottomLeft();
        quad[3] = b.bottomRight();
    }
    const double w = r.image.width();
    const double h = r.image.height();
    const QPolygonF source{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    const QPolygonF target{quad[0], quad[1], quad[3], quad[2]};
    QTransform mapping;
    if (!QTransform::quadToQuad(source, target, mapping))
        return;
    painter->save();
    painter->setClipPath(r.path, Qt::IntersectClip);
    painter->setOpacity(r.fillOpacity * opacity);
    painter->setWorldTransform(mapping, true);
    painter->drawImage(QRectF(0.0, 0.0, w, h), r.image);
    painter->restore();
    painter->setOpacity(opacity);
}

} // namespace

void Scene2DRenderer::paint(QPainter *painter, const QRectF &worldRect, const QRectF &targetRect,
                            const std::unordered_set<UniqueId> *onlyIds, bool drawText)
{
    if (!painter || paintRectIsEmpty(worldRect) || paintRectIsEmpty(targetRect))
        return;
    painter->save();
    const QTransform worldToTarget = QTransform::fromTranslate(-worldRect.x(), -worldRect.y())
                                     * QTransform::fromScale(targetRect.width() / worldRect.width(),
                                                             targetRect.height() / worldRect.height())
                                     * QTransform::fromTranslate(targetRect.x(), targetRect.y());
    painter->setWorldTransform(worldToTarget, true);

    const double zoom = targetRect.height() / worldRect.height();
    std::vector<Renderable2D *> drawn;
    for (const UniqueId &id : spatialGrid.queryRect(worldRect)) {
        if (onlyIds && !onlyIds->count(id))
            continue;
        const auto found = renderables.find(id);
        if (found == renderables.end() || !found->second->isDrawable())
            continue;
        Renderable2D *r = found->second;
        if (r->zoomCallback && (r->zoomCallbackPending || r->zoomCallbackAlways)) {
            r->zoomCallback(zoom);
            r->zoomCallbackPending = false;
        }
        drawn.push_back(r);
    }
    std::sort(drawn.begin(), drawn.end(), &Scene2DRenderer::drawsBefore);

    for (const Renderable2D *r : drawn) {
        const double opacity = r->effectiveOpacity();
        painter->setOpacity(opacity);
        const bool projected = r->hasProjectedContent();
        bool vectorTextDrawn = false;
        if (projected) {
            paintProjected(painter, *r->projected);
            if (r->fillMode == 1)
                continue;
        } else if (drawText && r->textDocument && r->hasImageQuad) {
            paintVectorText(painter, *r, opacity);
            vectorTextDrawn = true;
        } else if (r->fillMode == 1) {
            QPainterPath outline = r->path;
            if (r->hasCenter) {
                outline.lineTo(r->center);
                outline.closeSubpath();
            }
            painter->fillPath(outline, paintScaledAlpha(r->fillColor, r->fillOpacity));
        }
        if (r->fillMode == 3 && !r->image.isNull() && !vectorTextDrawn)
            paintTexturedFill(painter, *r, opacity);
        if (r->strokeEnabled && r->strokeWidth > 0.0 && !projected) {
            QPen pen(r->strokeColor, r->strokeWidth, paintPenStyle(r->strokeDash), Qt::FlatCap, Qt::RoundJoin);
            pen.setCosmetic(true);
            painter->strokePath(r->path, pen);
        }
    }
    painter->setOpacity(1.0);
    painter->restore();
}

QImage Scene2DRenderer::renderToImage(const QRectF &worldRect, const QSize &size, const QColor &background,
                                      const std::unordered_set<UniqueId> *onlyIds)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    if (paintRectIsEmpty(worldRect) || size.width() <= 0 || size.height() <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint(&painter, worldRect, QRectF(0.0, 0.0, size.width(), size.height()), onlyIds, false);
    painter.end();
    return image;
}

} // namespace Vorn
