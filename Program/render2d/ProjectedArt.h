#pragma once

#include "render2d/ProjectedArtPart.h"
#include "render2d/ProjectedGeometry.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPainterPath>
#include <QString>

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace Vorn {

class DocumentAssetStore;
class RigMemberObject;
class SceneObject;
class SceneObject2D;

// The plan projection of 3D content that 2D views draw for models, tilted 2D
// objects and the 3D halves of computed-geometry objects. Art made here is in
// world plan coordinates (its part placement is the identity), edges as point
// pairs and faces as triangles with their heights.

// ProjectedArtStyle: the colours of projected art: faces in `fillColor` at
// `opacity`, edges in `edgeColor`.
struct ProjectedArtStyle
{
    QColor fillColor;
    QColor edgeColor;
    double opacity = 0.85;
};

// outermostSceneGroup: the last scene group up the object's "ParentGroup"
// chain (a cycle ends the climb), or the object itself without a parent group.
SceneObject *outermostSceneGroup(SceneObject *object);

// meshPartsOf: the mesh-bearing leaves below the object, depth first (a mesh
// object with vertices or a model asset id; else its children).
QList<SceneObject *> meshPartsOf(SceneObject *object);

// classifyMeshPart: the part's mesh seen from above: its edge lines (its
// triangle edges when it has none) and its faces, through its world
// placement. A mesh from a model asset comes from the mesh cache; while the
// cache does not have it the art is empty (the cache announces it later).
ProjectedArtPart classifyMeshPart(SceneObject *part, const DocumentAssetStore *assets, bool lighting);

// projectedOutlineArt: the 2D object's outline (48 segments a turn) turned by
// its full world rotation and flattened into plan, with a face ring when the
// object is closed.
ProjectedArtPart projectedOutlineArt(const SceneObject2D *object);

// rigMemberTrussArt: the procedural truss of the part's rig member when the
// part belongs to a truss member whose own mesh is not the part; empty otherwise.
ProjectedArtPart rigMemberTrussArt(SceneObject *part, bool lighting);

// addPipeTicks: cross ticks every 5000 units along a pipe member longer than
// 5000 (from its middle both ways, within half its length); nothing for other
// members or none.
void addPipeTicks(ProjectedGeometry &geometry, const RigMemberObject *member, const ProjectedArtStyle &style);

// projectedArtStyle: edges in the object's stroke colour (the theme's when it
// is invisible), faces in its fill colour, at 0.85 opacity; the object's
// colours as shown over a dark or a light ground (groundInk).
ProjectedArtStyle projectedArtStyle(const SceneObject *object, bool darkGround);

// buildProjectedArtGeometry: appends the part's edges and faces, placed by its
// offset and rotation, to the geometry, and its edges to the path.
void buildProjectedArtGeometry(ProjectedGeometry &geometry, QPainterPath &path, const ProjectedArtPart &part,
                               const ProjectedArtStyle &style);

// MeshSoupCache: the process-wide source of the triangle soups of model
// assets (three points per triangle). Two roads lead to it:
//  - the plan projection asks `soup(key)` for mesh-coordinate triangles
//    through an installed lookup;
//  - the 3D views ask `soupFor` for the soup of an asset (and optionally one
//    part of it) in metres with Y up, read from the asset's bytes by the
//    installed reader (the model asset code installs one). The first request
//    of a key reads it, in the background unless the cache is synchronous,
//    and announces it through soupReady (emitted on the GUI thread); a key
//    whose bytes cannot be read stays without a soup.
class MeshSoupCache : public QObject
{
    Q_OBJECT

public:
    using Soup = std::shared_ptr<const std::vector<glm::dvec3>>;
    using Lookup = std::function<Soup(const QString &key)>;
    using Loader = std::function<QByteArray()>;
    using Reader = std::function<Soup(const QByteArray &bytes, const QString &format, const QString &partKey)>;

    static MeshSoupCache *instance();
    void setLookup(Lookup lookup) { m_lookup = std::move(lookup); }
    // soup: the triangles of the key, or null while they are not available.
    Soup soup(const QString &key) const { return m_lookup ? m_lookup(key) : nullptr; }

    void setReader(Reader reader) { m_reader = std::move(reader); }
    [[nodiscard]] bool hasReader() const { return bool(m_reader); }
    void setSynchronous(bool on) { m_synchronous = on; }
    [[nodiscard]] bool isSynchronous() const { return m_synchronous; }
    // soupFor: the soup of (asset, part) when ready; null while it loads or
    // when it cannot be made. `loader` gives the asset's bytes; it is called
    // on this thread, once per key.
    Soup soupFor(const QString &assetId, const QString &format, const QString &partKey, const Loader &loader);
    [[nodiscard]] bool isPending(const QString &assetId, const QString &partKey) const;
    // forget: drops every loaded soup (a new document store).
    void forget();

Q_SIGNALS:
    void soupReady(const QString &key);

private:
    struct Slot
    {
        Soup soup;
        bool pending = false;
        bool failed = false;
    };

    Lookup m_lookup;
    Reader m_reader;
    bool m_synchronous = false;
    QHash<QString, Slot> m_slots;
    quint64 m_generation = 0;
};

} // namespace Vorn
