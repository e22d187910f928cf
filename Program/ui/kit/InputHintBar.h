#pragma once

#include "ui/kit/InputHint.h"

#include <QWidget>

class QPainter;

namespace Vorn {

// InputHintBar: draws a list of input hints in one row as key caps, mouse
// glyphs and labels, after an optional leading text (the active tool's name).
// It keeps no reference to the hub; whoever owns it feeds it with setHints.
class InputHintBar : public QWidget
{
    Q_OBJECT

public:
    explicit InputHintBar(QWidget *parent = nullptr);

    void setHints(const InputHints &hints);
    void setLeadingText(const QString &text);
    InputHints hints() const { return m_hints; }
    QString leadingText() const { return m_leadingText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Draws when a painter is given, else only measures; the total width.
    int layoutPass(QPainter *painter) const;

    QString m_leadingText;
    InputHints m_hints;
};

} // namespace Vorn
