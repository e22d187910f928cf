#include "ui/kit/ThemeManager.h"

#include "ui/kit/FontManager.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

const QString &themeManagerSettingsKey()
{
    static const QString key = QStringLiteral("theme/name");
    return key;
}

// Exactly "Dark" or "Light"; null for anything else.
const UiTheme::Palette *themeManagerPaletteNamed(std::string_view name)
{
    if (name == "Dark")
        return &UiTheme::Dark;
    if (name == "Light")
        return &UiTheme::Light;
    return nullptr;
}

// A 2 % blend towards pure blue that keeps the brightest channel's brightness.
QColor themeManagerTint(const QColor &colour)
{
    const double r = colour.red();
    const double g = colour.green();
    const double b = colour.blue();
    double tr = 0.98 * r;
    double tg = 0.98 * g;
    double tb = 0.98 * b + 5.1;
    const double tintedMax = std::max({tr, tg, tb});
    const double inputMax = std::max({r, g, b});
    if (tintedMax > 0) {
        const double scale = inputMax / tintedMax;
        tr *= scale;
        tg *= scale;
        tb *= scale;
    }
    const auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    return QColor(channel(tr), channel(tg), channel(tb), colour.alpha());
}

} // namespace

ThemeManager *ThemeManager::instance()
{
    static ThemeManager manager;
    return &manager;
}

ThemeManager::ThemeManager()
{
    const QString stored = QSettings().value(themeManagerSettingsKey()).toString();
    const QByteArray storedLatin1 = stored.toLatin1();
    const UiTheme::Palette *chosen = themeManagerPaletteNamed(
        std::string_view(storedLatin1.constData(), size_t(storedLatin1.size())));
    m_active = chosen ? chosen : &UiTheme::Light;
    recomputeColours();
    installApplicationPalette();
    installStyleSheet();

    connect(FontManager::instance(), &FontManager::fontsChanged, this, [this] {
        installStyleSheet();
        emit themeChanged();
    });
}

void ThemeManager::setTheme(std::string_view name)
{
    const UiTheme::Palette *chosen = themeManagerPaletteNamed(name);
    if (!chosen || chosen == m_active)
        return;
    m_active = chosen;
    QSettings().setValue(themeManagerSettingsKey(), QString(chosen->name));
    recomputeColours();
    installApplicationPalette();
    installStyleSheet();
    emit themeChanged();
}

void ThemeManager::setModeTint(bool on)
{
    if (on == m_modeTint)
        return;
    m_modeTint = on;
    recomputeColours();
    emit themeChanged();
}

QString ThemeManager::cssRgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

QString ThemeManager::px(int n)
{
    return QString::number(n) + QStringLiteral("px");
}

void ThemeManager::recomputeColours()
{
    palette = *m_active;
    if (!m_modeTint)
        return;
    for (QColor UiTheme::Palette::*role : UiTheme::Palette::kRoles)
        palette.*role = themeManagerTint(palette.*role);
}

void ThemeManager::installApplicationPalette() const
{
    QPalette qp;
    const auto set = [&qp](QPalette::ColorRole role, const QColor &colour) {
        qp.setBrush(QPalette::All, role, QBrush(colour));
    };
    set(QPalette::Window, palette.windowBackground);
    set(QPalette::WindowText, palette.textPrimary);
    set(QPalette::Base, palette.baseBackground);
    set(QPalette::AlternateBase, palette.surfaceBackground);
    set(QPalette::Text, palette.textPrimary);
    set(QPalette::Button, palette.surfaceBackground);
    set(QPalette::ButtonText, palette.textPrimary);
    set(QPalette::Highlight, palette.accent);
    // Qt's own link blue is unreadable on the Dark window colour.
    set(QPalette::Link, palette.accent);
    set(QPalette::LinkVisited, palette.accent);
    set(QPalette::HighlightedText, palette.textOnAccent);
    set(QPalette::ToolTipBase, palette.surfaceBackground);
    set(QPalette::ToolTipText, palette.textPrimary);
    set(QPalette::PlaceholderText, palette.textDisabled);
    set(QPalette::Mid, palette.borderColor);
    set(QPalette::Dark, palette.borderColor);
    qp.setBrush(QPalette::Disabled, QPalette::Text, QBrush(palette.textDisabled));
    qp.setBrush(QPalette::Disabled, QPalette::ButtonText, QBrush(palette.textDisabled));
    qp.setBrush(QPalette::Disabled, QPalette::WindowText, QBrush(palette.textDisabled));
    QApplication::setPalette(qp);
}

void ThemeManager::installStyleSheet() const
{
    qApp->setStyleSheet(applicationStyleSheet());
}

} // namespace Vorn
