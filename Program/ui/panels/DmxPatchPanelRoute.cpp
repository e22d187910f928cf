// DmxPatchPanel: the working half of the panel: the route chooser and its
// glyphs, the route order of the rows, the route preview on the canvas, the
// ghost values of the Patch and Number sections, their Apply buttons and the
// close guard that keeps a pending preview from being lost silently.

#include "ui/panels/DmxPatchPanel.h"

#include "ops/PatchOperations.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Attribute.h"
#include "scene/data/FixtureOrdering.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/PatchItem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <numbers>

namespace Vorn {

namespace {

struct DmxPatchRoutePattern
{
    Patch::SortKey key;
    const char *name;
    const char *description;
};

// The patterns of the route list, in list order.
constexpr DmxPatchRoutePattern dmxPatchRoutePatterns[] = {
    {Patch::SortKey::Line, QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Line"),
     QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Single sweep along X (left to right)")},
    {Patch::SortKey::Serpentine, QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Serpentine"),
     QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Row-by-row, alternating direction (zig-zag)")},
    {Patch::SortKey::LoopBack, QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Loop-Back"),
     QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Row-by-row, always left to right (return to start each row)")},
    {Patch::SortKey::Circle, QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Circle"),
     QT_TRANSLATE_NOOP("Vorn::DmxPatchPanel", "Angular order around the centroid (CCW from 3 o'clock)")},
};

} // namespace

void DmxPatchPanel::buildRouteWidgets(QWidget *parent)
{
    m_routeList = new QListWidget(parent);
    m_routeList->setObjectName(QStringLiteral("dmx-patch-routes"));
    m_routeList->setIconSize(QSize(26, 26));
    m_routeList->setFrameShape(QFrame::NoFrame);
    m_routeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_routeList->setFocusPolicy(Qt::NoFocus);
    m_routeList->setToolTip(tr("Pick a route pattern. This drives the row order AND the order Patch/Number assign "
                               "in. Use Rotate / Mirror / Reverse below to reach every rotated and mirrored variant."));
    for (const DmxPatchRoutePattern &pattern : dmxPatchRoutePatterns) {
        auto *item = new QListWidgetItem(m_routeList);
        item->setData(Qt::UserRole, int(pattern.key));
        item->setToolTip(QStringLiteral("%1 \u2014 %2").arg(tr(pattern.name), tr(pattern.description)));
    }
    m_rotate = makeTextButton(parent, tr("\u27F3 Rotate 0\u00B0"), tr("Rotate the route by 90\u00B0 (0 \u2192 90 \u2192 180 \u2192 270\u00B0)"));
    m_mirror = makeTextButton(parent, tr("\u21CB Mirror"), tr("Mirror the route left-to-right"));
    m_mirror->setCheckable(true);
    m_reverse = makeTextButton(parent, tr("\u2191 Forward"), tr("Reverse the traversal order"));
    m_reverse->setCheckable(true);
    for (QToolButton *button : {m_rotate, m_mirror, m_reverse})
        button->setEnabled(false);
}

void DmxPatchPanel::drawArrowHead(QPainter &painter, const QPointF &tip, double angle)
{
    constexpr double length = 3.6;
    painter.drawLine(tip, tip - length * QPointF(std::cos(angle - 0.45), std::sin(angle - 0.45)));
    painter.drawLine(tip, tip - length * QPointF(std::cos(angle + 0.45), std::sin(angle + 0.45)));
}

void DmxPatchPanel::renderRouteIcons()
{
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    for (int row = 0; row < m_routeList->count(); ++row) {
        QListWidgetItem *item = m_routeList->item(row);
        QPixmap pixmap(52, 52);
        pixmap.setDevicePixelRatio(2.0);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The glyph shows the current variant: mirrored, turned clockwise on
        // screen, and half turned when reversed.
        painter.translate(13, 13);
        if (m_mirrored)
            painter.scale(-1, 1);
        painter.rotate(m_quarterTurns * 90.0);
        if (m_descending)
            painter.scale(-1, -1);
        painter.translate(-13, -13);
        switch (Patch::SortKey(item->data(Qt::UserRole).toInt())) {
        case Patch::SortKey::Line:
            painter.drawLine(QPointF(4.5, 13), QPointF(21.5, 13));
            drawArrowHead(painter, QPointF(21.5, 13), 0.0);
            break;
        case Patch::SortKey::Serpentine: {
            QPainterPath path(QPointF(4.5, 5.5));
            for (const QPointF &p : {QPointF(21.5, 5.5), QPointF(21.5, 13), QPointF(4.5, 13), QPointF(4.5, 20.5),
                                     QPointF(21.5, 20.5)})
                path.lineTo(p);
            painter.drawPath(path);
            drawArrowHead(painter, QPointF(21.5, 20.5), 0.0);
            break;
        }
        case Patch::SortKey::LoopBack: {
            for (double y : {5.5, 13.0, 20.5}) {
                painter.drawLine(QPointF(4.5, y), QPointF(21.5, y));
                drawArrowHead(painter, QPointF(21.5, y), 0.0);
            }
            QColor faint = ink;
            faint.setAlpha(110);
            painter.setPen(QPen(faint, 1.0, Qt::DotLine));
            painter.drawLine(QPointF(21.5, 5.5), QPointF(4.5, 13));
            painter.drawLine(QPointF(21.5, 13), QPointF(4.5, 20.5));
            break;
        }
        case Patch::SortKey::Circle: {
            painter.drawArc(QRectF(4.5, 4.5, 17, 17), 22 * 16, 316 * 16);
            const double start = 22.0 * std::numbers::pi / 180.0;
            drawArrowHead(painter, QPointF(13 + 8.5 * std::cos(start), 13 - 8.5 * std::sin(start)),
                          -1.9547687622336491);
            break;
        }
        default:
            break;
        }
        painter.end();
        item->setIcon(QIcon(pixmap));
    }
}

bool DmxPatchPanel::hasRoutePattern() const
{
    const QList<QListWidgetItem *> selected = m_routeList->selectedItems();
    return !selected.isEmpty() && selected.first()->data(Qt::UserRole).isValid();
}

int DmxPatchPanel::currentRoutePattern() const
{
    return hasRoutePattern() ? m_routeList->selectedItems().first()->data(Qt::UserRole).toInt() : 0;
}

void DmxPatchPanel::onRoutePatternChanged()
{
    const bool chosen = hasRoutePattern();
    for (QToolButton *button : {m_rotate, m_mirror, m_reverse})
        button->setEnabled(chosen);
    onRouteVariantChanged();
}

void DmxPatchPanel::onRouteVariantChanged()
{
    renderRouteIcons();
    applyRouteOrder();
    refreshRoutePreview();
    refreshGhostPreview();
}

void DmxPatchPanel::applyRouteOrder()
{
    const bool route = hasRoutePattern();
    m_table->setSortingEnabled(!route);
    m_table->header()->setSectionsClickable(!route);
    if (!route)
        return;
    QList<QTreeWidgetItem *> items;
    const int count = m_table->topLevelItemCount();
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(m_table->topLevelItem(i));
    const QList<QTreeWidgetItem *> ordered = routeOrder(items);
    if (ordered == items)
        return;
    m_syncing = true;
    const QList<QTreeWidgetItem *> selected = m_table->selectedItems();
    const QList<QTreeWidgetItem *> taken = m_table->invisibleRootItem()->takeChildren();
    Q_UNUSED(taken);
    m_table->addTopLevelItems(ordered);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
    m_syncing = false;
}

QList<QTreeWidgetItem *> DmxPatchPanel::routeOrder(const QList<QTreeWidgetItem *> &items) const
{
    QList<DocumentObject *> devices;
    QHash<DocumentObject *, QTreeWidgetItem *> itemOf;
    QList<QTreeWidgetItem *> withoutDevice;
    devices.reserve(items.size());
    itemOf.reserve(items.size());
    for (QTreeWidgetItem *item : items) {
        if (DocumentObject *device = fixtureOf(item)) {
            devices.append(device);
            itemOf.insert(device, item);
        } else {
            withoutDevice.append(item);
        }
    }
    Patch::orderFixtures(devices, Patch::SortKey(currentRoutePattern()), m_descending, m_quarterTurns, m_mirrored);
    QList<QTreeWidgetItem *> ordered;
    ordered.reserve(items.size());
    for (DocumentObject *device : std::as_const(devices))
        ordered.append(itemOf.value(device));
    return ordered + withoutDevice;
}

QList<DocumentObject *> DmxPatchPanel::targetFixtures() const
{
    const QList<QTreeWidgetItem *> selected = m_table->selectedItems();
    const QSet<QTreeWidgetItem *> chosen(selected.cbegin(), selected.cend());
    QList<DocumentObject *> targets;
    const int count = m_table->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = m_table->topLevelItem(i);
        if (!chosen.isEmpty() && !chosen.contains(item))
            continue;
        if (DocumentObject *device = fixtureOf(item))
            targets.append(device);
    }
    return targets;
}

// ---- Route preview on the canvas

void DmxPatchPanel::refreshRoutePreview()
{
    if (!isVisible()) {
        clearRoutePreview();
        return;
    }
    if (!m_canvasView || !m_preview->isChecked())
        return;
    const QList<DocumentObject *> targets = targetFixtures();
    m_canvasView->setNumberingPreview(targets);
    Q_EMIT numberingPreviewChanged(targets);
}

void DmxPatchPanel::clearRoutePreview()
{
    if (m_canvasView)
        m_canvasView->setNumberingPreview({});
    Q_EMIT numberingPreviewChanged({});
}

void DmxPatchPanel::setRoutePreviewEnabled(bool on)
{
    if (on)
        refreshRoutePreview();
    else
        clearRoutePreview();
}

// ---- Ghost values

void DmxPatchPanel::notifyTableCellsChanged()
{
    // Only the rows in sight are drawn again; the cells' sizes are the same.
    m_table->viewport()->update();
}

void DmxPatchPanel::refreshGhostPreview()
{
    clearGhostPreview();
    if (!m_patchPreviewActive && !m_numberPreviewActive)
        return;
    const QList<DocumentObject *> targets = targetFixtures();
    if (targets.isEmpty())
        return;
    // Thousands of marked cells: the table hears of them once, and a ghost
    // never makes a sorting table move a row.
    {
        const QSignalBlocker silence(m_table->model());
        markGhostValues(targets);
    }
    notifyTableCellsChanged();
}

void DmxPatchPanel::markGhostValues(const QList<DocumentObject *> &targets)
{
    QFont italic;
    italic.setItalic(true);
    m_ghostLook = std::make_shared<const PatchItem::GhostLook>(
        PatchItem::GhostLook{QBrush(ThemeManager::instance()->palette.accent), italic});
    // Each target's row, and its patch as the row last read it.
    QList<PatchItem *> items;
    items.reserve(targets.size());
    for (const DocumentObject *device : targets) {
        const auto row = m_rows.constFind(device->id());
        items.append(row == m_rows.cend() ? nullptr : row->item);
    }
    if (m_patchPreviewActive) {
        QList<Patch::DmxPatch> patches;
        patches.reserve(targets.size());
        for (qsizetype i = 0; i < targets.size(); ++i)
            patches.append(items[i] ? m_rows.value(targets[i]->id()).lastPatch : Patch::readPatch(targets[i]));
        const QList<Patch::PatchSlot> plan =
            Patch::planPatch(patches, m_startUniverse->value(), m_startAddress->value());
        for (qsizetype i = 0; i < targets.size(); ++i) {
            if (plan[i].universe < 1 || !items[i])
                continue;
            markGhostCell(items[i], 4, PatchItem::decimal(plan[i].universe));
            markGhostCell(items[i], 5, PatchItem::decimal(plan[i].address));
        }
    }
    if (m_numberPreviewActive) {
        const int column = m_numberMode->currentIndex() != 0 ? 1 : 0;
        const qint64 start = m_numberStart->value();
        for (qsizetype i = 0; i < targets.size(); ++i) {
            if (items[i])
                markGhostCell(items[i], column, PatchItem::decimal(start + i));
        }
    }
}

void DmxPatchPanel::markGhostCell(QTreeWidgetItem *item, int column, const QString &text)
{
    auto *row = dynamic_cast<PatchItem *>(item);
    if (row)
        row->setCellText(column, text);
    else
        item->setText(column, text);
    // The cell's own font in italics, or the default one when it has none
    // (that look made once per refresh and shared by its cells).
    const QVariant own = row && row->isGhost(column) ? QVariant() : item->data(column, Qt::FontRole);
    std::shared_ptr<const PatchItem::GhostLook> look = m_ghostLook;
    if (own.isValid()) {
        QFont font = own.value<QFont>();
        font.setItalic(true);
        look = std::make_shared<const PatchItem::GhostLook>(PatchItem::GhostLook{m_ghostLook->brush, font});
    }
    if (row) {
        row->setGhost(column, std::move(look));
    } else {
        item->setForeground(column, look->brush);
        item->setFont(column, look->font);
    }
    m_ghostMarks.append({item, column});
}

void DmxPatchPanel::clearGhostPreview()
{
    const QList<QPair<QTreeWidgetItem *, qint32>> marks = std::exchange(m_ghostMarks, {});
    if (marks.isEmpty())
        return;
    const QSignalBlocker silence(m_table->model());
    for (const auto &[item, column] : marks) {
        const DocumentObject *device = fixtureOf(item);
        QString text;
        if (device) {
            const Patch::DmxPatch patch = Patch::readPatch(device);
            if (column == 0) {
                if (const AttributeString *unit = Patch::stringAttribute(device, "unitNumber"))
                    text = unit->get();
            } else if (column == 1) {
                const AttributeInt *channel = Patch::intAttribute(device, "channel");
                if (channel && channel->get() > 0)
                    text = QString::number(channel->get());
            } else if ((column == 4 || column == 5) && patch.isPatched()) {
                text = QString::number(column == 4 ? patch.universe : patch.address);
            }
        }
        item->setText(column, text);
        if (auto *row = dynamic_cast<PatchItem *>(item)) {
            row->clearGhost(column);
        } else {
            item->setData(column, Qt::ForegroundRole, QVariant());
            item->setData(column, Qt::FontRole, QVariant());
        }
    }
    notifyTableCellsChanged();
}

void DmxPatchPanel::updateApplyButtons()
{
    const bool rows = !m_rows.isEmpty();
    m_patchApply->setEnabled(rows && m_patchPreviewActive);
    m_numberApply->setEnabled(rows && m_numberPreviewActive);
}

void DmxPatchPanel::queuePreviewRefresh()
{
    if (m_previewRefreshQueued || (!m_preview->isChecked() && !hasRoutePattern()))
        return;
    m_previewRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_previewRefreshQueued = false;
        if (hasRoutePattern())
            applyRouteOrder();
        refreshRoutePreview();
        refreshGhostPreview();
    });
}

// ---- Patch and Number sections

void DmxPatchPanel::onPatchSectionEdited()
{
    m_patchPreviewActive = true;
    updateApplyButtons();
    refreshGhostPreview();
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->beginGroup(QStringLiteral("DmxPatchPanel"));
    settings->setValue(QStringLiteral("patchUniverse"), m_startUniverse->value());
    settings->setValue(QStringLiteral("patchAddress"), m_startAddress->value());
}

void DmxPatchPanel::onNumberSectionEdited()
{
    m_numberPreviewActive = true;
    updateApplyButtons();
    refreshGhostPreview();
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->beginGroup(QStringLiteral("DmxPatchPanel"));
    settings->setValue(QStringLiteral("numberMode"), m_numberMode->currentIndex());
    settings->setValue(QStringLiteral("numberStart"), m_numberStart->value());
}

void DmxPatchPanel::applyPatch()
{
    if (!m_document || !m_patchPreviewActive)
        return;
    const QList<DocumentObject *> targets = targetFixtures();
    if (targets.isEmpty())
        return;
    (void)Ops::patchFixtures(m_document, targets, m_startUniverse->value(), m_startAddress->value());
    m_patchPreviewActive = false;
    clearGhostPreview();
    updateApplyButtons();
}

void DmxPatchPanel::applyNumbering()
{
    if (!m_document || !m_numberPreviewActive)
        return;
    const QList<DocumentObject *> targets = targetFixtures();
    if (targets.isEmpty())
        return;
    if (m_numberMode->currentIndex() != 0)
        (void)Ops::numberChannels(m_document, targets, m_numberStart->value());
    else
        (void)Ops::renumberUnits(m_document, targets, m_numberStart->value());
    m_numberPreviewActive = false;
    clearGhostPreview();
    updateApplyButtons();
}

void DmxPatchPanel::closeEvent(QCloseEvent *event)
{
    if (m_patchPreviewActive || m_numberPreviewActive) {
        QMessageBox box(this);
        box.setWindowTitle(tr("DMX Patch"));
        box.setText(tr("The patch/number preview is active but has not been applied."));
        box.setInformativeText(
            tr("Apply the previewed values, cancel to return to the panel, or exit and discard the preview."));
        QPushButton *apply = box.addButton(tr("Apply"), QMessageBox::AcceptRole);
        QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        QPushButton *exit = box.addButton(tr("Exit"), QMessageBox::DestructiveRole);
        box.setDefaultButton(cancel);
        box.exec();
        QAbstractButton *chosen = box.clickedButton();
        if (chosen != apply && chosen != exit) {
            event->ignore();
            return;
        }
        if (chosen == apply) {
            if (m_patchPreviewActive)
                applyPatch();
            if (m_numberPreviewActive)
                applyNumbering();
        }
        m_patchPreviewActive = false;
        m_numberPreviewActive = false;
        clearGhostPreview();
        updateApplyButtons();
    }
    PanelBase::closeEvent(event);
}

} // namespace Vorn
