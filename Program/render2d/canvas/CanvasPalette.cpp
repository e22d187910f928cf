#include "render2d/canvas/CanvasPalette.h"

namespace Vorn {

namespace {

CanvasPaletteProvider &canvasPaletteProviderSlot()
{
    static CanvasPaletteProvider provider = nullptr;
    return provider;
}

} // namespace

void setCanvasPaletteProvider(CanvasPaletteProvider provider)
{
    canvasPaletteProviderSlot() = provider;
}

QColor canvasPaletteRole(int role)
{
    if (CanvasPaletteProvider provider = canvasPaletteProviderSlot()) {
        const QColor c = provider(role);
        if (c.isValid())
            return c;
    }
    switch (role) {
    case 1:
        return QColor(26, 27, 29);
    case 2:
        return QColor(0x2b, 0x2d, 0x30);
    case 3:
        return QColor(58, 61, 64);
    case 4:
        return QColor(0xe8, 0xea, 0xed);
    case 6:
        return QColor(232, 234, 237);
    case 9:
        return QColor(59, 130, 196, 71);
    default:
        return QColor(128, 128, 128);
    }
}

} // namespace Vorn
