#pragma once

#include <QList>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>

namespace Vorn {

class Asset;
class Canvas2DPanel;
class DockManager;
class DockWidget;
class Document;
class DocumentStore;
class Tool;
class ToolSelectionPanel;
class ToolSet;

// AssetEditorWindow: a window of its own in which one asset of the open
// drawing is edited in a canvas of its own. It does not copy the asset: its
// canvas shows the same document inside the asset, in the asset's own
// coordinates, so each edit is an ordinary step of that document, seen at
// once in every placed instance and undone from either window. The main
// window keeps one and reuses it for every asset.
class AssetEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit AssetEditorWindow(QWidget *parent = nullptr);
    ~AssetEditorWindow() override;

    // Switches to the asset (binding to its document when that changed),
    // titles the window after it and brings it to the front.
    void editAsset(Asset *asset, Document *document, DocumentStore *store);

    // Hides the window and lets go of its drawing, which is about to be
    // replaced or closed.
    void releaseDocument();

    Asset *asset() const;
    Document *document() const { return m_document; }
    Canvas2DPanel *canvasPanel() const { return m_canvasPanel; }
    ToolSet *generalToolSet() const { return m_generalSet; }
    ToolSet *drawingToolSet() const { return m_drawingSet; }

Q_SIGNALS:
    // The window changed the document's assets.
    void assetsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolSets();
    void buildDocks();
    void installShortcuts();
    void bindDocument(Document *document, DocumentStore *store);
    void onActiveToolChanged(ToolSet *set, Tool *tool);
    void frameInitially();
    void viewEverything();

    DockManager *m_dockManager = nullptr;
    Canvas2DPanel *m_canvasPanel = nullptr;
    ToolSelectionPanel *m_basicTools = nullptr;
    ToolSelectionPanel *m_drawingTools = nullptr;
    ToolSet *m_generalSet = nullptr;
    ToolSet *m_drawingSet = nullptr;
    Tool *m_selectTool = nullptr;
    QPointer<Document> m_document;
    QPointer<Asset> m_asset;
    DocumentStore *m_store = nullptr;
    bool m_editDoneConnected = false;
    bool m_needsInitialFraming = false;
    QList<QMetaObject::Connection> m_documentConnections;
};

} // namespace Vorn
