#pragma once

#include <QList>
#include <QWidget>

class QLineEdit;

namespace Vorn {

class Tool;

// ToolNumericOptionWidget: the labelled fields of a tool's numeric options in
// the options bar. Lengths show and take the display unit; a field commits on
// editing finished into the tool and the remembered settings; text that does
// not parse is replaced by the current value. It holds no value of its own:
// every refresh reads the tool. Building it pushes the remembered values (or
// the defaults) into the tool.
class ToolNumericOptionWidget : public QWidget
{
    Q_OBJECT

public:
    ToolNumericOptionWidget(Tool *tool, QWidget *parent);

    struct Entry
    {
        QString key;
        bool isLength = false;
        QLineEdit *field = nullptr;
    };
    const QList<Entry> &entries() const { return m_entries; }

private:
    void refreshField(const Entry &entry);
    void commitField(const Entry &entry);
    double loadValue(const QString &key, double fallback) const;
    void saveValue(const QString &key, double value) const;
    void restoreValues();

    Tool *m_tool;
    QList<Entry> m_entries;
};

} // namespace Vorn
