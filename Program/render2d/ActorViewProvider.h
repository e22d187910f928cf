#pragma once

#include "render2d/SymbolItem.h"
#include "render2d/ViewProvider.h"
#include "scene/data/UniqueId.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QString>

namespace Vorn {

class Actor;
class DocumentStore;

// ActorViewProvider: draws an actor (a placed asset) as the asset's flattened
// pieces at the actor's placement, one renderable per piece, plus an invisible
// proxy rectangle under the actor's own id that stands for the whole actor in
// selection, marquee picking and snapping. Pieces report the actor as their
// owner when clicked and are never snapped to.
//
// The flattening of an asset is shared by every actor of that asset on every
// canvas (symbolCache); a change of the asset or of an asset nested in it
// drops the shared flattening once per event-loop turn, and every actor then
// maps the new one. Moving, turning or recolouring an actor never flattens.
class ActorViewProvider : public ViewProvider
{
    Q_OBJECT

public:
    ActorViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~ActorViewProvider() override;

    void setOpacityOverride(double opacity) override;
    void setZOffset(double offset) override;
    void setSelectionOutlineHidden(bool hidden) override;
    void refreshVisibility() override;
    void update2DRepresentation() override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // setDocumentStore: the store that texture fills are read from; a new one rebuilds.
    void setDocumentStore(DocumentStore *store);
    const QList<UniqueId> &itemIds() const { return m_itemIds; }

    // The process-wide caches: flattenings by asset id, decoded textures by id.
    static QHash<UniqueId, SymbolItemList> &symbolCache();
    static QHash<QString, QImage> &textureCache();
    // clearSymbolCaches: drops every flattening and texture (the canvas view's
    // rebuild of all providers calls it between deleting and making providers).
    static void clearSymbolCaches();

public Q_SLOTS:
    void onAssetChanged();
    void refreshZOrderAndVisibility();

private:
    Actor *actor() const;
    void watchAssets();
    void rebuild();
    void connectCategorySources();
    void applyVisibility();
    void removeItemRenderables();
    void writeZ();
    QImage textureImage(const QString &textureId) const;

    DocumentStore *m_store = nullptr;
    QList<QMetaObject::Connection> m_assetConnections;
    QList<UniqueId> m_itemIds;
    double m_zBase = 0.0;
    double m_zOffset = 0.0;
    QList<QMetaObject::Connection> m_categoryConnections;
    bool m_selected = false;
    double m_opacityOverride = -1.0;
    bool m_selectionOutlineHidden = false;
};

} // namespace Vorn
