#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>

class QLabel;
class QWidget;

namespace Vorn {

// ToolDemoController: the process-wide controller of the help cards shown
// beside tools and panels. A card shows the tool's icon, name and description
// (and its insertion modes' icons) next to the anchor rectangle.
class ToolDemoController : public QObject
{
    Q_OBJECT

public:
    static ToolDemoController *instance();

    // Shows the card for that content beside the anchor (global coordinates)
    // at once. Keys beginning "panel-help:" are panel help cards.
    void showCardAt(QWidget *window, const QRect &anchor, const QString &key, const QString &title,
                    const QString &iconPath, const QString &description, const QStringList &iconPaths);
    void hideCard();

    QWidget *card() const { return m_card; }
    QString cardKey() const { return m_key; }

private:
    ToolDemoController() = default;

    QPointer<QWidget> m_card;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_modes = nullptr;
    QString m_key;
};

} // namespace Vorn
