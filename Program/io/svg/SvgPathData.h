#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

namespace Vorn {

// SvgNumberScanner: reads the numbers of path data one after another. Any run
// of white space and commas separates numbers; a sign or a second decimal
// point starts the next number, so "10-5" and "1.5.5" read as two numbers.
struct SvgNumberScanner
{
    QString text;
    int position = 0;
    int end = 0;

    explicit SvgNumberScanner(const QString &scanned)
        : text(scanned)
        , end(static_cast<int>(scanned.size()))
    {
    }

    // skipSeparators: moves past white space and commas; false at the end.
    bool skipSeparators();
    // nextNumber: the next number; ok is false (and the value 0) when no
    // digit follows the separators and an optional sign.
    double nextNumber(bool &ok);
};

// parseSvgPathData: path data flattened into subpaths of points in the path's
// own user space: curves become 16 points each, arcs four segments per
// quarter turn. closedFlags is emptied and gets one flag per subpath (1 =
// closed). Parsing ends at the first command whose numbers cannot all be read,
// keeping what was built. maxPoints bounds the points produced for hostile
// input; when the bound is reached parsing ends there and, when given,
// *truncated is set.
[[nodiscard]] QList<QList<QPointF>> parseSvgPathData(const QString &text, QByteArray &closedFlags,
                                                     qsizetype maxPoints = -1, bool *truncated = nullptr);

// flattenQuadratic and flattenCubic: append the curve at t = 1/16 .. 16/16 (the
// start point is not repeated, the last point is the end point).
void flattenQuadratic(QList<QPointF> &points, const QPointF &p0, const QPointF &p1, const QPointF &p2);
void flattenCubic(QList<QPointF> &points, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                  const QPointF &p3);
// appendQuarterEllipse: nine points of a quarter ellipse from the start angle
// (radians) in eight steps.
void appendQuarterEllipse(QList<QPointF> &points, double cx, double cy, double rx, double ry, double startAngle);

} // namespace Vorn
