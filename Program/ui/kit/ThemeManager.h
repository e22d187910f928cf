#pragma once

#include "ui/kit/UiTheme.h"

#include <QObject>
#include <QString>

#include <string_view>

class QColor;

namespace Vorn {

// ThemeManager: the application's single source of colour. It holds the Dark
// or the Light palette as a working copy (`palette`) that every widget, painter
// and style sheet reads by role, installs the matching QPalette and the
// application style sheet on the QApplication, remembers the choice under
// "theme/name" in the default settings, and tints every colour slightly blue
// while the main window is in Paperwork mode. Everything that caches colours
// re-reads them on themeChanged(). GUI thread only; the working copy has no lock.
class ThemeManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance, built on the first call (which needs the
    // QApplication) and kept until the program exits.
    static ThemeManager *instance();

    // Switches to "Dark" or "Light" (exact, case-sensitive); any other text is
    // ignored, and so is the name of the active theme. Every real switch stores
    // the name under "theme/name".
    void setTheme(std::string_view name);
    // The Paperwork tint. Only the working copy changes: the installed QPalette
    // and style sheet keep their colours until the next theme or font change.
    void setModeTint(bool on);
    bool modeTint() const { return m_modeTint; }

    // "rgba(r,g,b,a)", four integers 0-255: the one way style sheets write colours.
    static QString cssRgba(const QColor &colour);
    // The application style sheet of the current working copy and role fonts;
    // no side effects.
    QString applicationStyleSheet() const;
    // "<n>px".
    static QString px(int n);
    // The CSS declarations of a font role, without spaces ("font-size:11.0pt;font-weight:600;").
    static QString fontCss(int role);

    // The working copy: the active palette, tinted while the mode tint is on.
    UiTheme::Palette palette;

signals:
    void themeChanged();

private:
    ThemeManager();
    void recomputeColours();
    void installApplicationPalette() const;
    void installStyleSheet() const;
    QString indicatorRules() const;

    const UiTheme::Palette *m_active = nullptr;
    bool m_modeTint = false;
};

} // namespace Vorn
