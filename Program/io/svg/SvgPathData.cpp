#include "io/svg/SvgPathData.h"

#include <QtMath>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Vorn {

namespace {

// The value of a scanned number: ASCII text (the common case) is converted
// without going through the locale machinery; anything else as Qt reads it.
double svgPathDataValue(QStringView token)
{
    char buffer[64];
    if (token.size() < qsizetype(sizeof buffer)) {
        qsizetype length = 0;
        bool ascii = true;
        for (const QChar c : token) {
            if (c.unicode() > 0x7f) {
                ascii = false;
                break;
            }
            buffer[length++] = char(c.unicode());
        }
        if (ascii) {
            const char *begin = buffer;
            if (length > 0 && *begin == '+')
                ++begin;
            double value = 0.0;
            const std::from_chars_result result = std::from_chars(begin, buffer + length, value);
            if (result.ec == std::errc() && result.ptr == buffer + length)
                return value;
            if (result.ec == std::errc::result_out_of_range)
                return token.toDouble();
            return 0.0;
        }
    }
    return token.toDouble();
}

bool svgPathDataIsSeparator(QChar c)
{
    return c == QLatin1Char(',') || c.isSpace();
}

// The arc flag: a single "0" or "1", consumed alone; anything else reads as 0
// and is left for the next number.
int svgPathDataFlag(SvgNumberScanner &scanner)
{
    scanner.skipSeparators();
    if (scanner.position < scanner.end) {
        const QChar c = scanner.text.at(scanner.position);
        if (c == QLatin1Char('0') || c == QLatin1Char('1')) {
            ++scanner.position;
            return c == QLatin1Char('1') ? 1 : 0;
        }
    }
    return 0;
}

// Qt's fuzzy equality per coordinate: an absolute bound when either value is
// 0, else a relative one.
bool svgPathDataSameCoordinate(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return std::abs(a - b) <= 1e-12;
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

bool svgPathDataSamePoint(const QPointF &a, const QPointF &b)
{
    return svgPathDataSameCoordinate(a.x(), b.x()) && svgPathDataSameCoordinate(a.y(), b.y());
}

double svgPathDataAngle(double ux, double uy, double vx, double vy)
{
    const double lengths = std::hypot(ux, uy) * std::hypot(vx, vy);
    if (lengths == 0.0)
        return 0.0;
    const double cosine = std::clamp((ux * vx + uy * vy) / lengths, -1.0, 1.0);
    const double angle = std::acos(cosine);
    return ux * vy - uy * vx < 0.0 ? -angle : angle;
}

// The endpoint-to-centre conversion of an elliptical arc, appended as points.
void svgPathDataArc(QList<QPointF> &points, const QPointF &from, double rx, double ry, double angle, int large,
                    int sweep, const QPointF &to)
{
    if (rx == 0.0 || ry == 0.0 || svgPathDataSamePoint(from, to)) {
        points.append(to);
        return;
    }
    const double phi = angle * M_PI / 180.0;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2.0;
    const double dy = (from.y() - to.y()) / 2.0;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    rx = std::abs(rx);
    ry = std::abs(ry);
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1.0) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coefficient = 0.0;
    if (denominator != 0.0)
        coefficient = std::sqrt(std::max(0.0, rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1) / denominator);
    if (large == sweep)
        coefficient = -coefficient;
    const double cxp = coefficient * (rx * y1 / ry);
    const double cyp = coefficient * (-ry * x1 / rx);
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2.0;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2.0;
    const double ux = (x1 - cxp) / rx;
    const double uy = (y1 - cyp) / ry;
    const double vx = (-x1 - cxp) / rx;
    const double vy = (-y1 - cyp) / ry;
    const bool degenerate = std::hypot(ux, uy) == 0.0 || std::hypot(vx, vy) == 0.0;
    double theta1 = 0.0;
    if (std::hypot(ux, uy) != 0.0) {
        theta1 = std::acos(std::clamp(ux / std::hypot(ux, uy), -1.0, 1.0));
        if (uy < 0.0)
            theta1 = -theta1;
    }
    double delta = degenerate ? 0.0 : svgPathDataAngle(ux, uy, vx, vy);
    if (!degenerate) {
        if (sweep == 0 && delta > 0.0)
            delta -= 2.0 * M_PI;
        else if (sweep == 1 && delta < 0.0)
            delta += 2.0 * M_PI;
    }
    const int segments = degenerate ? 2 : std::max(2, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2.0) * 4.0)));
    for (int j = 1; j <= segments; ++j) {
        const double theta = theta1 + delta * j / segments;
        const double ex = rx * std::cos(theta);
        const double ey = ry * std::sin(theta);
        points.append(QPointF(cx + cosPhi * ex - sinPhi * ey, cy + sinPhi * ex + cosPhi * ey));
    }
}

bool svgPathDataIsCommand(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'm': case 'l': case 'h': case 'v': case 'c': case 's': case 'q': case 't': case 'a': case 'z':
        return true;
    default:
        return false;
    }
}

} // namespace

bool SvgNumberScanner::skipSeparators()
{
    while (position < end && svgPathDataIsSeparator(text.at(position)))
        ++position;
    return position < end;
}

double SvgNumberScanner::nextNumber(bool &ok)
{
    ok = false;
    skipSeparators();
    const int start = position;
    if (position < end && (text.at(position) == QLatin1Char('+') || text.at(position) == QLatin1Char('-')))
        ++position;
    bool digits = false;
    bool point = false;
    while (position < end) {
        const QChar c = text.at(position);
        if (c.isDigit()) {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++position;
    }
    if (!digits)
        return 0.0;
    if (position < end && (text.at(position) == QLatin1Char('e') || text.at(position) == QLatin1Char('E'))) {
        int look = position + 1;
        if (look < end && (text.at(look) == QLatin1Char('+') || text.at(look) == QLatin1Char('-')))
            ++look;
        if (look < end && text.at(look).isDigit()) {
            while (look < end && text.at(look).isDigit())
                ++look;
            position = look;
        }
    }
    ok = true;
    return svgPathDataValue(QStringView(text).mid(start, position - start));
}

QList<QList<QPointF>> parseSvgPathData(const QString &text, QByteArray &closedFlags, qsizetype maxPoints,
                                       bool *truncated)
{
    closedFlags.clear();
    QList<QList<QPointF>> subpaths;
    SvgNumberScanner scanner(text);
    QPointF current(0, 0);
    QPointF start(0, 0);
    bool open = false;
    QChar previous;
    QPointF lastCubic;
    QPointF lastQuadratic;
    qsizetype produced = 0;

    const auto beginSubpath = [&](const QPointF &at) {
        subpaths.append(QList<QPointF>{at});
        closedFlags.append(char(0));
        start = at;
        open = true;
        ++produced;
    };
    const auto ensureOpen = [&]() {
        if (!open)
            beginSubpath(current);
    };

    while (scanner.skipSeparators()) {
        if (maxPoints >= 0 && produced > maxPoints) {
            if (truncated)
                *truncated = true;
            break;
        }
        QChar command;
        const QChar c = scanner.text.at(scanner.position);
        if (svgPathDataIsCommand(c)) {
            command = c;
            ++scanner.position;
        } else {
            if (previous.isNull())
                break;
            command = previous;
            // Pairs after a moveto repeat as lineto.
            if (command == QLatin1Char('M'))
                command = QLatin1Char('L');
            else if (command == QLatin1Char('m'))
                command = QLatin1Char('l');
            else if (command.toLower() == QLatin1Char('z'))
                break;
        }
        const bool relative = command.isLower();
        const QChar upper = command.toUpper();
        const QPointF origin = relative ? current : QPointF(0, 0);
        bool ok = true;
        const auto number = [&]() {
            bool one = false;
            const double value = scanner.nextNumber(one);
            ok = ok && one;
            return value;
        };

        if (upper == QLatin1Char('Z')) {
            if (open) {
                closedFlags[closedFlags.size() - 1] = char(1);
                open = false;
            }
            current = start;
            previous = command;
            // After a closepath only a command letter may follow.
            if (scanner.skipSeparators() && !svgPathDataIsCommand(scanner.text.at(scanner.position)))
                break;
            continue;
        }
        if (upper == QLatin1Char('M')) {
            const double x = number();
            const double y = number();
            if (!ok)
                break;
            const QPointF target = (relative && !subpaths.isEmpty()) ? current + QPointF(x, y) : QPointF(x, y);
            current = target;
            beginSubpath(target);
        } else if (upper == QLatin1Char('L')) {
            const double x = number();
            const double y = number();
            if (!ok)
                break;
            ensureOpen();
            current = origin + QPointF(x, y);
            subpaths.last().append(current);
            ++produced;
        } else if (upper == QLatin1Char('H')) {
            const double x = number();
            if (!ok)
                break;
            ensureOpen();
            current.setX(relative ? current.x() + x : x);
            subpaths.last().append(current);
            ++produced;
        } else if (upper == QLatin1Char('V')) {
            const double y = number();
            if (!ok)
                break;
            ensureOpen();
            current.setY(relative ? current.y() + y : y);
            subpaths.last().append(current);
            ++produced;
        } else if (upper == QLatin1Char('C') || upper == QLatin1Char('S')) {
            QPointF c1;
            if (upper == QLatin1Char('C')) {
                const double x1 = number();
                const double y1 = number();
                c1 = origin + QPointF(x1, y1);
            } else {
                const QChar p = previous.toUpper();
                c1 = (p == QLatin1Char('C') || p == QLatin1Char('S')) ? 2.0 * current - lastCubic : current;
            }
            const double x2 = number();
            const double y2 = number();
            const double x = number();
            const double y = number();
            if (!ok)
                break;
            ensureOpen();
            const QPointF c2 = origin + QPointF(x2, y2);
            const QPointF to = origin + QPointF(x, y);
            flattenCubic(subpaths.last(), current, c1, c2, to);
            produced += 16;
            lastCubic = c2;
            current = to;
        } else if (upper == QLatin1Char('Q') || upper == QLatin1Char('T')) {
            QPointF control;
            if (upper == QLatin1Char('Q')) {
                const double x1 = number();
                const double y1 = number();
                control = origin + QPointF(x1, y1);
            } else {
                const QChar p = previous.toUpper();
                control = (p == QLatin1Char('Q') || p == QLatin1Char('T')) ? 2.0 * current - lastQuadratic : current;
            }
            const double x = number();
            const double y = number();
            if (!ok)
                break;
            ensureOpen();
            const QPointF to = origin + QPointF(x, y);
            flattenQuadratic(subpaths.last(), current, control, to);
            produced += 16;
            lastQuadratic = control;
            current = to;
        } else if (upper == QLatin1Char('A')) {
            const double rx = number();
            const double ry = number();
            const double angle = number();
            if (!ok)
                break;
            const int large = svgPathDataFlag(scanner);
            const int sweep = svgPathDataFlag(scanner);
            const double x = number();
            const double y = number();
            if (!ok)
                break;
            ensureOpen();
            const QPointF to = origin + QPointF(x, y);
            const qsizetype before = subpaths.last().size();
            svgPathDataArc(subpaths.last(), current, rx, ry, angle, large, sweep, to);
            produced += subpaths.last().size() - before;
            current = to;
        }
        previous = command;
    }
    return subpaths;
}

void flattenQuadratic(QList<QPointF> &points, const QPointF &p0, const QPointF &p1, const QPointF &p2)
{
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        const double u = 1.0 - t;
        points.append(u * u * p0 + 2.0 * u * t * p1 + t * t * p2);
    }
}

void flattenCubic(QList<QPointF> &points, const QPointF &p0, const QPointF &p1, const QPointF &p2,
                  const QPointF &p3)
{
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        const double u = 1.0 - t;
        points.append(u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3);
    }
}

void appendQuarterEllipse(QList<QPointF> &points, double cx, double cy, double rx, double ry, double startAngle)
{
    for (int i = 0; i <= 8; ++i) {
        const double alpha = startAngle + i * M_PI / 16.0;
        points.append(QPointF(cx + rx * std::cos(alpha), cy + ry * std::sin(alpha)));
    }
}

} // namespace Vorn
