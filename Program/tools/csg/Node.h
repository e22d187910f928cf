#pragma once

#include "tools/csg/Plane.h"
#include "tools/csg/Polygon.h"

#include <memory>
#include <vector>

namespace Vorn::Csg {

// Node: one node of a BSP tree of the solid kernel: the splitting plane, the
// polygons lying in it (facing either way) and the front and back subtrees,
// each owned exclusively. The splitter of a node is always the first polygon of
// the list it is built from, so the tree of a convex solid is a chain as deep as
// its polygon count; every operation therefore walks the tree with an explicit
// stack, never by recursion, and the destructor takes the subtrees apart the
// same way.
class Node
{
public:
    Node() = default;
    ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    // build: files the polygons into the tree. An unbuilt node takes the first
    // polygon's plane; polygons in a node's plane stay there, the others descend,
    // creating children as needed. Building again extends the tree below its leaves.
    void build(std::vector<Polygon> polygons);
    // clipPolygons: the parts of `polygons` outside the solid this tree bounds,
    // front parts before back parts at every node.
    std::vector<Polygon> clipPolygons(std::vector<Polygon> polygons) const;
    // clipTo: removes from every node the parts of its polygons inside `other`.
    void clipTo(const Node &other);
    // invert: turns the solid inside out (planes, polygons and children swap sides).
    void invert();
    // allPolygons: appends copies of every polygon, node before front subtree
    // before back subtree.
    void allPolygons(std::vector<Polygon> &out) const;

    const Plane &plane() const { return m_plane; }
    const Node *front() const { return m_front.get(); }
    const Node *back() const { return m_back.get(); }
    const std::vector<Polygon> &polygons() const { return m_polygons; }

private:
    Plane m_plane;
    std::unique_ptr<Node> m_front;
    std::unique_ptr<Node> m_back;
    std::vector<Polygon> m_polygons;
};

} // namespace Vorn::Csg
