#pragma once

#include <QWidget>

class QSvgRenderer;

namespace Vorn {

// SplashScreen: the small borderless card shown between the disclaimer and
// the moment the main window is ready: mark, wordmark, version, a status
// caption and a progress bar that only moves forward. Never takes focus or
// input, stays on top, and fades out (then deletes itself) on the first
// finish(). Draws everything itself in the colours of the active theme.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // On: the mark is the SVG artwork instead of the painted one.
    void setNoAnimation(bool on);
    // Shows the card centred on the primary screen's available area, placed
    // before it is mapped so that its first frame is already centred, and
    // raises it. The one call that shows the splash.
    void showCentered();
    void setStatus(const QString &text);
    // Clamped to 0..1; ignored unless it moves the bar forward.
    void setProgress(double fraction);
    // Only the first call counts: raises and activates the window (when given)
    // and fades the card out over 240 ms.
    void finish(QWidget *window);
    // finish(window) 8 s from now, unless the card is gone by then (the
    // single-shot QTimer child "splash-finish-fallback").
    void finishLater(QWidget *window);

    QString status() const { return m_caption; }
    double progress() const { return m_progress; }
    bool isFinishing() const { return m_finishing; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintMark(QPainter &painter, const QRectF &box) const;
    void paintWordmark(QPainter &painter, const QRectF &box) const;

    QSvgRenderer *m_mark = nullptr;
    QSvgRenderer *m_wordmark = nullptr;
    QString m_caption;
    double m_progress = 0.0;
    bool m_noAnimation = false;
    bool m_finishing = false;
};

} // namespace Vorn
