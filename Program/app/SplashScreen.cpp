#include "app/SplashScreen.h"

#include "ui/kit/ThemeManager.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace Vorn {

namespace {

QFont splashFont(const QFont &base, double pointSize, double spacing, int weight = -1)
{
    QFont font = base;
    font.setPointSizeF(pointSize);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    if (weight > 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}

// splashFitFont: the splash font for one line of text in a box of the given
// width. Wide fonts and long version numbers would run the line past its box
// and off the card, so the size and the spacing shrink together until the
// line fits; a line that fits keeps the size asked for.
QFont splashFitFont(const QFont &base, const QString &text, double width, double pointSize, double spacing,
                    int weight)
{
    QFont font = splashFont(base, pointSize, spacing, weight);
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    if (advance <= width)
        return font;
    // Glyph widths do not scale exactly with the point size: step down from
    // the proportional guess until the measured line fits.
    double scale = width / advance;
    for (int step = 0; step < 8; ++step) {
        font = splashFont(base, pointSize * scale, spacing * scale, weight);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            break;
        scale *= 0.97;
    }
    return font;
}

} // namespace

SplashScreen::SplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(480, 264);
    setWindowTitle(QStringLiteral("Vorn Mirlow"));

    m_mark = new QSvgRenderer(QStringLiteral(":/brand/Vorn-icon-master.svg"), this);
    m_wordmark = new QSvgRenderer(QStringLiteral(":/brand/Vorn-lockup-horizontal-reversed.svg"), this);
    if (!m_wordmark->isValid()) {
        delete m_wordmark;
        m_wordmark = nullptr;
    }
}

void SplashScreen::setNoAnimation(bool on)
{
    m_noAnimation = on;
}

void SplashScreen::showCentered()
{
    // Placed before it is shown: a window mapped first and moved after is
    // seen at the screen's corner for a frame before it jumps.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->availableGeometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    setWindowOpacity(1.0);
    show();
    raise();
    update();
}

void SplashScreen::setStatus(const QString &text)
{
    if (text == m_caption)
        return;
    m_caption = text;
    update();
}

void SplashScreen::setProgress(double fraction)
{
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    if (!(clamped > m_progress))
        return;
    m_progress = clamped;
    update();
}

void SplashScreen::finish(QWidget *window)
{
    if (m_finishing)
        return;
    m_finishing = true;
    if (window) {
        window->raise();
        window->activateWindow();
    }
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    fade->setDuration(240);
    fade->setEasingCurve(QEasingCurve::InQuad);
    connect(fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setWindowOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        close();
        deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplashScreen::finishLater(QWidget *window)
{
    QPointer<QWidget> held(window);
    // A timer of the card's own (not a bare single shot), so that it goes
    // with the card and can be found among its children.
    auto *fallback = new QTimer(this);
    fallback->setObjectName(QStringLiteral("splash-finish-fallback"));
    fallback->setSingleShot(true);
    fallback->setTimerType(Qt::CoarseTimer);
    connect(fallback, &QTimer::timeout, this, [this, held] { finish(held.data()); });
    fallback->start(8000);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, width(), height()), 16, 16);
    painter.setClipPath(card);
    painter.fillPath(card, p.windowBackground);
    painter.setClipping(false);
    painter.setPen(QPen(p.borderColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);

    paintMark(painter, QRectF(40, 44, 148, 148));
    paintWordmark(painter, QRectF(204, 44, 240, 148));

    if (!m_caption.isEmpty()) {
        painter.setFont(splashFont(font(), 9.5, 0.3));
        painter.setPen(p.textSecondary);
        painter.drawText(QPointF(40, 213.5), m_caption);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.surfaceAlternate);
    painter.drawRoundedRect(QRectF(40, 222.5, 400, 3), 1.5, 1.5);
    const double fill = std::clamp(m_progress, 0.02, 1.0);
    painter.setBrush(p.accent);
    painter.drawRoundedRect(QRectF(40, 222.5, 400 * fill, 3), 1.5, 1.5);
}

void SplashScreen::paintMark(QPainter &painter, const QRectF &box) const
{
    if (m_noAnimation && m_mark->isValid()) {
        m_mark->render(&painter, box);
        return;
    }
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const auto at = [&box](double fx, double fy) {
        return QPointF(box.x() + fx * box.width(), box.y() + fy * box.height());
    };
    const double u = box.width() / 100.0;
    const QPointF origin = at(0.18, 0.82);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(p.textPrimary, 3.5 * u, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(origin, 23 * u, 23 * u);

    const auto axis = [&](const QColor &colour, QPointF end, QPointF tip, QPointF a, QPointF ca, QPointF b,
                          QPointF cb, QPointF cc) {
        painter.setPen(QPen(colour, 4 * u, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        painter.drawLine(origin, end);
        QPainterPath head(tip);
        head.quadTo(ca, a);
        head.quadTo(cb, b);
        head.quadTo(cc, tip);
        head.closeSubpath();
        painter.fillPath(head, colour);
    };
    axis(p.danger, at(0.84, 0.82), at(0.93, 0.82), at(0.84, 0.866), at(0.8805, 0.83518), at(0.84, 0.774),
         at(0.8706, 0.82), at(0.8805, 0.80482));
    axis(p.success, at(0.18, 0.16), at(0.18, 0.07), at(0.226, 0.16), at(0.19518, 0.1195), at(0.134, 0.16),
         at(0.18, 0.1294), at(0.16482, 0.1195));

    painter.setPen(Qt::NoPen);
    painter.setBrush(p.accent);
    painter.drawRoundedRect(QRectF(origin.x() - 7.5 * u, origin.y() - 7.5 * u, 15 * u, 15 * u), 1.5 * u, 1.5 * u);
    painter.restore();
}

void SplashScreen::paintWordmark(QPainter &painter, const QRectF &box) const
{
    const UiTheme::Palette &p = ThemeManager::instance()->palette;
    const double x = box.x();
    const double y = box.y();
    const double w = box.width();
    const double h = box.height();
    painter.save();
    if (p.name == QLatin1String("Dark") && m_wordmark) {
        const double f = std::min(std::min(h, 46.0) / 94.0, w / 865.0);
        painter.setClipRect(QRectF(x, y + h / 2 - 47 * f, 865 * f, 94 * f));
        m_wordmark->render(&painter, QRectF(x - 245 * f, y + h / 2 - 47 * f - 52 * f, 1141 * f, 200 * f));
        painter.setClipping(false);
    } else {
        const double titleBaseline = y + h / 2 - 2;
        painter.setFont(splashFitFont(font(), QStringLiteral("VORN MIRLOW"), w, 26, 3, 600));
        painter.setPen(p.textPrimary);
        painter.drawText(QPointF(x, titleBaseline), QStringLiteral("VORN MIRLOW"));
        const QFont tagline = splashFont(font(), 10.5, 0.5);
        painter.setFont(tagline);
        painter.setPen(p.textSecondary);
        painter.drawText(QPointF(x + 1, titleBaseline + QFontMetricsF(tagline).ascent() + 10),
                         QStringLiteral("Design software for live events."));
    }
    const QString version = QStringLiteral("DEMO - V%1")
                                .arg(QCoreApplication::applicationVersion().section(QLatin1Char('+'), 0, 0));
    painter.setFont(splashFitFont(font(), version, w, 16, 1.5, 700));
    painter.setPen(p.textPrimary);
    painter.drawText(QPointF(x, y + h - 4), version);
    painter.restore();
}

} // namespace Vorn
