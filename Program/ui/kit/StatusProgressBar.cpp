#include "ui/kit/StatusProgressBar.h"

#include "ui/kit/ThemeManager.h"

#include <QEvent>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickView>
#include <QResizeEvent>
#include <QTimer>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

QColor statusProgressWithAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// The scene's easing (OutSine), so that a re-aim starts where the fill is.
double statusProgressEase(double t)
{
    return std::sin(std::clamp(t, 0.0, 1.0) * std::numbers::pi / 2);
}

} // namespace

StatusProgressBar::StatusProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("status-progress-bar"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    if (parent) {
        parent->installEventFilter(this);
        fitToParent();
    }
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &StatusProgressBar::applyTheme);
    // Warm-up: the scene's first frame is expensive; make it before any run
    // needs it, invisibly.
    QTimer::singleShot(0, this, [this] {
        ensureView();
        if (QQuickItem *root = m_view->rootObject())
            root->setProperty("opacity", 0.0);
        fitToParent();
        show();
        QTimer::singleShot(50, this, [this] {
            if (m_view->isExposed())
                m_view->grabWindow();
            if (!m_active)
                hide();
        });
    });
}

StatusProgressBar::~StatusProgressBar() = default;

void StatusProgressBar::ensureView()
{
    if (m_view)
        return;
    m_view = new QQuickView;
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setColor(ThemeManager::instance()->palette.surfaceBackground);
    m_view->setSource(QUrl(QStringLiteral("qrc:/vorn_statusbar/StatusProgressBar.qml")));
    m_container = QWidget::createWindowContainer(m_view, this);
    m_container->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_container->setGeometry(rect());
    applyTheme();
}

void StatusProgressBar::fitToParent()
{
    if (QWidget *parent = parentWidget())
        setGeometry(0, 0, parent->width(), parent->height());
    if (m_container)
        m_container->setGeometry(0, 0, width(), height());
}

void StatusProgressBar::begin(const QString &caption, double expectedMs)
{
    ensureView();
    m_active = true;
    ++m_runs;
    m_reported = 0.0;
    m_caption = caption;
    m_expectedMs = std::max(expectedMs, 1.0);
    m_elapsed.start();
    m_clockAtBegin = m_clock ? m_clock() : 0;
    fitToParent();
    pushCaption();
    glide(0.0, k_reAimTo, m_expectedMs);
    raise();
    show();
    if (!m_view->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The first frame is on screen before the caller blocks the GUI thread.
    if (m_view->isExposed())
        m_view->grabWindow();
}

void StatusProgressBar::setProgress(const QString &caption, double fraction)
{
    if (!m_active)
        return;
    m_reported = std::max(m_reported, std::clamp(fraction, 0.0, 1.0));
    if (caption == m_caption)
        return;
    m_caption = caption;
    pushCaption();
    // Never backwards: a fill already past the usual target keeps its place
    // and creeps on from there.
    const double from = predictedProgress();
    glide(from, std::max(from, k_reAimTo), std::max((1.0 - m_reported) * m_expectedMs, 1.0));
}

void StatusProgressBar::finish()
{
    if (!m_active)
        return;
    const double from = predictedProgress();
    m_active = false;
    m_reported = 1.0;
    finishNow(from);
    const quint64 run = m_runs;
    QTimer::singleShot(800, this, [this, run] {
        if (!m_active && run == m_runs)
            hide();
    });
}

void StatusProgressBar::setClock(std::function<qint64()> clock)
{
    // A run under way keeps its place in time.
    const qint64 sinceBegin = runMs();
    m_clock = std::move(clock);
    m_clockAtBegin = m_clock ? m_clock() - sinceBegin : 0;
}

qint64 StatusProgressBar::runMs() const
{
    if (!m_elapsed.isValid())
        return 0;
    return m_clock ? m_clock() - m_clockAtBegin : m_elapsed.elapsed();
}

double StatusProgressBar::predictedProgress() const
{
    const double t = double(runMs()) - double(m_glideStartMs);
    const double d = t / m_glideMs;
    double value = m_glideFrom;
    if (d >= 0)
        value = m_glideFrom + (m_glideTo - m_glideFrom) * statusProgressEase(std::min(d, 1.0));
    if (d >= 1 && m_glideTo < k_creepTo) {
        // The scene creeps on from the glide's end over creepMs, same easing.
        value = m_glideTo + (k_creepTo - m_glideTo) * statusProgressEase((t - m_glideMs) / k_creepMs);
    }
    return std::clamp(std::max(value, m_reported), 0.0, k_creepTo);
}

void StatusProgressBar::glide(double from, double to, double durationMs)
{
    m_glideFrom = from;
    m_glideTo = to;
    m_glideMs = std::max(durationMs, 1.0);
    m_glideStartMs = runMs();
    if (!m_view || !m_view->rootObject())
        return;
    QMetaObject::invokeMethod(m_view->rootObject(), "glide", Q_ARG(QVariant, QVariant(from)),
                              Q_ARG(QVariant, QVariant(to)), Q_ARG(QVariant, QVariant(m_glideMs)));
}

void StatusProgressBar::finishNow(double from)
{
    if (!m_view || !m_view->rootObject())
        return;
    QMetaObject::invokeMethod(m_view->rootObject(), "finishNow", Q_ARG(QVariant, QVariant(from)));
}

void StatusProgressBar::applyTheme()
{
    if (!m_view || !m_view->rootObject())
        return;
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    QQuickItem *root = m_view->rootObject();
    root->setProperty("baseColor", QVariant(p.surfaceBackground));
    root->setProperty("trackColor", QVariant(statusProgressWithAlpha(p.success, 0.14)));
    root->setProperty("fillColor", QVariant(statusProgressWithAlpha(p.success, 0.55)));
    root->setProperty("edgeColor", QVariant(statusProgressWithAlpha(p.success, 0.95)));
    root->setProperty("textColor", QVariant(p.textPrimary));
    m_view->setColor(p.surfaceBackground);
}

void StatusProgressBar::pushCaption()
{
    if (m_view && m_view->rootObject())
        m_view->rootObject()->setProperty("caption", m_caption);
}

bool StatusProgressBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitToParent();
    return QWidget::eventFilter(watched, event);
}

void StatusProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_container)
        m_container->setGeometry(0, 0, width(), height());
}

} // namespace Vorn
