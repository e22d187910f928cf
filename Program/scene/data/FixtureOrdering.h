#pragma once

#include <QList>
#include <QString>

namespace Vorn {
class DocumentObject;
}

// Fixture ordering: the orders in which patching and numbering walk a list of
// lighting devices, the row order of the patch panel and the route it draws.
namespace Vorn::Patch {

// SortKey: three coordinates, two texts and five routes through the plan.
// The values are stored (panel items, scripts): never renumber them.
enum class SortKey : int {
    X = 0,
    Y = 1,
    Z = 2,
    Position = 3,   // the name of the rig position, lower-cased
    Purpose = 4,    // the purpose text, lower-cased
    Line = 5,       // one sweep along x'
    Serpentine = 6, // rows along y', alternate rows reversed
    LoopBack = 7,   // rows along y', every row along x' ascending
    Circle = 8,     // angle around the centroid
    Spiral = 9,     // rings around the centroid, angle within a ring
};

// SortItem: the working record of the coordinate and text keys.
struct SortItem
{
    DocumentObject *device = nullptr;
    double x = 0.0; // x' (mirrored and turned)
    double y = 0.0; // y'
    double z = 0.0;
    QString text;
};

// RouteItem: the working record of the route keys.
struct RouteItem
{
    DocumentObject *device = nullptr;
    double x = 0.0;
    double y = 0.0;
    double route = 0.0;
};

// orderFixtures: reorders the list in place by the key (any value outside the
// enumeration orders like X). Before ordering, the plan is mirrored (x
// negated) when `mirror` is set and then turned by `quarterTurns` quarter
// turns (only the two low bits count); z is never turned. Every sort is
// stable; ties on coordinates and texts break on x', y', z ascending, also
// when descending. Devices without a rig position or purpose end the list in
// both directions. Keeps the same elements and changes no document data.
void orderFixtures(QList<DocumentObject *> &devices, SortKey key, bool descending = false, int quarterTurns = 0,
                   bool mirror = false);

// assignRowRoute: the row route of Serpentine (true) and LoopBack (false):
// rows are bins a tenth of the y' extent high (at least one scene unit), taken
// from the smallest y' up; each row runs along x' ascending (every other
// occupied row reversed for a serpentine), and the items are numbered 0, 1, 2,
// ... along the way into `route`.
void assignRowRoute(QList<RouteItem> &items, bool serpentine);

} // namespace Vorn::Patch
