#include "tools/rigging/DataTagsToolNotifier.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

DataTagsToolNotifier &DataTagsToolNotifier::instance()
{
    static DataTagsToolNotifier notifier;
    return notifier;
}

void DataTagsToolNotifier::setActiveStyleId(const UniqueId &id)
{
    DataTagsToolNotifier &n = instance();
    if (n.m_styleId == id)
        return;
    n.m_styleId = id;
    Q_EMIT n.activeStyleChanged();
}

UniqueId DataTagsToolNotifier::activeStyleId()
{
    return instance().m_styleId;
}

void DataTagsToolNotifier::setActiveScale(double scale)
{
    DataTagsToolNotifier &n = instance();
    if (!(scale > 0.0) || !std::isfinite(scale)
        || std::abs(n.m_scale - scale) * 1e12 <= std::min(std::abs(n.m_scale), std::abs(scale)))
        return;
    n.m_scale = scale;
    Q_EMIT n.activeStyleChanged();
}

double DataTagsToolNotifier::activeScale()
{
    return instance().m_scale;
}

} // namespace Vorn
