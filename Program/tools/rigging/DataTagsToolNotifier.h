#pragma once

#include "scene/data/UniqueId.h"

#include <QObject>

namespace Vorn {

// DataTagsToolNotifier: the process-wide data tag style and model scale that
// the data tags tool, the canvas and the data tags window share, with one
// signal when either changes. Created on first use, destroyed at exit.
class DataTagsToolNotifier : public QObject
{
    Q_OBJECT

public:
    static DataTagsToolNotifier &instance();

    // A change stores the id and announces it; the same id again does nothing.
    static void setActiveStyleId(const UniqueId &id);
    static UniqueId activeStyleId();
    // Values not above 0, or equal to the current one within 1e-12 relative,
    // are ignored.
    static void setActiveScale(double scale);
    static double activeScale();

Q_SIGNALS:
    void activeStyleChanged();

private:
    DataTagsToolNotifier() = default;

    UniqueId m_styleId;
    double m_scale = 1.0;
};

} // namespace Vorn
