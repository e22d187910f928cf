#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace Vorn {

class Tool;

// ToolBoolOptionWidget: a tool's boolean options as toggle buttons in the
// options bar. A toggle sets the option on the tool and remembers it; the tool's
// own changes are shown without being remembered. The buttons take their
// colours from the theme, again on every theme change.
class ToolBoolOptionWidget : public QWidget
{
    Q_OBJECT

public:
    ToolBoolOptionWidget(Tool *tool, QWidget *parent);

    struct Entry
    {
        QString key;
        QPushButton *button = nullptr;
    };
    const QList<Entry> &entries() const { return m_entries; }

private:
    bool loadValue(const QString &key, bool fallback) const;
    void saveValue(const QString &key, bool value) const;
    void restoreValues();
    void applyTheme();

    Tool *m_tool;
    QList<Entry> m_entries;
};

} // namespace Vorn
