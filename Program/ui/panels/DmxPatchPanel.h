#pragma once

#include "scene/data/DmxPatch.h"
#include "scene/data/Document.h"
#include "scene/data/UniqueId.h"
#include "ui/panels/PanelBase.h"
#include "ui/panels/PatchItem.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QPointer>
#include <QSet>

#include <memory>

class QComboBox;
class QPainter;
class QPointF;
class QLabel;
class QListWidget;
class QSettings;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Vorn {

class Canvas2DView;

// DmxPatchPanel: the "DMX Patch" dock: one row per lighting device of the
// document with its unit, channel, name, mode, universe, address, footprint
// and world position in metres; rows that overlap another device's addresses
// are washed red, rows past channel 512 amber, with the reason as tooltip.
// The row selection follows the canvas selection and drives it in turn. The
// cells are never edited here: the route chooser puts the rows in route
// order, the Patch and Number sections preview their assignments as ghost
// values and apply them over the selected rows (all when none is) through the
// patch operations, one undo step each, and the Preview toggle draws the
// route on the canvas.
//
// The table follows the document incrementally: a device's change re-reads
// its row, and only universes whose members or ranges changed are validated
// again. Expensive work waits for the event loop (one pending flag per kind),
// and a document attached while the panel is hidden is read when it shows.
// Besides its own canvas view, other views (the 3D view among them) get the
// route only through numberingPreviewChanged. GUI thread only.
class DmxPatchPanel : public PanelBase
{
    Q_OBJECT

public:
    // The bookkeeping of one row.
    struct PatchRow
    {
        PatchItem *item = nullptr;
        DocumentObject *device = nullptr;
        QMetaObject::Connection changed;
        Patch::DmxPatch lastPatch;
    };

    explicit DmxPatchPanel(QWidget *parent = nullptr);
    ~DmxPatchPanel() override;

    QString helpText() const override;
    // Room for the ten columns and the Patch and Number row: a scroll area
    // alone would ask for far less.
    QSize sizeHint() const override;

    // The view whose selection the table mirrors and on which the route is
    // previewed; a previously attached view is not disconnected.
    void setCanvasView(Canvas2DView *view);

    // The device a row stands for (null for a null item or a row without one).
    static DocumentObject *fixtureOf(const QTreeWidgetItem *item);
    // The settings file the panel keeps its values in ("config.ini" in the
    // application configuration folder, made when missing).
    static std::unique_ptr<QSettings> openSettings();

    // Route order and targets.
    bool hasRoutePattern() const;
    int currentRoutePattern() const;
    // The devices of the selected rows, else of all rows, top to bottom.
    QList<DocumentObject *> targetFixtures() const;

    bool patchPreviewActive() const { return m_patchPreviewActive; }
    bool numberPreviewActive() const { return m_numberPreviewActive; }

    // The widgets, for the main window and tests that drive the panel.
    QTreeWidget *table() const { return m_table; }
    QLabel *countLabel() const { return m_countLabel; }
    QListWidget *routeList() const { return m_routeList; }
    QToolButton *rotateButton() const { return m_rotate; }
    QToolButton *mirrorButton() const { return m_mirror; }
    QToolButton *reverseButton() const { return m_reverse; }
    QToolButton *previewToggle() const { return m_preview; }
    QSpinBox *startUniverseBox() const { return m_startUniverse; }
    QSpinBox *startAddressBox() const { return m_startAddress; }
    QToolButton *patchApplyButton() const { return m_patchApply; }
    QComboBox *numberModeBox() const { return m_numberMode; }
    QSpinBox *numberStartBox() const { return m_numberStart; }
    QToolButton *numberApplyButton() const { return m_numberApply; }

public Q_SLOTS:
    void setDocument(Vorn::Document *document);

Q_SIGNALS:
    // The fixtures of the route preview in numbering order; empty: no preview.
    void numberingPreviewChanged(const QList<Vorn::DocumentObject *> &orderedFixtures);

protected:
    // With a preview pending, asks whether to apply it, keep the panel open or
    // discard it.
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- Table (DmxPatchPanel.cpp)
    // Every button of the panel: text only, auto-raised, never focused.
    static QToolButton *makeTextButton(QWidget *parent, const QString &text, const QString &toolTip);
    void buildWidgets();
    void rebuildTable();
    void clearTable();
    // Adds the device's row; into `batch` (for the caller to add to the table
    // at once) when given, else straight into the table.
    void addRow(DocumentObject *device, QList<QTreeWidgetItem *> *batch = nullptr);
    void refreshRow(DocumentObject *device);
    void removeRow(const UniqueId &id);
    // Washes the row for the issue (none: no wash); whether anything changed.
    bool washRow(PatchItem *item, const Patch::PatchIssue *issue);
    void validateDirtyUniverses();
    void markAllUniversesDirty();
    void rereadAllRows();
    void refreshThemeColors();
    void updateCountLabel();
    void onCanvasSelectionChanged(const QList<Vorn::DocumentObject *> &selection);
    void onTableSelectionChanged();
    void onVisibilityChanged(bool visible);
    void onObjectAdded(Vorn::DocumentObject *object);
    void onBulkObjectsAdded(const QList<Vorn::DocumentObject *> &objects);
    void queueRebuild();
    void queueValidation();
    void queueReread();
    void loadSettings();

    // ---- Route, preview and apply (DmxPatchPanelRoute.cpp)
    void buildRouteWidgets(QWidget *parent);
    void renderRouteIcons();
    // Two strokes back from the tip, 0.45 rad either side of the direction
    // (radians, y downwards).
    static void drawArrowHead(QPainter &painter, const QPointF &tip, double angle);
    void onRoutePatternChanged();
    void onRouteVariantChanged();
    void applyRouteOrder();
    // The rows in route order (rows without a device last), for the current
    // pattern and variant; ties keep the order given.
    QList<QTreeWidgetItem *> routeOrder(const QList<QTreeWidgetItem *> &items) const;
    // Tells the table that many cells changed while its model was silenced.
    void notifyTableCellsChanged();
    void refreshRoutePreview();
    void clearRoutePreview();
    void setRoutePreviewEnabled(bool on);
    void refreshGhostPreview();
    // Marks the planned values of the targets (in numbering order).
    void markGhostValues(const QList<DocumentObject *> &targets);
    void clearGhostPreview();
    void markGhostCell(QTreeWidgetItem *item, int column, const QString &text);
    void updateApplyButtons();
    void queuePreviewRefresh();
    void onPatchSectionEdited();
    void onNumberSectionEdited();
    void applyPatch();
    void applyNumbering();

    QPointer<Document> m_document;
    QPointer<Canvas2DView> m_canvasView;
    QListWidget *m_routeList = nullptr;
    QToolButton *m_rotate = nullptr;
    QToolButton *m_mirror = nullptr;
    QToolButton *m_reverse = nullptr;
    bool m_descending = false;
    qint32 m_quarterTurns = 0;
    bool m_mirrored = false;
    QTreeWidget *m_table = nullptr;
    QLabel *m_countLabel = nullptr;
    QToolButton *m_preview = nullptr;
    QSpinBox *m_startUniverse = nullptr;
    QSpinBox *m_startAddress = nullptr;
    QToolButton *m_patchApply = nullptr;
    QComboBox *m_numberMode = nullptr;
    QSpinBox *m_numberStart = nullptr;
    QToolButton *m_numberApply = nullptr;
    QHash<UniqueId, PatchRow> m_rows;
    QHash<qint32, QSet<UniqueId>> m_universeIndex;
    QList<QPair<QTreeWidgetItem *, qint32>> m_ghostMarks;
    // The ghost look of the current preview: the accent, the default font in
    // italics.
    std::shared_ptr<const PatchItem::GhostLook> m_ghostLook;
    QSet<qint32> m_dirtyUniverses;
    bool m_patchPreviewActive = false;
    bool m_numberPreviewActive = false;
    bool m_previewRefreshQueued = false;
    bool m_validationQueued = false;
    bool m_rereadQueued = false;
    bool m_stale = false;
    bool m_rebuildQueued = false;
    bool m_syncing = false;
    bool m_rebuilding = false;
};

} // namespace Vorn
