#include "ui/panels/ContextStrokeFillBar.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/TextObject.h"
#include "scene/data/Viewport.h"
#include "ui/kit/ThemeManager.h"
#include "ui/kit/ConnectionList.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace Vorn {

namespace {

// The first 2D object at or below the object, in group children order.
SceneObject2D *contextBarFirst2D(QObject *object, int depth = 0)
{
    if (auto *shape = qobject_cast<SceneObject2D *>(object))
        return shape;
    auto *group = qobject_cast<SceneGroup *>(object);
    if (!group || depth > 64)
        return nullptr;
    for (DocumentObject *child : group->childrenLinks().targets()) {
        if (SceneObject2D *found = contextBarFirst2D(child, depth + 1))
            return found;
    }
    return nullptr;
}

QVariant contextBarValue(QObject *object, const char *name)
{
    auto *shape = qobject_cast<SceneObject2D *>(object);
    Attribute *attribute = shape ? shape->attribute(QString::fromLatin1(name)) : nullptr;
    return attribute ? attribute->value() : QVariant();
}

// Whether any object differs from the first in one of the attributes (a NaN
// counts as different).
bool contextBarMixed(const QList<QObject *> &objects, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QVariant first = contextBarValue(objects.first(), name);
        for (QObject *object : objects) {
            const QVariant value = contextBarValue(object, name);
            if (value != first || (value.typeId() == QMetaType::Double && qIsNaN(value.toDouble())))
                return true;
        }
    }
    return false;
}

QColor contextBarColour(QObject *object, const char *name)
{
    const QVariant value = contextBarValue(object, name);
    return value.isValid() ? QColor::fromRgba(QRgb(value.toUInt())) : QColor(Qt::transparent);
}

// The swatch picture of one button: the value of the first object, or a
// neutral face with a dash when the selection's values differ.
QIcon contextBarSwatch(int side, int kind, const QColor &colour, double width, bool mixed)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = ThemeManager::instance()->palette.panelText;
    const QRectF box(3.5, 3.5, side - 7.0, side - 7.0);
    if (mixed) {
        painter.setPen(QPen(text, 1.0));
        painter.drawRoundedRect(box, 3, 3);
        painter.drawLine(QPointF(side * 0.35, side / 2.0), QPointF(side * 0.65, side / 2.0));
        return QIcon(picture);
    }
    if (kind == 0) { // text: a letter in the text colour
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(side * 3 / 5);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("A"));
    } else if (kind == 1) { // stroke: a ring of the stroke colour, on a backing it stands out from
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.lightness() > 128 ? QColor(0x33, 0x33, 0x33) : QColor(0xEE, 0xEE, 0xEE));
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colour, std::clamp(width, 1.5, side / 5.0)));
        painter.drawRoundedRect(box, 3, 3);
    } else { // fill: a filled square
        painter.setPen(QPen(text, 1.0));
        painter.setBrush(colour);
        painter.drawRoundedRect(box, 3, 3);
    }
    return QIcon(picture);
}

} // namespace

ContextStrokeFillBar::ContextStrokeFillBar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int s = style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int side = (8 * s + 32) / 5;
    const auto makeButton = [&](const QString &tip) {
        auto *button = new QPushButton(this);
        button->setFlat(true);
        button->setFixedSize(side, side);
        button->setIconSize(QSize(side - 4, side - 4));
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    };
    textButton = makeButton(tr("Edit text\u2026"));
    strokeButton = makeButton(tr("Edit edge\u2026"));
    fillButton = makeButton(tr("Edit fill\u2026"));
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &ContextStrokeFillBar::onThemeChanged);
    refresh();
    hide();
}

ContextStrokeFillBar::~ContextStrokeFillBar()
{
    dropConnections();
}

void ContextStrokeFillBar::setDocument(DocumentAssetStore *store)
{
    assetStore = store;
}

void ContextStrokeFillBar::trackDocument(Document *document)
{
    trackedDocument = document;
}

void ContextStrokeFillBar::dropConnections()
{
    disconnectAll(connections);
}

void ContextStrokeFillBar::setSelection(const QList<QObject *> &selection)
{
    includesGroup = false;
    QList<QObject *> resolved;
    for (QObject *object : selection) {
        if (auto *shape = qobject_cast<SceneObject2D *>(object)) {
            resolved.append(shape);
        } else if (SceneObject2D *inner = contextBarFirst2D(object)) {
            resolved.append(inner);
            includesGroup = true;
        }
    }
    if (resolved == objects && !resolved.isEmpty()) {
        refresh();
        return;
    }
    dropConnections();
    objects = resolved;
    liveObjects = QSet<QObject *>(objects.cbegin(), objects.cend());
    purgePending = false;
    userMoved = false;
    if (objects.isEmpty()) {
        hide();
        return;
    }
    refresh();
    for (QObject *object : std::as_const(objects)) {
        connections.append(connect(static_cast<DocumentObject *>(object), &DocumentObject::objectChanged, this,
                                   &ContextStrokeFillBar::onSelectedObjectChanged));
    }
    if (trackedDocument) {
        connections.append(connect(trackedDocument.data(), &Document::aboutToRemoveObject, this,
                                   &ContextStrokeFillBar::onObjectAboutToBeRemoved));
    }
}

bool ContextStrokeFillBar::offersText() const
{
    return !textButton->isHidden();
}

bool ContextStrokeFillBar::offersFill() const
{
    return !fillButton->isHidden();
}

void ContextStrokeFillBar::setAlwaysOfferFill(bool on)
{
    if (alwaysOfferFill == on)
        return;
    alwaysOfferFill = on;
    if (!liveObjects.isEmpty())
        refresh();
}

void ContextStrokeFillBar::refresh()
{
    if (purgePending)
        purge();
    if (objects.isEmpty())
        return;
    QObject *first = objects.first();
    const auto all = [this](const std::function<bool(QObject *)> &test) {
        return std::all_of(objects.cbegin(), objects.cend(), test);
    };
    const bool allText = all([](QObject *o) { return qobject_cast<TextObject *>(o) != nullptr; });
    const bool allViewports = all([](QObject *o) { return qobject_cast<Viewport *>(o) != nullptr; });
    const bool fill = !allViewports
        && (alwaysOfferFill || includesGroup || qobject_cast<TextObject *>(first)
            || contextBarValue(first, "IsClosed").toBool());
    const int side = strokeButton->iconSize().width();
    textIsMixed = allText && contextBarMixed(objects, {"TextColor"});
    textButton->setVisible(allText);
    if (allText)
        textButton->setIcon(contextBarSwatch(side, 0, contextBarColour(first, "TextColor"), 0, textIsMixed));
    strokeIsMixed = contextBarMixed(objects, {"StrokeColor", "StrokeWidth", "StrokeStyle"});
    strokeButton->setIcon(contextBarSwatch(side, 1, contextBarColour(first, "StrokeColor"),
                                           contextBarValue(first, "StrokeWidth").toDouble(), strokeIsMixed));
    fillIsMixed = fill && contextBarMixed(objects, {"FillType", "FillColor", "FillOpacity", "FillGradient", "FillTextureId"});
    fillButton->setVisible(fill);
    if (fill)
        fillButton->setIcon(contextBarSwatch(side, 2, contextBarColour(first, "FillColor"), 0, fillIsMixed));
}

void ContextStrokeFillBar::onThemeChanged()
{
    refresh();
    update();
}

void ContextStrokeFillBar::onSelectedObjectChanged()
{
    if (refreshPending)
        return;
    refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        refreshPending = false;
        if (!liveObjects.isEmpty())
            refresh();
    });
}

void ContextStrokeFillBar::onObjectAboutToBeRemoved(DocumentObject *object)
{
    if (liveObjects.isEmpty() || !liveObjects.remove(object))
        return;
    purgePending = true;
    if (liveObjects.isEmpty())
        hide();
}

void ContextStrokeFillBar::purge()
{
    objects.removeIf([this](QObject *object) { return !liveObjects.contains(object); });
    purgePending = false;
}

void ContextStrokeFillBar::placeBeside(const QRect &rect)
{
    adjustSize();
    const int w = width();
    const int h = height();
    const QPoint centre((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    int x = rect.right() + 10;
    int y = centre.y() - h / 2;
    QScreen *screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (!area.isNull()) {
            if (area.right() < x + w)
                x = rect.left() - w - 10;
            x = std::min(std::max(x, area.left()), area.right() - w);
            y = std::min(std::max(y, area.top()), area.bottom() - h);
        }
    }
    move(x, y);
}

void ContextStrokeFillBar::repositionOver(Canvas2DView *view)
{
    if (!view || objects.isEmpty())
        return;
    const QRectF world = view->selectionBounds();
    const QRectF moved = view->activeToolPreviewTransform().mapRect(world);
    if (world.isNull() || moved.isNull()) {
        adjustSize();
        return;
    }
    const QPoint a = view->camera.worldToScreen(moved.topLeft()).toPoint();
    const QPoint b = view->camera.worldToScreen(moved.topLeft() + QPointF(moved.width(), moved.height())).toPoint();
    const QRect selection = QRect(a, b).normalized();
    QWidget *host = view->overlayHost ? view->overlayHost : static_cast<QWidget *>(view);
    const QRect area(0, 0, host->width(), host->height());
    QRect target = selection & area;
    if (target.isEmpty()) {
        const QPoint c = selection.center();
        const QPoint nearest(std::clamp(c.x(), 0, std::max(0, host->width() - 1)),
                             std::clamp(c.y(), 0, std::max(0, host->height() - 1)));
        target = QRect(nearest, nearest);
    }
    if (!userMoved)
        placeBeside(QRect(host->mapToGlobal(target.topLeft()), host->mapToGlobal(target.bottomRight())));
}

void ContextStrokeFillBar::repositionOverRect(const QRect &globalRect)
{
    if (!userMoved)
        placeBeside(globalRect);
}

void ContextStrokeFillBar::repositionOverWidget(QWidget *widget)
{
    if (!widget || userMoved)
        return;
    adjustSize();
    const int w = widget->width();
    const int h = widget->height();
    const QPoint c = widget->mapToGlobal(QPoint((w - 1) / 2, (h - 1) / 2));
    const int right = widget->mapToGlobal(QPoint(w - 1, (h - 1) / 2)).x();
    placeBeside(QRect(QPoint(c.x(), c.y() - h / 4), QPoint(right - 1, c.y() - h / 4 + h / 2 - 1)));
}

void ContextStrokeFillBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &palette = ThemeManager::instance()->palette;
    painter.setBrush(palette.windowBackground);
    painter.setPen(QPen(palette.borderColor, 1.0));
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0), 8, 8);
}

void ContextStrokeFillBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging = true;
    dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void ContextStrokeFillBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - dragOffset);
    userMoved = true;
    event->accept();
}

void ContextStrokeFillBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging = false;
    event->accept();
}

} // namespace Vorn
