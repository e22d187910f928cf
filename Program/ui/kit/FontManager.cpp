#include "ui/kit/FontManager.h"

#include <QApplication>

#include <algorithm>

namespace Vorn {

namespace {

struct FontManagerRoleStep
{
    int sizeStep;
    int weight;
};

constexpr FontManagerRoleStep kFontManagerRoleSteps[FontManager::kRoleCount] = {
    {+5, 600}, // Title
    {+2, 600}, // Heading
    {+1, 600}, // Subheading
    {0, 400},  // Body
    {-1, 400}, // Small
    {0, 400},  // Button
    {0, 400},  // Input
    {-1, 400}, // Caption
};

} // namespace

FontManager *FontManager::instance()
{
    static FontManager manager;
    return &manager;
}

FontManager::FontManager()
{
    rebuild();
}

QFont FontManager::font(int role) const
{
    if (unsigned(role) >= unsigned(kRoleCount))
        return QApplication::font();
    return m_fonts[size_t(role)];
}

void FontManager::setFamily(const QString &family)
{
    if (family == m_family)
        return;
    m_family = family;
    rebuild();
    emit fontsChanged();
}

void FontManager::rebuild()
{
    for (int role = 0; role < kRoleCount; ++role) {
        const FontManagerRoleStep step = kFontManagerRoleSteps[role];
        QFont font = QApplication::font();
        if (!m_family.isEmpty())
            font.setFamily(m_family);
        // Sizes never fall below 1: a 1 pt application font keeps its small
        // roles readable instead of giving an invalid size.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() + step.sizeStep));
        else if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, font.pixelSize() + step.sizeStep));
        font.setWeight(QFont::Weight(step.weight));
        m_fonts[size_t(role)] = font;
    }
}

} // namespace Vorn
