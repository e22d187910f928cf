#pragma once

#include <QColor>
#include <QByteArray>
#include <QSet>

#include <glm/mat4x4.hpp>

#include <array>

namespace Vorn {

class DocumentObject;
class SceneObject;

// Viewport3DObjectDirt: which objects the object passes must look at again:
// all of them, or those under the outermost groups of the objects that
// announced a change since the last pass (a member of a group takes its
// placement from the groups above it and its look from a drawing in the
// group, so a change anywhere in the group may change it).
struct Viewport3DObjectDirt
{
    bool all = true;
    // The outermost groups of the announced objects, and the announced
    // objects themselves (one that was outermost until it was put into a
    // group is the kept top of its members).
    QSet<const void *> tops;

    // topOf: the last scene group up the object's parent links (the object
    // itself without one).
    static const SceneObject *topOf(const SceneObject *object);
    [[nodiscard]] bool isDirty(const SceneObject *object) const
    {
        return all || (!tops.isEmpty() && tops.contains(topOf(object)));
    }
    // isDirtyUnder: the same for an object whose top was kept: a move into
    // or out of a group announces the groups and the object moved, so a kept
    // top stays right for every clean object.
    [[nodiscard]] bool isDirtyUnder(const void *keptTop) const
    {
        return all || (!tops.isEmpty() && tops.contains(keptTop));
    }
};

// Viewport3DObjectInputs: the settings outside the objects that the object
// passes read; any change of them makes every object dirty.
struct Viewport3DObjectInputs
{
    int renderMode = -1;
    double originX = 0.0;
    double originY = 0.0;
    const void *excluded = nullptr;
    qsizetype excludedSize = 0;
    bool dark = false;
    std::array<int, 3> categoryModes{};
    std::array<const DocumentObject *, 3> actives{};
    bool instancing = false;
    int minPlacements = 0;
    int maxGroups = 0;

    bool operator==(const Viewport3DObjectInputs &) const = default;
};

// Viewport3DMeshFacts: what the object passes read of a mesh object, kept
// while the mesh is not dirty: whether it is a plain vertex mesh drawn in the
// scene, its category opacity, world matrix (and whether every element is a
// drawable number), look, mesh hash and vertex count, the key of its look
// among equal meshes, and for the world boxes its placement (pivot taken
// off) and the object that owns its box.
struct Viewport3DMeshFacts
{
    bool known = false;
    const void *top = nullptr;
    bool plain = false;
    double opacity = 1.0;
    glm::dmat4 matrix{1.0};
    bool finite = true;
    QColor fill;
    QColor edge;
    double edgeWidth = 1.0;
    quint64 hash = 0;
    qint64 count = 0;
    QByteArray groupKey;
    glm::dmat4 placement{1.0};
    const DocumentObject *owner = nullptr;
    bool boxed = false;
};

} // namespace Vorn
