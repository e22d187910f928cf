#include "ui/kit/StatusOverlay.h"

#include "ui/kit/ThemeManager.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorn {

// EntrancePopup: a magnified snapshot of the glyph that shrinks onto it.
class StatusOverlay::EntrancePopup : public QWidget
{
public:
    explicit EntrancePopup(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        hide();
    }

    QPixmap snapshot;
    QSize iconSize{-1, -1};
    double scale = 1.0;
    double opacity = 1.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (snapshot.isNull() || iconSize.width() <= 0 || iconSize.height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
        const double w = iconSize.width() * scale;
        const double h = iconSize.height() * scale;
        painter.drawPixmap(QRectF((width() - w) / 2, height() - h, w, h), snapshot, QRectF(snapshot.rect()));
    }
};

namespace {

StatusOverlay::DetailOpener &statusOverlayDetailOpener()
{
    static StatusOverlay::DetailOpener opener;
    return opener;
}

} // namespace

void StatusOverlay::setDetailOpener(DetailOpener opener)
{
    statusOverlayDetailOpener() = std::move(opener);
}

QString StatusOverlay::glyph(int kind)
{
    switch (kind) {
    case Info: return QStringLiteral("\u24D8");
    case Warning: return QStringLiteral("\u26A0");
    case Error: return QStringLiteral("\u2715");
    default: return QStringLiteral("\u25CF");
    }
}

QColor StatusOverlay::kindColour(int kind)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    switch (kind) {
    case Info: return p.info;
    case Warning: return p.warning;
    case Error: return p.danger;
    default: return p.success;
    }
}

StatusOverlay::StatusOverlay(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(6);

    m_iconLabel = new QLabel(this);
    layout->addWidget(m_iconLabel, 0, Qt::AlignVCenter);
    m_iconEffect = new QGraphicsOpacityEffect(m_iconLabel);
    m_iconEffect->setOpacity(1.0);
    m_iconLabel->setGraphicsEffect(m_iconEffect);
    m_pulse = new QPropertyAnimation(m_iconEffect, "opacity", this);
    m_pulse->setDuration(750);
    m_pulse->setLoopCount(-1);
    m_pulse->setEasingCurve(QEasingCurve::InOutSine);
    m_pulse->setKeyValueAt(0.0, 1.0);
    m_pulse->setKeyValueAt(0.5, 0.35);
    m_pulse->setKeyValueAt(1.0, 1.0);

    m_textLabel = new QLabel(this);
    layout->addWidget(m_textLabel, 0, Qt::AlignVCenter);

    m_entrance = new QVariantAnimation(this);
    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(3000);
    m_entrance->setEasingCurve(QEasingCurve::OutQuint);
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!m_popup)
            return;
        const double v = value.toDouble();
        m_popup->scale = (1 - v) * 6.5 + 1;
        m_popup->opacity = 1 - 0.5 * (0.5 - 0.5 * std::cos(4 * std::numbers::pi * v));
        m_popup->update();
    });
    connect(m_entrance, &QVariantAnimation::finished, this, [this] {
        if (m_popup)
            m_popup->hide();
    });

    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &StatusOverlay::refresh);
    refresh();
}

StatusOverlay::Token StatusOverlay::postMessage(int kind, const QString &text, int timeoutMs, int priority,
                                                const QString &detailKey)
{
    const Token token = m_nextToken++;
    Message message;
    message.kind = kind;
    message.text = text;
    message.priority = priority >= 0 ? priority : (kind >= Info && kind <= Error ? kind : 0);
    message.sequence = m_nextSequence++;
    message.detailKey = detailKey;
    m_messages.insert(token, message);
    refresh();
    if (timeoutMs > 0)
        QTimer::singleShot(timeoutMs, this, [this, token] { clear(token); });
    return token;
}

StatusOverlay::Token StatusOverlay::postInfo(const QString &text, int timeoutMs, int priority,
                                             const QString &detailKey)
{
    return postMessage(Info, text, timeoutMs, priority, detailKey);
}

StatusOverlay::Token StatusOverlay::postWarning(const QString &text, int timeoutMs, int priority,
                                                const QString &detailKey)
{
    return postMessage(Warning, text, timeoutMs, priority, detailKey);
}

StatusOverlay::Token StatusOverlay::postError(const QString &text, int timeoutMs, int priority,
                                              const QString &detailKey)
{
    return postMessage(Error, text, timeoutMs, priority, detailKey);
}

void StatusOverlay::clear(Token token)
{
    if (m_messages.remove(token) == 0)
        return;
    refresh();
}

void StatusOverlay::showReady()
{
    m_messages.clear();
    refresh();
}

bool StatusOverlay::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

QWidget *StatusOverlay::entrancePopup() const
{
    return m_popup;
}

void StatusOverlay::refresh()
{
    const Message *shown = nullptr;
    for (auto it = m_messages.cbegin(); it != m_messages.cend(); ++it) {
        const Message &m = it.value();
        if (!shown || m.priority > shown->priority || (m.priority == shown->priority && m.sequence > shown->sequence))
            shown = &m;
    }
    const int kind = shown ? shown->kind : Ready;
    const QString text = shown ? shown->text : QString();
    const QString detailKey = shown ? shown->detailKey : QString();

    setCursor(text.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setToolTip(text.isEmpty() ? QString() : tr("Click for details"));

    const QColor colour = kindColour(kind);
    m_iconLabel->setText(glyph(kind));
    m_iconLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ThemeManager::cssRgba(colour)));
    m_textLabel->setText(text);
    m_textLabel->setVisible(!text.isEmpty());
    const double luminance = 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
    const QColor pillText = luminance > 140 ? colour.darker(600) : ThemeManager::instance()->palette.textOnAccent;
    m_textLabel->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2; border-radius: 9px; padding: 1px 9px; font-weight: 600;")
            .arg(ThemeManager::cssRgba(colour), ThemeManager::cssRgba(pillText)));

    if (kind == Warning || kind == Error) {
        if (m_pulse->state() != QAbstractAnimation::Running)
            m_pulse->start();
        if (kind != m_shownKind || text != m_shownText) {
            const qint64 generation = ++m_entranceGeneration;
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == m_entranceGeneration && (m_shownKind == Warning || m_shownKind == Error))
                    playEntrance();
            });
        }
    } else {
        if (m_pulse->state() == QAbstractAnimation::Running)
            m_pulse->stop();
        m_iconEffect->setOpacity(1.0);
        if (m_popup) {
            ++m_entranceGeneration;
            m_entrance->stop();
            m_popup->hide();
        }
    }
    m_shownKind = kind;
    m_shownText = text;
    m_shownDetailKey = detailKey;
}

void StatusOverlay::playEntrance()
{
    QWidget *top = window();
    if (!top || !top->isVisible())
        return;
    ensurePolished();
    m_iconEffect->setOpacity(1.0);
    const QPixmap snapshot = m_iconLabel->grab(m_iconLabel->rect());
    const int w = m_iconLabel->width();
    const int h = m_iconLabel->height();
    if (snapshot.isNull() || w <= 0 || h <= 0)
        return;
    if (!m_popup)
        m_popup = new EntrancePopup(top);
    else if (m_popup->parentWidget() != top)
        m_popup->setParent(top);
    m_popup->snapshot = snapshot;
    m_popup->iconSize = QSize(w, h);
    const QPoint corner = m_iconLabel->mapTo(top, QPoint(0, 0));
    const int popupW = int(7.5 * w);
    const int popupH = int(7.5 * h);
    m_popup->setGeometry(corner.x() + w / 2 - popupW / 2, corner.y() + h - popupH, popupW, popupH);
    m_popup->scale = 7.5;
    m_popup->opacity = 1.0;
    m_popup->raise();
    m_popup->show();
    m_entrance->stop();
    m_entrance->start();
}

void StatusOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_shownText.isEmpty()) {
        if (const DetailOpener &opener = statusOverlayDetailOpener())
            opener(window(), m_shownKind, m_shownText, m_shownDetailKey);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace Vorn
