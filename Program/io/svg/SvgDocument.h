#pragma once

#include "io/svg/SvgPaintServers.h"
#include "io/svg/SvgStyle.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTransform>

namespace Vorn {

// SvgShape: one drawable primitive with its accumulated transform (own user
// coordinates to root user space) and its computed style. Each kind uses only
// its own geometry fields.
struct SvgShape
{
    enum Kind { Rect = 0, Line = 1, Polyline = 2, Circle = 3, Ellipse = 4, Path = 5, Text = 6 };

    Kind kind = Path;
    QTransform transform;
    SvgStyle style;
    QString filterId;
    QString clipPathId;
    // Rect: x, y, width, height, rx, ry; Text: x, y (the baseline anchor).
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    // Line.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // Circle and Ellipse (Ellipse also rx, ry).
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    // Polyline and Path vertices.
    QList<QPointF> points;
    bool closed = false;
    QString text;
    // The template field a text stands for, or empty.
    QString fieldName;
};

// SvgClipPath: a clip region as one polygon in the user space of the element
// that refers to it.
struct SvgClipPath
{
    QList<QPointF> points;
};

// SvgDocument: what one reading pass found: the shapes in document order and
// the definitions they name by id. A document that failed to read still holds
// everything read before the error.
struct SvgDocument
{
    bool ok = false;
    QString errorText;
    QList<SvgShape> shapes;
    QHash<QString, SvgGradient> gradients;
    QHash<QString, SvgFilterEffect> filters;
    QHash<QString, SvgClipPath> clipPaths;
    int imageCount = 0;
    int textCount = 0;
    int pathCount = 0;
    // The reader stopped taking geometry at its point budget: a hostile or
    // absurdly large drawing was cut off there.
    bool truncated = false;
};

// parseSvg: reads the whole file content in one streaming pass. Pure: no
// state survives the call, any thread may run it.
[[nodiscard]] SvgDocument parseSvg(const QByteArray &xml);
// parseSvgClipPath: with the reader on a clipPath start element, consumes the
// element and stores its first shape's outline as the clip polygon.
void parseSvgClipPath(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes, SvgDocument &document);

// The most points one reading pass keeps (about 200 MB of geometry).
inline constexpr qsizetype svgPointBudget = 12'000'000;

} // namespace Vorn
