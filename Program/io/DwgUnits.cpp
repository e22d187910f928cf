#include "io/DwgUnits.h"

namespace Vorn {

namespace {
namespace dwgunits {

struct Unit
{
    int code;
    const char *name;
    double scale;
};

const Unit kUnits[] = {
    {1, "Inches (in)", 254.0},
    {2, "Feet (ft)", 3048.0},
    {3, "Miles (mi)", 16093440.0},
    {4, "Millimeters (mm)", 10.0},
    {5, "Centimeters (cm)", 100.0},
    {6, "Meters (m)", 10000.0},
    {7, "Kilometers (km)", 10000000.0},
    {8, "Microinches (uin)", 0.000254},
    {9, "Mils (mil)", 0.254},
    {10, "Yards (yd)", 9144.0},
    {11, "Angstroms", 0.000001},
    {12, "Nanometers (nm)", 0.00001},
    {13, "Microns (um)", 0.01},
    {14, "Decimeters (dm)", 1000.0},
    {15, "Decameters (dam)", 100000.0},
    {16, "Hectometers (hm)", 1000000.0},
    {21, "US Survey Feet (ft)", 3048.006096},
};

const Unit *find(int code)
{
    for (const Unit &unit : kUnits)
        if (unit.code == code)
            return &unit;
    return nullptr;
}

} // namespace dwgunits
} // namespace

double insunitsScale(int code)
{
    const dwgunits::Unit *unit = dwgunits::find(code);
    return unit ? unit->scale : 10.0;
}

QString insunitsName(int code)
{
    const dwgunits::Unit *unit = dwgunits::find(code);
    return unit ? QString::fromLatin1(unit->name) : QStringLiteral("Unknown");
}

bool isKnownInsunits(int code)
{
    return dwgunits::find(code) != nullptr;
}

} // namespace Vorn
