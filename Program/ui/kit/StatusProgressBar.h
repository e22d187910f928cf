#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <functional>

class QQuickView;

namespace Vorn {

// StatusProgressBar: the loading bar that covers the main window's status bar
// while long synchronous work (above all opening a document) runs on the GUI
// thread. Its picture is a Qt Quick scene in a native window over the status
// bar whose motion runs on the render thread, so it keeps moving while the GUI
// thread is blocked; the widget never repaints during a run. Progress is time
// predicted: one long glide towards 0.92 over the expected duration, re-aimed
// only when the phase caption changes, then a slow creep towards 0.985, and a
// quick fill and fade on finish. The fill never moves backwards.
class StatusProgressBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr double k_creepTo = 0.985;
    static constexpr int k_creepMs = 20000;
    static constexpr double k_reAimTo = 0.92;

    explicit StatusProgressBar(QWidget *parent = nullptr);
    ~StatusProgressBar() override;

    void begin(const QString &caption, double expectedMs);
    // Ignored unless a run is active; only a new caption re-aims the glide.
    void setProgress(const QString &caption, double fraction);
    void finish();
    // Where the fill is expected to be now (the scene's own motion).
    double predictedProgress() const;
    // setClock: the milliseconds the prediction reads its time from (any
    // origin; a run counts from its begin). Empty, the default: a steady
    // clock. A test steps a clock of its own instead of waiting.
    void setClock(std::function<qint64()> clock);

    void glide(double from, double to, double durationMs);
    void finishNow(double from);
    void applyTheme();

    bool isActive() const { return m_active; }
    double reported() const { return m_reported; }
    QString caption() const { return m_caption; }
    double glideStart() const { return m_glideFrom; }
    double glideTarget() const { return m_glideTo; }
    double glideDurationMs() const { return m_glideMs; }
    QQuickView *view() const { return m_view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensureView();
    void fitToParent();
    void pushCaption();

    QQuickView *m_view = nullptr;
    QWidget *m_container = nullptr;
    // Milliseconds since the run began.
    qint64 runMs() const;

    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    qint64 m_clockAtBegin = 0;
    double m_expectedMs = 1.0;
    QString m_caption;
    double m_reported = 0.0;
    bool m_active = false;
    quint64 m_runs = 0;
    double m_glideFrom = 0.0;
    double m_glideTo = 0.0;
    double m_glideMs = 1.0;
    qint64 m_glideStartMs = 0;
};

} // namespace Vorn
