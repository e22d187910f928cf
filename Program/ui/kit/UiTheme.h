#pragma once

#include <QColor>
#include <QLatin1String>

namespace Vorn::UiTheme {

// Palette: one theme, its name ("Dark" or "Light") and its 27 colour roles in
// fixed order. Several roles share values in both themes; they stay separate
// roles so that either can change without touching the other's users.
struct Palette
{
    QLatin1String name;
    QColor windowBackground;
    QColor panelBackground;
    QColor borderColor;
    QColor panelText;
    QColor panelTextMuted;
    QColor iconColor;
    QColor hoverTint;
    QColor panelAccent;
    QColor selectionTint;
    QColor baseBackground;
    QColor surfaceBackground;
    QColor shadowColor;
    QColor surfaceAlternate;
    QColor focusBorder;
    QColor textPrimary;
    QColor textSecondary;
    QColor textDisabled;
    QColor textOnAccent;
    QColor hoverOverlay;
    QColor pressedOverlay;
    QColor selectionBackground;
    QColor accent;
    QColor accentHover;
    QColor success;
    QColor warning;
    QColor danger;
    QColor info;

    static constexpr int kRoleCount = 27;
    // The roles in their fixed order, for code that treats all of them alike.
    static constexpr QColor Palette::*kRoles[kRoleCount] = {
        &Palette::windowBackground, &Palette::panelBackground, &Palette::borderColor,
        &Palette::panelText, &Palette::panelTextMuted, &Palette::iconColor,
        &Palette::hoverTint, &Palette::panelAccent, &Palette::selectionTint,
        &Palette::baseBackground, &Palette::surfaceBackground, &Palette::shadowColor,
        &Palette::surfaceAlternate, &Palette::focusBorder, &Palette::textPrimary,
        &Palette::textSecondary, &Palette::textDisabled, &Palette::textOnAccent,
        &Palette::hoverOverlay, &Palette::pressedOverlay, &Palette::selectionBackground,
        &Palette::accent, &Palette::accentHover, &Palette::success,
        &Palette::warning, &Palette::danger, &Palette::info};
};

// The two constant themes; never modified.
extern const Palette Dark;
extern const Palette Light;

} // namespace Vorn::UiTheme
