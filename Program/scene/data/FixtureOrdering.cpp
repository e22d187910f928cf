#include "scene/data/FixtureOrdering.h"

#include "scene/data/DmxPatch.h"
#include "scene/data/SceneObject.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn::Patch {

namespace {

// The plan position as the order sees it: x mirrored first, then turned.
void fixtureOrderingPlan(const DocumentObject *device, int quarterTurns, bool mirror, double *x, double *y,
                         double *z)
{
    // The world location as worldLocation reads it, without its list.
    const auto *scene = qobject_cast<const SceneObject *>(device);
    const glm::dvec3 location = scene ? scene->worldTransform().location : glm::dvec3(0.0);
    double px = mirror ? -location.x : location.x;
    const double py = location.y;
    switch (quarterTurns & 3) {
    case 0:
        *x = px;
        *y = py;
        break;
    case 1:
        *x = -py;
        *y = px;
        break;
    case 2:
        *x = -px;
        *y = -py;
        break;
    default:
        *x = py;
        *y = -px;
        break;
    }
    *z = location.z;
}

bool fixtureOrderingIsRoute(SortKey key)
{
    return key == SortKey::Line || key == SortKey::Serpentine || key == SortKey::LoopBack || key == SortKey::Circle
        || key == SortKey::Spiral;
}

void fixtureOrderingByKey(QList<DocumentObject *> &devices, SortKey key, bool descending, int quarterTurns,
                          bool mirror)
{
    const bool textKey = key == SortKey::Position || key == SortKey::Purpose;
    QList<SortItem> items;
    items.reserve(devices.size());
    for (DocumentObject *device : std::as_const(devices)) {
        SortItem item;
        item.device = device;
        fixtureOrderingPlan(device, quarterTurns, mirror, &item.x, &item.y, &item.z);
        if (key == SortKey::Position)
            item.text = rigPosition(device).toLower();
        else if (key == SortKey::Purpose)
            item.text = purpose(device).toLower();
        items.append(std::move(item));
    }
    const auto value = [key](const SortItem &item) {
        return key == SortKey::Y ? item.y : key == SortKey::Z ? item.z : item.x;
    };
    // Ties always break ascending on the plan position, whatever the direction.
    const auto tieBreak = [](const SortItem &a, const SortItem &b) {
        if (a.x != b.x)
            return a.x < b.x;
        if (a.y != b.y)
            return a.y < b.y;
        return a.z < b.z;
    };
    std::stable_sort(items.begin(), items.end(), [&](const SortItem &a, const SortItem &b) {
        if (textKey) {
            if (a.text.isEmpty() != b.text.isEmpty())
                return b.text.isEmpty();
            if (a.text == b.text) {
                if (a.x != b.x)
                    return a.x < b.x;
                return a.y < b.y;
            }
            return descending ? b.text < a.text : a.text < b.text;
        }
        const double va = value(a);
        const double vb = value(b);
        if (va != vb)
            return descending ? vb < va : va < vb;
        return tieBreak(a, b);
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        devices[i] = items[i].device;
}

void fixtureOrderingByRoute(QList<DocumentObject *> &devices, SortKey key, bool descending, int quarterTurns,
                            bool mirror)
{
    QList<RouteItem> items;
    items.reserve(devices.size());
    for (DocumentObject *device : std::as_const(devices)) {
        RouteItem item;
        item.device = device;
        double z = 0.0;
        fixtureOrderingPlan(device, quarterTurns, mirror, &item.x, &item.y, &z);
        items.append(item);
    }
    if (key == SortKey::Line) {
        for (RouteItem &item : items)
            item.route = item.x;
    } else if (key == SortKey::Serpentine || key == SortKey::LoopBack) {
        assignRowRoute(items, key == SortKey::Serpentine);
    } else {
        double cx = 0.0;
        double cy = 0.0;
        for (const RouteItem &item : std::as_const(items)) {
            cx += item.x;
            cy += item.y;
        }
        cx /= double(items.size());
        cy /= double(items.size());
        if (key == SortKey::Circle) {
            for (RouteItem &item : items)
                item.route = std::atan2(item.y - cy, item.x - cx);
        } else {
            double reach = 0.0;
            for (const RouteItem &item : std::as_const(items))
                reach = std::max(reach, std::hypot(item.x - cx, item.y - cy));
            double ring = 1.0;
            if (reach >= 1e-9) {
                ring = 0.2 * reach;
                if (ring <= 1.0)
                    ring = 1.0;
            }
            constexpr double turn = 2.0 * std::numbers::pi;
            for (RouteItem &item : items) {
                const double r = std::hypot(item.x - cx, item.y - cy);
                double angle = std::atan2(item.y - cy, item.x - cx);
                if (angle < 0.0)
                    angle += turn;
                item.route = double(qint64(r / ring)) * turn + angle;
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [descending](const RouteItem &a, const RouteItem &b) {
        return descending ? b.route < a.route : a.route < b.route;
    });
    for (qsizetype i = 0; i < items.size(); ++i)
        devices[i] = items[i].device;
}

} // namespace

void orderFixtures(QList<DocumentObject *> &devices, SortKey key, bool descending, int quarterTurns, bool mirror)
{
    if (devices.size() < 2)
        return;
    if (fixtureOrderingIsRoute(key))
        fixtureOrderingByRoute(devices, key, descending, quarterTurns, mirror);
    else
        fixtureOrderingByKey(devices, key, descending, quarterTurns, mirror);
}

void assignRowRoute(QList<RouteItem> &items, bool serpentine)
{
    if (items.isEmpty())
        return;
    double low = items.first().y;
    double high = low;
    for (const RouteItem &item : std::as_const(items)) {
        low = std::min(low, item.y);
        high = std::max(high, item.y);
    }
    const double extent = high - low;
    QHash<qint64, QList<qsizetype>> rows;
    if (extent < 1e-9) {
        QList<qsizetype> &row = rows[0];
        for (qsizetype i = 0; i < items.size(); ++i)
            row.append(i);
    } else {
        double bin = 0.1 * extent;
        if (bin <= 1.0)
            bin = 1.0;
        for (qsizetype i = 0; i < items.size(); ++i)
            rows[qint64(std::floor((items[i].y - low) / bin))].append(i);
    }
    QList<qint64> order = rows.keys();
    std::sort(order.begin(), order.end());
    double next = 0.0;
    for (qsizetype k = 0; k < order.size(); ++k) {
        QList<qsizetype> &row = rows[order[k]];
        std::stable_sort(row.begin(), row.end(), [&items](qsizetype a, qsizetype b) { return items[a].x < items[b].x; });
        if (serpentine && (k % 2) == 1)
            std::reverse(row.begin(), row.end());
        for (qsizetype index : std::as_const(row))
            items[index].route = next++;
    }
}

} // namespace Vorn::Patch
