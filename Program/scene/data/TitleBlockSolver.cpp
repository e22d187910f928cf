#include "scene/data/TitleBlockSolver.h"

#include <QJsonObject>

#include <cmath>

namespace Vorn {

namespace {

struct SolverRef
{
    int kind = 0;
    QString slot;
};

int solverInt(const QJsonObject &o, const char *key, int fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    return d == std::floor(d) && std::abs(d) < 2e9 ? int(d) : fallback;
}

double solverNumber(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0.0;
}

SolverRef solverRef(const QJsonObject &rule, const char *key)
{
    const QJsonObject o = rule.value(QLatin1String(key)).toObject();
    return {solverInt(o, "kind", 0), o.value(QStringLiteral("slot")).toString()};
}

} // namespace

LayoutSolution solveTitleBlockLayout(const QRectF &frame, const QList<TitleBlockSlot> &slotList,
                                     const QList<PartExtent> &extents)
{
    LayoutSolution solution;
    const qsizetype n = slotList.size();
    QList<QString> ids;
    for (const TitleBlockSlot &slot : slotList)
        ids.append(slot.content.value(QStringLiteral("id")).toString());
    QList<QRectF> rects(n, QRectF(0, 0, 0, 0));
    QList<bool> placed(n, false);
    auto warn = [&solution](const QString &id, int code, const QString &message) {
        solution.warnings.append({id, code, message.arg(id)});
    };
    // The rectangle of a reference for slot i, or a failure code (-1 good).
    auto resolve = [&](const SolverRef &ref, qsizetype i, QRectF &out) -> int {
        if (ref.kind == 0) {
            out = frame;
            return -1;
        }
        const qsizetype target = ids.indexOf(ref.slot);
        if (target == i)
            return 1;
        if (target > i)
            return 0;
        if (target < 0 || !placed[target])
            return 2;
        out = rects[target];
        return -1;
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QString &id = ids[i];
        solution.solvedSlots.append({id, QRectF(0, 0, 0, 0), false});
        const QJsonObject &content = slotList[i].content;
        const QJsonObject rule = content.value(QStringLiteral("rule")).toObject();
        const int mode = solverInt(rule, "mode", 0);
        const bool fillH = mode == 2 && rule.value(QStringLiteral("fillH")).toBool();
        const bool fillV = mode == 2 && rule.value(QStringLiteral("fillV")).toBool();
        QRectF anchor, hStart, hEnd, vStart, vEnd;
        int bad = resolve(solverRef(rule, "anchorRef"), i, anchor);
        if (bad < 0 && fillH) {
            bad = resolve(solverRef(rule, "hStart"), i, hStart);
            if (bad < 0)
                bad = resolve(solverRef(rule, "hEnd"), i, hEnd);
        }
        if (bad < 0 && fillV) {
            bad = resolve(solverRef(rule, "vStart"), i, vStart);
            if (bad < 0)
                bad = resolve(solverRef(rule, "vEnd"), i, vEnd);
        }
        if (bad >= 0) {
            static const char *const reasons[3] = {"references a later slot", "references itself",
                                                   "references an unknown or unplaced slot"};
            solution.warnings.append({id, bad, QStringLiteral("Slot %1 %2 — not placed.")
                                                   .arg(id, QString::fromLatin1(reasons[bad]))});
            continue;
        }
        const PartExtent extent = i < extents.size() ? extents[i] : PartExtent{};
        if (content.value(QStringLiteral("part")).toString().isEmpty())
            warn(id, 3, QStringLiteral("Slot %1 has no part."));
        const double ax = anchor.x() + solverNumber(rule, "fx") * anchor.width();
        const double ay = anchor.y() + solverNumber(rule, "fy") * anchor.height();
        double w = extent.width;
        double h = extent.height;
        double x = ax - extent.originX;
        double y = ay - extent.originY;
        if (fillH) {
            const double start = hStart.x() + solverInt(rule, "hStartE", 0) * 0.5 * hStart.width();
            const double end = hEnd.x() + solverInt(rule, "hEndE", 2) * 0.5 * hEnd.width();
            x = std::min(start, end);
            if (extent.stretchX) {
                w = std::abs(end - start);
                if (w <= 0.0)
                    warn(id, 6, QStringLiteral("Slot %1 horizontal fill span is empty."));
                if (extent.minWidth > w) {
                    warn(id, 4, QStringLiteral("Slot %1 is narrower than the part's minimum width; placed at "
                                               "minimum (overlapping)."));
                    w = extent.minWidth;
                }
            } else {
                warn(id, 5, QStringLiteral("Slot %1 part cannot stretch horizontally; placed at natural width."));
            }
        }
        if (fillV) {
            const double start = vStart.y() + solverInt(rule, "vStartE", 0) * 0.5 * vStart.height();
            const double end = vEnd.y() + solverInt(rule, "vEndE", 2) * 0.5 * vEnd.height();
            y = std::min(start, end);
            if (extent.stretchY) {
                h = std::abs(end - start);
                if (h <= 0.0)
                    warn(id, 6, QStringLiteral("Slot %1 vertical fill span is empty."));
                if (extent.minHeight > h) {
                    warn(id, 4, QStringLiteral("Slot %1 is shorter than the part's minimum height; placed at "
                                               "minimum (overlapping)."));
                    h = extent.minHeight;
                }
            } else {
                warn(id, 5, QStringLiteral("Slot %1 part cannot stretch vertically; placed at natural height."));
            }
        }
        x += solverNumber(rule, "offX");
        y += solverNumber(rule, "offY");
        rects[i] = QRectF(x, y, w, h);
        placed[i] = true;
        solution.solvedSlots.last().rect = rects[i];
        solution.solvedSlots.last().placed = true;
    }
    return solution;
}

} // namespace Vorn
