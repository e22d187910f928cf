#include "app/services/GridSettings.h"

#include "app/services/AppSettings.h"

#include <QSettings>

#include <cmath>

namespace Vorn {

GridSettings *GridSettings::instance()
{
    static GridSettings settings;
    return &settings;
}

GridSettings::GridSettings()
{
    load();
}

void GridSettings::load()
{
    QSettings ini(configIniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Grid"));
    m_visible = ini.value(QStringLiteral("visible"), m_visible).toBool();
    const double spacing = ini.value(QStringLiteral("spacingSu"), m_spacingSu).toDouble();
    // The file may be damaged or edited by hand: an infinite spacing would
    // leave the grid with no lines to place.
    m_spacingSu = std::isfinite(spacing) && spacing > 0 ? spacing : 100.0;
    m_snapToGrid = ini.value(QStringLiteral("snapToGrid"), m_snapToGrid).toBool();
    ini.endGroup();
}

void GridSettings::save() const
{
    QSettings ini(configIniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Grid"));
    ini.setValue(QStringLiteral("visible"), m_visible);
    ini.setValue(QStringLiteral("spacingSu"), m_spacingSu);
    ini.setValue(QStringLiteral("snapToGrid"), m_snapToGrid);
    ini.endGroup();
}

void GridSettings::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    save();
    emit changed();
}

void GridSettings::setSpacingSu(double spacing)
{
    if (!(spacing > 0) || qFuzzyCompare(spacing, m_spacingSu))
        return;
    m_spacingSu = spacing;
    save();
    emit changed();
}

void GridSettings::setSnapToGrid(bool on)
{
    if (on == m_snapToGrid)
        return;
    m_snapToGrid = on;
    save();
    emit snapToGridChanged(on);
}

} // namespace Vorn
