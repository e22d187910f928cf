#pragma once

#include "render2d/SceneObject2DViewProvider.h"
#include "scene/data/SceneTransform.h"
#include "scene/data/UniqueId.h"
#include "view3d/assets/ProjectedLineArtCache.h"

#include <QList>
#include <QPainterPath>
#include <QSet>
#include <QString>
#include <QTransform>

#include <cstdio>
#include <optional>

namespace Vorn {

class AssetInstance;

// AssetInstanceViewProvider: a placed library item, drawn the way the item
// chooses (AssetInstance::effectiveRepresentation): its symbol as one
// renderable per symbol primitive (under the instance's id XOR k) with an
// invisible primary renderable that carries the union's bounds, picking and
// centre snap; or the plan projection of the 3D model parts in its outermost
// group; or a fallback path when neither gives anything.
//
// Instances are moved far more often than reshaped: while an edit transaction
// is open, a pure move translates the existing geometry, and any other rebuild
// is deferred to the next turn of the event loop (one per provider).
class AssetInstanceViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    AssetInstanceViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~AssetInstanceViewProvider() override;

    void setDocumentStore(DocumentStore *store) override;
    void doUpdate2DRepresentation() override;
    // fallbackSymbolPath: the local path drawn when the representation gives
    // nothing: a 1000 x 1000 box with both diagonals.
    virtual QPainterPath fallbackSymbolPath(AssetInstance *object);

    // symbolPath: the union of the symbol's primitive outlines (empty without a symbol).
    QPainterPath symbolPath(AssetInstance *object) const;
    QPainterPath symbolPathOrFallback(AssetInstance *object);

    bool symbolPartsActive() const { return m_symbolPartsActive; }
    bool projectedPartsActive() const { return m_projectedPartsActive; }
    bool refreshPending() const { return m_refreshPending; }

public Q_SLOTS:
    void applyTheme() override;

private:
    // The values of the last full build that a pure move may keep.
    struct LastBuild
    {
        bool built = false;
        QTransform transform;
        int representation = -1;
        SceneTransform placement; // location x and y not used
        UniqueId symbolAssetId;
        UniqueId topGroupId;
    };

    AssetInstance *assetInstance() const;
    bool tryTranslate(AssetInstance *object, const QTransform &transform, const SceneTransform &placement);
    bool buildSymbolParts(AssetInstance *object, const QTransform &transform);
    bool buildProjectedParts(AssetInstance *object);
    void applyProjectedArt(AssetInstance *object);
    void onSoupReady(const QString &key);
    void deferredRefresh();

    bool m_symbolPartsActive = false;
    bool m_projectedPartsActive = false;
    QList<PlacedArt> m_projectedParts;
    std::optional<QSet<QString>> m_awaitedSoupKeys;
    bool m_projectionAttempted = false;
    bool m_refreshPending = false;
    bool m_inDeferredRefresh = false;
    LastBuild m_lastBuild;
};

// writeProjPartLine: one "[projpart]" diagnostic line of a model part's
// projection (VORN_PROJ_PART_DEBUG).
void writeProjPartLine(std::FILE *stream, const QString &label, int faces, int segments, bool drawable,
                       double minX, double minY, double maxX, double maxY);

} // namespace Vorn
