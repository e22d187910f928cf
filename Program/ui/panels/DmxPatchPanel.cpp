// DmxPatchPanel: the dock, its table and keeping the rows in step with the
// document, the validation wash, selection both ways and the stored values.
// The route chooser, the previews and the Apply buttons are in
// DmxPatchPanelRoute.cpp.

#include "ui/panels/DmxPatchPanel.h"

#include "app/services/AppSettings.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Attribute.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/PatchItem.h"

#include <QBrush>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace Vorn {

namespace {

// The attribute names the rows read, made once: a rebuild reads every device.
const QString &dmxPatchPanelKey(int which)
{
    static const QString keys[] = {QStringLiteral("unitNumber"), QStringLiteral("channel"),
                                   QStringLiteral("unitName"), QStringLiteral("mode")};
    return keys[which];
}

QString dmxPatchPanelText(const DocumentObject *device, int which)
{
    const auto *text = dynamic_cast<const AttributeString *>(device->attribute(dmxPatchPanelKey(which)));
    return text ? text->get() : QString();
}

qint32 dmxPatchPanelChannel(const DocumentObject *device)
{
    const auto *channel = dynamic_cast<const AttributeInt *>(device->attribute(dmxPatchPanelKey(1)));
    return channel ? channel->get() : 0;
}

// The value of the text's leading decimal digits; 0 without any, or when they
// do not fit an int.
int dmxPatchPanelUnitKey(const QString &unit)
{
    qint64 value = 0;
    qsizetype i = 0;
    for (; i < unit.size() && unit[i].isDigit(); ++i) {
        value = value * 10 + unit[i].digitValue();
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return i == 0 ? 0 : int(value);
}

// Scene units as metres, fixed with two decimals (halves away from zero).
QString dmxPatchPanelMetres(double sceneUnits)
{
    const double metres = sceneUnits / 10000.0;
    if (!std::isfinite(metres) || std::abs(metres) > 1e15)
        return QString::number(metres, 'f', 2);
    const qint64 hundredths = std::llround(std::abs(metres) * 100.0);
    char digits[32];
    char *at = digits;
    if (metres < 0.0)
        *at++ = '-';
    at = std::to_chars(at, digits + sizeof digits, hundredths / 100).ptr;
    *at++ = '.';
    *at++ = char('0' + (hundredths % 100) / 10);
    *at++ = char('0' + hundredths % 10);
    return QString::fromLatin1(digits, at - digits);
}

} // namespace

DmxPatchPanel::DmxPatchPanel(QWidget *parent)
    : PanelBase(tr("DMX Patch"), parent)
{
    setObjectName(QStringLiteral("dock-dmx-patch"));
    buildWidgets();
    loadSettings();
    // The first pattern is current from the start: the rows follow its route.
    m_routeList->setCurrentRow(0);
    onRoutePatternChanged();

    connect(m_routeList, &QListWidget::itemSelectionChanged, this, &DmxPatchPanel::onRoutePatternChanged);
    connect(m_rotate, &QToolButton::clicked, this, [this] {
        m_quarterTurns = (m_quarterTurns + 1) % 4;
        m_rotate->setText(tr("\u27F3 Rotate %1\u00B0").arg(m_quarterTurns * 90));
        onRouteVariantChanged();
    });
    connect(m_mirror, &QToolButton::toggled, this, [this](bool on) {
        m_mirrored = on;
        onRouteVariantChanged();
    });
    connect(m_reverse, &QToolButton::toggled, this, [this](bool on) {
        m_descending = on;
        m_reverse->setText(on ? tr("\u2193 Reversed") : tr("\u2191 Forward"));
        onRouteVariantChanged();
    });
    connect(m_preview, &QToolButton::toggled, this, &DmxPatchPanel::setRoutePreviewEnabled);
    connect(m_startUniverse, &QSpinBox::valueChanged, this, &DmxPatchPanel::onPatchSectionEdited);
    connect(m_startAddress, &QSpinBox::valueChanged, this, &DmxPatchPanel::onPatchSectionEdited);
    connect(m_numberMode, &QComboBox::currentIndexChanged, this, &DmxPatchPanel::onNumberSectionEdited);
    connect(m_numberStart, &QSpinBox::valueChanged, this, &DmxPatchPanel::onNumberSectionEdited);
    connect(m_patchApply, &QToolButton::clicked, this, &DmxPatchPanel::applyPatch);
    connect(m_numberApply, &QToolButton::clicked, this, &DmxPatchPanel::applyNumbering);
    connect(m_table, &QTreeWidget::itemSelectionChanged, this, &DmxPatchPanel::onTableSelectionChanged);
    connect(this, &QDockWidget::visibilityChanged, this, &DmxPatchPanel::onVisibilityChanged);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &DmxPatchPanel::refreshThemeColors);
    updateCountLabel();
}

DmxPatchPanel::~DmxPatchPanel()
{
    for (const PatchRow &row : std::as_const(m_rows))
        disconnect(row.changed);
}

QString DmxPatchPanel::helpText() const
{
    return tr("Overview of every Lighting Device fixture's DMX patch: unit, channel, mode, universe, address, "
              "footprint and world X/Y/Z position in metres. Choose a sort order in the left panel (position X/Y/Z "
              "or a route symbol); the direction button reverses it. The Preview toggle draws an arrowed route on "
              "the canvas showing the numbering order. Rows washed red overlap another fixture's addresses; amber "
              "rows run past channel 512 \u2014 hover for the reason. The Patch and Number controls are always "
              "visible: enter a value to see a live ghost preview in the table, then Apply to commit it over the "
              "selected rows (all rows when none selected). Edit single fixture values in the Object Attributes "
              "panel.");
}

QSize DmxPatchPanel::sizeHint() const
{
    return PanelBase::sizeHint().expandedTo(QSize(860, 440));
}

void DmxPatchPanel::buildWidgets()
{
    QVBoxLayout *body = bodyLayout();
    QWidget *host = body->parentWidget();

    auto *splitter = new QSplitter(Qt::Horizontal, host);
    splitter->setHandleWidth(4);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    auto *sortHeader = new QLabel(tr("Sort order"), left);
    sortHeader->setObjectName(QStringLiteral("vorn-section-header"));
    leftLayout->addWidget(sortHeader);
    buildRouteWidgets(left);
    leftLayout->addWidget(m_routeList, 1);
    leftLayout->addWidget(m_rotate);
    leftLayout->addWidget(m_mirror);
    leftLayout->addWidget(m_reverse);

    m_table = new QTreeWidget(splitter);
    m_table->setObjectName(QStringLiteral("dmx-patch-table"));
    m_table->setColumnCount(10);
    m_table->setHeaderLabels({tr("Unit"), tr("Ch"), tr("Name"), tr("Mode"), tr("Univ"), tr("Addr"), tr("Foot"),
                              tr("X (m)"), tr("Y (m)"), tr("Z (m)")});
    const QString tips[] = {tr("Unit number"),
                            tr("Console channel"),
                            QString(),
                            tr("Selected GDTF/DMX mode"),
                            tr("DMX universe"),
                            tr("DMX start address (1\u2013512)"),
                            tr("Channel footprint of the selected mode"),
                            tr("World X position in metres (0.01 m precision)"),
                            tr("World Y position in metres (0.01 m precision)"),
                            tr("World Z position in metres (0.01 m precision)")};
    for (int column = 0; column < 10; ++column) {
        if (!tips[column].isEmpty())
            m_table->headerItem()->setToolTip(column, tips[column]);
    }
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAllColumnsShowFocus(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(4, Qt::AscendingOrder);
    QHeaderView *header = m_table->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    // Sized to the rows in sight: measuring a thousand rows of ten columns on
    // every layout costs more than filling the whole table.
    header->setResizeContentsPrecision(0);

    splitter->addWidget(left);
    splitter->addWidget(m_table);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({120, 600});
    body->addWidget(splitter, 1);

    auto *sections = new QHBoxLayout;
    sections->setContentsMargins(4, 2, 4, 2);
    sections->setSpacing(6);
    auto *patchHeader = new QLabel(tr("Patch"), host);
    patchHeader->setObjectName(QStringLiteral("vorn-section-header"));
    m_startUniverse = new QSpinBox(host);
    m_startUniverse->setRange(1, 63999);
    m_startUniverse->setPrefix(tr("U "));
    m_startUniverse->setToolTip(tr("Starting DMX universe"));
    m_startAddress = new QSpinBox(host);
    m_startAddress->setRange(1, 512);
    m_startAddress->setPrefix(tr("@ "));
    m_startAddress->setToolTip(tr("Starting DMX address (1\u2013512)"));
    m_patchApply = makeTextButton(host, tr("Apply"),
                                  tr("Assign the previewed universe/address sequentially over the selected rows (all "
                                     "rows when none selected), in the current row order. One undo step."));
    auto *line = new QFrame(host);
    line->setFrameShape(QFrame::VLine);
    line->setObjectName(QStringLiteral("vorn-h-separator"));
    auto *numberHeader = new QLabel(tr("Number"), host);
    numberHeader->setObjectName(QStringLiteral("vorn-section-header"));
    m_numberMode = new QComboBox(host);
    m_numberMode->addItems({tr("Units"), tr("Channels")});
    m_numberMode->setToolTip(tr("Renumber unit numbers or console channels"));
    m_numberStart = new QSpinBox(host);
    m_numberStart->setRange(1, 999999);
    m_numberStart->setPrefix(tr("from "));
    m_numberStart->setToolTip(tr("First number to assign"));
    m_numberApply = makeTextButton(host, tr("Apply"),
                                   tr("Renumber units or console channels sequentially over the selected rows (all "
                                      "rows when none selected), in the current row order. One undo step."));
    for (QWidget *widget : std::initializer_list<QWidget *>{patchHeader, m_startUniverse, m_startAddress, m_patchApply,
                                                            line, numberHeader, m_numberMode, m_numberStart,
                                                            m_numberApply})
        sections->addWidget(widget);
    sections->addStretch(1);
    body->addLayout(sections);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(4, 2, 4, 4);
    footer->setSpacing(4);
    m_countLabel = new QLabel(host);
    m_countLabel->setObjectName(QStringLiteral("vorn-small-label"));
    m_preview = makeTextButton(host, tr("Preview"),
                               tr("Show a route on the canvas with arrows through the fixtures in numbering order "
                                  "(pure chrome \u2014 the document is not changed). Updates live as the sort "
                                  "changes."));
    m_preview->setCheckable(true);
    m_preview->setChecked(true);
    footer->addWidget(m_countLabel);
    footer->addStretch(1);
    footer->addWidget(m_preview);
    body->addLayout(footer);

    m_patchApply->setEnabled(false);
    m_numberApply->setEnabled(false);
}

QToolButton *DmxPatchPanel::makeTextButton(QWidget *parent, const QString &text, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

std::unique_ptr<QSettings> DmxPatchPanel::openSettings()
{
    return std::make_unique<QSettings>(configIniPath(), QSettings::IniFormat);
}

void DmxPatchPanel::loadSettings()
{
    const std::unique_ptr<QSettings> settings = openSettings();
    settings->beginGroup(QStringLiteral("DmxPatchPanel"));
    m_startUniverse->setValue(settings->value(QStringLiteral("patchUniverse"), 1).toInt());
    m_startAddress->setValue(settings->value(QStringLiteral("patchAddress"), 1).toInt());
    m_numberMode->setCurrentIndex(std::clamp(settings->value(QStringLiteral("numberMode"), 0).toInt(), 0, 1));
    m_numberStart->setValue(settings->value(QStringLiteral("numberStart"), 1).toInt());
}

void DmxPatchPanel::setCanvasView(Canvas2DView *view)
{
    m_canvasView = view;
    if (view)
        connect(view, &Canvas2DView::selectionChanged, this, &DmxPatchPanel::onCanvasSelectionChanged);
}

DocumentObject *DmxPatchPanel::fixtureOf(const QTreeWidgetItem *item)
{
    if (!item)
        return nullptr;
    if (const auto *row = dynamic_cast<const PatchItem *>(item))
        return row->device();
    const QVariant handle = item->data(2, Qt::UserRole);
    return handle.isValid() ? reinterpret_cast<DocumentObject *>(quintptr(handle.toULongLong())) : nullptr;
}

// ---- Document and rows

void DmxPatchPanel::setDocument(Document *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    clearRoutePreview();
    clearTable();
    m_stale = true;
    if (!document)
        return;
    connect(document, &Document::objectAdded, this, &DmxPatchPanel::onObjectAdded);
    connect(document, &Document::bulkObjectsAdded, this, &DmxPatchPanel::onBulkObjectsAdded);
    connect(document, &Document::objectRemoved, this, &DmxPatchPanel::removeRow);
    connect(document, &Document::undone, this, &DmxPatchPanel::queueReread);
    connect(document, &Document::redone, this, &DmxPatchPanel::queueReread);
    // A document deleted while attached takes its devices along: the rows go.
    connect(document, &QObject::destroyed, this, [this] { setDocument(nullptr); });
    if (!m_rebuildQueued && isVisible())
        queueRebuild();
}

void DmxPatchPanel::queueRebuild()
{
    m_rebuildQueued = true;
    // Whatever document is attached when it runs is read: a document swapped
    // in while a rebuild waits is then read by that same rebuild.
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (m_document && m_stale && isVisible()) {
            rebuildTable();
            m_stale = false;
        }
    });
}

void DmxPatchPanel::queueValidation()
{
    if (m_validationQueued || m_dirtyUniverses.isEmpty())
        return;
    m_validationQueued = true;
    QTimer::singleShot(0, this, &DmxPatchPanel::validateDirtyUniverses);
}

void DmxPatchPanel::queueReread()
{
    if (m_rereadQueued)
        return;
    m_rereadQueued = true;
    QTimer::singleShot(0, this, &DmxPatchPanel::rereadAllRows);
}

void DmxPatchPanel::rebuildTable()
{
    clearTable();
    if (!m_document)
        return;
    // The rows are filled, put in the table's sort order and then in route
    // order before they join the table, all at once: a table that hears of
    // each row, or sorts what it holds, pays for it row by row.
    m_rebuilding = true;
    QList<QTreeWidgetItem *> items;
    for (const auto &object : m_document->objects()) {
        if (qobject_cast<LightingDevice *>(object.get()))
            addRow(object.get(), &items);
    }
    m_rebuilding = false;
    PatchItem::sortRows(items, m_table->sortColumn(), m_table->header()->sortIndicatorOrder());
    const bool route = hasRoutePattern();
    if (route)
        items = routeOrder(items);
    // The ghost of every row (no row is selected yet), marked while the rows
    // are still outside the table.
    if (!m_rows.isEmpty()) {
        m_patchPreviewActive = true;
        m_numberPreviewActive = true;
        QList<DocumentObject *> targets;
        targets.reserve(items.size());
        for (QTreeWidgetItem *item : std::as_const(items)) {
            if (DocumentObject *device = fixtureOf(item))
                targets.append(device);
        }
        markGhostValues(targets);
    }
    m_table->setSortingEnabled(false);
    m_table->addTopLevelItems(items);
    m_table->setSortingEnabled(!route);
    m_table->header()->setSectionsClickable(!route);
    updateCountLabel();
    refreshRoutePreview();
}

void DmxPatchPanel::clearTable()
{
    for (const PatchRow &row : std::as_const(m_rows))
        disconnect(row.changed);
    m_rows.clear();
    m_universeIndex.clear();
    m_dirtyUniverses.clear();
    m_ghostMarks.clear();
    m_syncing = true;
    m_table->clear();
    m_syncing = false;
    updateCountLabel();
}

void DmxPatchPanel::addRow(DocumentObject *device, QList<QTreeWidgetItem *> *batch)
{
    if (!device || m_rows.contains(device->id()))
        return;
    auto *item = new PatchItem;
    item->setDevice(device);
    if (batch)
        batch->append(item);
    else
        m_table->addTopLevelItem(item);
    PatchRow row;
    row.item = item;
    row.device = device;
    row.changed = connect(device, &DocumentObject::objectChanged, this, [this, device] { refreshRow(device); });
    m_rows.insert(device->id(), row);
    refreshRow(device);
}

void DmxPatchPanel::refreshRow(DocumentObject *device)
{
    const auto found = m_rows.find(device->id());
    if (found == m_rows.end())
        return;
    PatchRow &row = found.value();
    PatchItem *item = row.item;
    const Patch::DmxPatch patch = Patch::readPatch(device);
    const QList<double> location = Patch::worldLocation(device);
    const QString unit = dmxPatchPanelText(device, 0);
    const qint32 channel = dmxPatchPanelChannel(device);
    const QString label = device->label();
    const bool patched = patch.isPatched();
    // Last column first: a new row's cell lists then grow once, not per cell.
    for (int axis = 2; axis >= 0; --axis) {
        item->setCellText(7 + axis, dmxPatchPanelMetres(location[axis]));
        item->setSortKey(7 + axis, location[axis]);
    }
    item->setCellText(6, PatchItem::decimal(patch.footprint));
    item->setSortKey(6, patch.footprint);
    item->setCellText(5, patched ? PatchItem::decimal(patch.address) : QString());
    item->setSortKey(5, patch.address);
    item->setCellText(4, patched ? PatchItem::decimal(patch.universe) : QString());
    item->setSortKey(4, patch.universe);
    item->setCellText(3, dmxPatchPanelText(device, 3));
    item->setCellText(2, label.isEmpty() ? dmxPatchPanelText(device, 2) : label);
    item->setCellText(1, channel > 0 ? PatchItem::decimal(channel) : QString());
    item->setSortKey(1, channel);
    item->setCellText(0, unit);
    item->setSortKey(0, dmxPatchPanelUnitKey(unit));
    const Patch::DmxPatch &last = row.lastPatch;
    if (patch.universe != last.universe || patch.address != last.address || patch.footprint != last.footprint) {
        if (last.isPatched()) {
            auto members = m_universeIndex.find(last.universe);
            if (members != m_universeIndex.end())
                members->remove(device->id());
            m_dirtyUniverses.insert(last.universe);
        }
        if (patched) {
            m_universeIndex[patch.universe].insert(device->id());
            m_dirtyUniverses.insert(patch.universe);
        } else {
            washRow(item, nullptr);
        }
        queueValidation();
    }
    row.lastPatch = patch;
    // A rebuild ends with the route, preview and ghost refresh itself.
    if (!m_rebuilding)
        queuePreviewRefresh();
}

void DmxPatchPanel::removeRow(const UniqueId &id)
{
    const auto found = m_rows.find(id);
    if (found == m_rows.end())
        return;
    const PatchRow row = found.value();
    disconnect(row.changed);
    if (row.lastPatch.isPatched()) {
        auto members = m_universeIndex.find(row.lastPatch.universe);
        if (members != m_universeIndex.end())
            members->remove(id);
        m_dirtyUniverses.insert(row.lastPatch.universe);
        queueValidation();
    }
    m_ghostMarks.removeIf([&row](const QPair<QTreeWidgetItem *, qint32> &mark) { return mark.first == row.item; });
    m_syncing = true;
    delete row.item;
    m_syncing = false;
    m_rows.erase(found);
    updateCountLabel();
    queuePreviewRefresh();
}

bool DmxPatchPanel::washRow(PatchItem *item, const Patch::PatchIssue *issue)
{
    const UiTheme::Palette &palette = ThemeManager::instance()->palette;
    QVariant background;
    if (issue && (issue->overlap || issue->overflow)) {
        QColor colour = issue->overlap ? palette.danger : palette.warning;
        colour.setAlpha(70);
        background = QBrush(colour);
    }
    const QString tip = issue ? issue->message : QString();
    // Most validations leave most rows as they were: those cost nothing.
    if (item->data(0, Qt::BackgroundRole) == background && item->data(0, Qt::ToolTipRole).toString() == tip)
        return false;
    for (int column = 0; column < 10; ++column) {
        item->setData(column, Qt::BackgroundRole, background);
        item->setData(column, Qt::ToolTipRole, tip);
    }
    return true;
}

void DmxPatchPanel::validateDirtyUniverses()
{
    m_validationQueued = false;
    const QSet<qint32> dirty = std::exchange(m_dirtyUniverses, {});
    bool washed = false;
    for (qint32 universe : dirty) {
        const auto members = m_universeIndex.find(universe);
        if (members == m_universeIndex.end())
            continue;
        if (members->isEmpty()) {
            m_universeIndex.erase(members);
            continue;
        }
        // The patches as the rows last read them: every change of a device
        // reads its row again before it is validated.
        QList<Patch::PatchEntry> entries;
        QList<PatchItem *> items;
        entries.reserve(members->size());
        items.reserve(members->size());
        for (const UniqueId &id : std::as_const(*members)) {
            const auto row = m_rows.constFind(id);
            if (row == m_rows.cend())
                continue;
            entries.append({row->device, row->lastPatch});
            items.append(row->item);
        }
        const Patch::PatchIssues issues = Patch::validatePatch(entries);
        const QSignalBlocker silence(m_table->model());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto issue = issues.constFind(entries[i].device);
            washed = washRow(items[i], issue == issues.cend() ? nullptr : &issue.value()) || washed;
        }
    }
    if (washed)
        notifyTableCellsChanged();
}

void DmxPatchPanel::markAllUniversesDirty()
{
    for (auto it = m_universeIndex.cbegin(); it != m_universeIndex.cend(); ++it)
        m_dirtyUniverses.insert(it.key());
}

void DmxPatchPanel::rereadAllRows()
{
    m_rereadQueued = false;
    const QList<PatchRow> rows = m_rows.values();
    for (const PatchRow &row : rows)
        refreshRow(row.device);
    markAllUniversesDirty();
    queueValidation();
    if (hasRoutePattern())
        applyRouteOrder();
    refreshRoutePreview();
    refreshGhostPreview();
}

void DmxPatchPanel::refreshThemeColors()
{
    markAllUniversesDirty();
    queueValidation();
    renderRouteIcons();
    refreshGhostPreview();
}

void DmxPatchPanel::updateCountLabel()
{
    const qsizetype count = m_rows.size();
    m_countLabel->setText(count == 1 ? tr("1 fixture") : tr("%1 fixtures").arg(count));
    updateApplyButtons();
}

void DmxPatchPanel::onObjectAdded(DocumentObject *object)
{
    if (m_stale || !qobject_cast<LightingDevice *>(object))
        return;
    addRow(object);
    updateCountLabel();
    queuePreviewRefresh();
}

void DmxPatchPanel::onBulkObjectsAdded(const QList<DocumentObject *> &objects)
{
    if (m_stale)
        return;
    const qsizetype before = m_rows.size();
    for (DocumentObject *object : objects) {
        if (qobject_cast<LightingDevice *>(object))
            addRow(object);
    }
    if (m_rows.size() == before)
        return;
    updateCountLabel();
    queuePreviewRefresh();
}

// ---- Selection both ways

void DmxPatchPanel::onCanvasSelectionChanged(const QList<DocumentObject *> &selection)
{
    if (m_syncing)
        return;
    m_syncing = true;
    m_table->clearSelection();
    QTreeWidgetItem *first = nullptr;
    for (DocumentObject *object : selection) {
        const auto row = object ? m_rows.constFind(object->id()) : m_rows.cend();
        if (row == m_rows.cend())
            continue;
        row->item->setSelected(true);
        if (!first)
            first = row->item;
    }
    if (first)
        m_table->scrollToItem(first, QAbstractItemView::EnsureVisible);
    m_syncing = false;
    refreshRoutePreview();
    refreshGhostPreview();
}

void DmxPatchPanel::onTableSelectionChanged()
{
    if (m_syncing)
        return;
    if (m_canvasView) {
        QList<DocumentObject *> devices;
        for (QTreeWidgetItem *item : m_table->selectedItems()) {
            if (DocumentObject *device = fixtureOf(item))
                devices.append(device);
        }
        m_syncing = true;
        m_canvasView->setSelectedObjects(devices);
        m_syncing = false;
    }
    refreshRoutePreview();
    refreshGhostPreview();
}

void DmxPatchPanel::onVisibilityChanged(bool visible)
{
    if (!visible) {
        clearRoutePreview();
        return;
    }
    if (m_stale && m_document && !m_rebuildQueued && isVisible())
        queueRebuild();
    refreshRoutePreview();
}

} // namespace Vorn
