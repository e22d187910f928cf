#include "tools/csg/Node.h"

#include "tools/csg/PlaneSplit.h"

#include <utility>

namespace Vorn::Csg {

namespace {

// Splits every polygon of `list` by `plane`: front parts go to the list
// returned, back parts stay in `list` (its storage reused: a back part is
// never written ahead of the one being read), coplanar ones to `coplanar`, or
// with the front or back parts by their facing when it is null.
std::vector<Polygon> nodeSplitPolygons(const Plane &plane, std::vector<Polygon> &list,
                                      std::vector<Polygon> *coplanar)
{
    std::vector<Polygon> frontList;
    std::size_t kept = 0;
    const auto keepBack = [&list, &kept](Polygon &&p) {
        if (&list[kept] != &p) // a moved-to-itself vector would empty itself
            list[kept] = std::move(p);
        ++kept;
    };
    const auto toFront = [&frontList](Polygon &&p) { frontList.push_back(std::move(p)); };
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (coplanar) {
            const auto toCoplanar = [coplanar](Polygon &&p) { coplanar->push_back(std::move(p)); };
            splitPolygonInto(plane, std::move(list[i]), toCoplanar, toCoplanar, toFront, keepBack);
        } else {
            splitPolygonInto(plane, std::move(list[i]), toFront, keepBack, toFront, keepBack);
        }
    }
    list.resize(kept);
    return frontList;
}

} // namespace

Node::~Node()
{
    // Detach the subtrees first so that no destructor below recurses: every
    // node on the stack has lost its children before it is destroyed.
    std::vector<std::unique_ptr<Node>> pending;
    if (m_back)
        pending.push_back(std::move(m_back));
    if (m_front)
        pending.push_back(std::move(m_front));
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        node->m_polygons.clear();
        if (node->m_back)
            pending.push_back(std::move(node->m_back));
        if (node->m_front)
            pending.push_back(std::move(node->m_front));
    }
}

void Node::build(std::vector<Polygon> polygons)
{
    // Each node receives exactly one list per call (from its parent's split),
    // so the order in which pending lists are handled does not matter.
    std::vector<std::pair<Node *, std::vector<Polygon>>> pending;
    pending.emplace_back(this, std::move(polygons));
    while (!pending.empty()) {
        auto [node, list] = std::move(pending.back());
        pending.pop_back();
        if (list.empty())
            continue;
        if (!node->m_plane.valid)
            node->m_plane = list.front().plane;
        std::vector<Polygon> frontList = nodeSplitPolygons(node->m_plane, list, &node->m_polygons);
        if (!frontList.empty()) {
            if (!node->m_front)
                node->m_front = std::make_unique<Node>();
            pending.emplace_back(node->m_front.get(), std::move(frontList));
        }
        if (!list.empty()) {
            if (!node->m_back)
                node->m_back = std::make_unique<Node>();
            pending.emplace_back(node->m_back.get(), std::move(list));
        }
    }
}

std::vector<Polygon> Node::clipPolygons(std::vector<Polygon> polygons) const
{
    std::vector<Polygon> result;
    if (!m_plane.valid)
        return polygons;
    // Depth first, front before back: a frame's front results all come out
    // before its back frame is taken off the stack.
    std::vector<std::pair<const Node *, std::vector<Polygon>>> pending;
    pending.emplace_back(this, std::move(polygons));
    while (!pending.empty()) {
        auto [node, list] = std::move(pending.back());
        pending.pop_back();
        if (!node->m_plane.valid) {
            for (Polygon &polygon : list)
                result.push_back(std::move(polygon));
            continue;
        }
        std::vector<Polygon> frontList = nodeSplitPolygons(node->m_plane, list, nullptr);
        std::vector<Polygon> &backList = list;
        // Back parts without a back child lie inside the solid and are dropped.
        if (node->m_back && !backList.empty())
            pending.emplace_back(node->m_back.get(), std::move(backList));
        if (node->m_front) {
            if (!frontList.empty())
                pending.emplace_back(node->m_front.get(), std::move(frontList));
        } else {
            for (Polygon &polygon : frontList)
                result.push_back(std::move(polygon));
        }
    }
    return result;
}

void Node::clipTo(const Node &other)
{
    std::vector<Node *> pending{this};
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        node->m_polygons = other.clipPolygons(std::move(node->m_polygons));
        if (node->m_back)
            pending.push_back(node->m_back.get());
        if (node->m_front)
            pending.push_back(node->m_front.get());
    }
}

void Node::invert()
{
    std::vector<Node *> pending{this};
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        for (Polygon &polygon : node->m_polygons)
            polygon.flip();
        node->m_plane.flip();
        std::swap(node->m_front, node->m_back);
        if (node->m_back)
            pending.push_back(node->m_back.get());
        if (node->m_front)
            pending.push_back(node->m_front.get());
    }
}

void Node::allPolygons(std::vector<Polygon> &out) const
{
    std::vector<const Node *> pending{this};
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        out.insert(out.end(), node->m_polygons.begin(), node->m_polygons.end());
        if (node->m_back)
            pending.push_back(node->m_back.get());
        if (node->m_front)
            pending.push_back(node->m_front.get());
    }
}

} // namespace Vorn::Csg
