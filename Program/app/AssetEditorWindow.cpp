#include "app/AssetEditorWindow.h"

#include "app/services/AppSettings.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "tools/ArcTool.h"
#include "tools/CircleTool.h"
#include "tools/FreehandTool.h"
#include "tools/LineTool.h"
#include "tools/MoveNudgeTool.h"
#include "tools/PointTool.h"
#include "tools/PolylineTool.h"
#include "tools/RectangleTool.h"
#include "tools/RotateTool.h"
#include "tools/ScaleTool.h"
#include "tools/SelectTool.h"
#include "tools/SplineTool.h"
#include "tools/TextTool.h"
#include "tools/ToolSet.h"
#include "tools/VertexEditTool.h"
#include "ui/kit/ConnectionList.h"
#include "ui/kit/DockManager.h"
#include "ui/kit/DockStyleSheet.h"
#include "ui/kit/DockWidget.h"
#include "ui/kit/ThemeManager.h"
#include "ui/panels/ToolSelectionPanel.h"
#include "view3d/Canvas2DPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QTimer>

#include <memory>

namespace Vorn {

namespace {

template <typename T>
T *assetEditorWindowAdd(ToolSet *set)
{
    auto tool = std::make_unique<T>();
    T *raw = tool.get();
    set->addTool(std::move(tool));
    return raw;
}

// What View Everything shows of an asset with nothing drawn yet: a 20 m
// square around its origin.
constexpr double kAssetEditorWindowEmptyHalfSide = 100000.0;

} // namespace

AssetEditorWindow::AssetEditorWindow(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setWindowTitle(tr("Asset Editor"));
    resize(1100, 760);
    buildToolSets();
    buildDocks();
    installShortcuts();
}

AssetEditorWindow::~AssetEditorWindow()
{
    disconnectAll(m_documentConnections);
    // The panels and the canvas let go of the tools before the sets delete them.
    if (m_canvasPanel)
        m_canvasPanel->setActiveTool(nullptr);
    m_basicTools->setToolSet(nullptr);
    m_drawingTools->setToolSet(nullptr);
    delete m_generalSet;
    delete m_drawingSet;
}

Asset *AssetEditorWindow::asset() const
{
    return m_asset.data();
}

void AssetEditorWindow::buildToolSets()
{
    m_generalSet = new ToolSet(QStringLiteral("General"));
    m_selectTool = assetEditorWindowAdd<SelectTool>(m_generalSet);
    assetEditorWindowAdd<MoveNudgeTool>(m_generalSet);
    assetEditorWindowAdd<RotateTool>(m_generalSet);
    assetEditorWindowAdd<ScaleTool>(m_generalSet);
    assetEditorWindowAdd<VertexEditTool>(m_generalSet);
    m_drawingSet = new ToolSet(QStringLiteral("Drawing"));
    assetEditorWindowAdd<LineTool>(m_drawingSet);
    assetEditorWindowAdd<PolylineTool>(m_drawingSet);
    assetEditorWindowAdd<CircleTool>(m_drawingSet);
    assetEditorWindowAdd<RectangleTool>(m_drawingSet);
    assetEditorWindowAdd<ArcTool>(m_drawingSet);
    assetEditorWindowAdd<TextTool>(m_drawingSet);
    assetEditorWindowAdd<SplineTool>(m_drawingSet);
    assetEditorWindowAdd<FreehandTool>(m_drawingSet);
    assetEditorWindowAdd<PointTool>(m_drawingSet);
    for (ToolSet *set : {m_generalSet, m_drawingSet}) {
        connect(set, &ToolSet::toolActivationRequested, this,
                [this, set](Tool *tool) { set->setActiveTool(tool, m_document); });
        connect(set, &ToolSet::activeToolChanged, this, [this, set](Tool *tool) { onActiveToolChanged(set, tool); });
    }
}

void AssetEditorWindow::buildDocks()
{
    m_dockManager = new DockManager(this);
    m_canvasPanel = new Canvas2DPanel(this);
    auto *canvasDock = new DockWidget(tr("Asset"), this);
    canvasDock->setObjectName(QStringLiteral("asset-editor-canvas"));
    canvasDock->setWidget(m_canvasPanel);
    canvasDock->setFeature(DockWidget::DockWidgetClosable, false);
    m_dockManager->addDockWidget(DockManager::CenterDockWidgetArea, canvasDock);

    m_basicTools = new ToolSelectionPanel(tr("Basic Tools"), this);
    m_basicTools->setObjectName(QStringLiteral("asset-editor-basic-tools"));
    m_basicTools->setToolSet(m_generalSet);
    m_dockManager->addDockWidget(DockManager::LeftDockWidgetArea, m_basicTools);
    m_drawingTools = new ToolSelectionPanel(tr("Drawing Tools"), this);
    m_drawingTools->setObjectName(QStringLiteral("asset-editor-drawing-tools"));
    m_drawingTools->setToolSet(m_drawingSet);
    m_dockManager->addDockWidget(DockManager::BottomDockWidgetArea, m_drawingTools, m_basicTools);

    // Snapping as the user set it for the main window; never written back.
    *m_canvasPanel->snapSettings() = loadAppSettings().snapping;

    const auto applyDockStyle = [this] { m_dockManager->setStyleSheet(dockStyleSheet(ThemeManager::instance()->palette)); };
    applyDockStyle();
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, applyDockStyle);
    m_canvasPanel->view()->installEventFilter(this);
}

void AssetEditorWindow::installShortcuts()
{
    const auto add = [this](const QKeySequence &keys, auto &&effect) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, effect);
        addAction(action);
    };
    // A tool in the middle of an edit is cancelled first, so its open step
    // does not swallow the one undone.
    const auto step = [this](bool forward) {
        if (!m_document)
            return;
        if (m_document->hasOpenTransaction())
            m_canvasPanel->view()->cancelActiveTool();
        if (forward && m_document->canRedo())
            m_document->redo();
        else if (!forward && m_document->canUndo())
            m_document->undo();
    };
    add(QKeySequence::Undo, [step] { step(false); });
    add(QKeySequence::Redo, [step] { step(true); });
}

void AssetEditorWindow::bindDocument(Document *document, DocumentStore *store)
{
    disconnectAll(m_documentConnections);
    Canvas2DView *view = m_canvasPanel->view();
    view->setDocument(document);
    view->setDocumentStore(store);
    m_document = document;
    m_store = store;
    // An edit made here changes the asset's pictures in the library.
    m_documentConnections.append(connect(document, &Document::transactionCommitted, this, [this] {
        if (m_asset)
            Q_EMIT assetsChanged();
    }));
    m_documentConnections.append(connect(document, &Document::aboutToRemoveObject, this, [this](DocumentObject *object) {
        if (object == m_asset.data()) {
            m_asset = nullptr;
            hide();
        }
    }));
}

void AssetEditorWindow::releaseDocument()
{
    if (!m_document)
        return;
    disconnectAll(m_documentConnections);
    m_asset = nullptr;
    m_document = nullptr;
    m_store = nullptr;
    for (ToolSet *set : {m_generalSet, m_drawingSet})
        set->setActiveTool(nullptr, nullptr);
    m_canvasPanel->view()->exitAllContainerEdits();
    m_canvasPanel->view()->setDocumentStore(nullptr);
    m_canvasPanel->view()->setDocument(nullptr);
    hide();
}

void AssetEditorWindow::editAsset(Asset *asset, Document *document, DocumentStore *store)
{
    if (!asset || !document)
        return;
    if (document != m_document)
        bindDocument(document, store);
    m_asset = asset;
    Canvas2DView *view = m_canvasPanel->view();
    view->exitAllContainerEdits();
    view->enterAssetEdit(asset, nullptr);
    m_generalSet->setActiveTool(m_selectTool, m_document);
    const QString name = asset->nameAttribute().get();
    setWindowTitle(tr("Asset Editor \u2014 %1").arg(name.isEmpty() ? tr("Untitled asset") : name));
    if (!m_editDoneConnected) {
        // Finishing the asset's edit in the canvas (Enter) ends the window's work.
        connect(view, &Canvas2DView::editDone, this, &QWidget::close);
        m_editDoneConnected = true;
    }
    show();
    raise();
    activateWindow();
    m_needsInitialFraming = true;
    QTimer::singleShot(0, this, &AssetEditorWindow::frameInitially);
}

void AssetEditorWindow::onActiveToolChanged(ToolSet *set, Tool *tool)
{
    if (tool) {
        // One tool of the two sets is active at a time.
        for (ToolSet *other : {m_generalSet, m_drawingSet}) {
            if (other != set && other->activeTool())
                other->setActiveTool(nullptr, nullptr);
        }
    } else if (m_generalSet->activeTool() || m_drawingSet->activeTool()) {
        return; // the other set took over
    }
    m_canvasPanel->setActiveTool(tool);
}

void AssetEditorWindow::viewEverything()
{
    if (m_canvasPanel->zoomToExtents())
        return;
    const double side = 2.0 * kAssetEditorWindowEmptyHalfSide;
    m_canvasPanel->zoomToRect(QRectF(-kAssetEditorWindowEmptyHalfSide, -kAssetEditorWindowEmptyHalfSide, side, side),
                              0.05);
}

void AssetEditorWindow::frameInitially()
{
    if (!m_needsInitialFraming)
        return;
    const Canvas2DView *view = m_canvasPanel->view();
    if (view->width() <= 1 || view->height() <= 1)
        return; // a later resize or show frames it
    viewEverything();
    m_needsInitialFraming = false;
}

bool AssetEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvasPanel->view() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        && m_needsInitialFraming)
        QTimer::singleShot(0, this, &AssetEditorWindow::frameInitially);
    return QMainWindow::eventFilter(watched, event);
}

void AssetEditorWindow::closeEvent(QCloseEvent *event)
{
    for (ToolSet *set : {m_generalSet, m_drawingSet})
        set->setActiveTool(nullptr, nullptr);
    m_canvasPanel->setActiveTool(nullptr);
    m_canvasPanel->view()->exitAllContainerEdits();
    QMainWindow::closeEvent(event);
}

} // namespace Vorn
