#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <array>

namespace Vorn {

// FontManager: the eight application fonts, one per role, derived from the
// application font with fixed size steps, so that headings and small labels
// keep their proportions whatever font the platform or the user chooses. The
// application style sheet writes them into its rules; the theme manager
// rebuilds that sheet on fontsChanged(). GUI thread only.
class FontManager : public QObject
{
    Q_OBJECT

public:
    enum Role { Title = 0, Heading, Subheading, Body, Small, Button, Input, Caption };
    static constexpr int kRoleCount = 8;

    // The process-wide instance, built (with its fonts) on the first call.
    static FontManager *instance();

    // A copy of the role's font; a role outside 0-7 gives the application font.
    QFont font(int role) const;
    // Replaces the family override (empty removes it), rebuilds the fonts and
    // emits fontsChanged(); nothing happens when the family is the current one.
    void setFamily(const QString &family);
    QString family() const { return m_family; }

signals:
    void fontsChanged();

private:
    FontManager();
    void rebuild();

    QString m_family;
    std::array<QFont, kRoleCount> m_fonts;
};

} // namespace Vorn
