// A physics body as a record attached to a node: polygon shapes given as point lists in the
// node's space. Nothing is simulated; the record is what tools and tests read. A node keeps its
// body until it is destroyed or cleaned up (see NodeWatch), or another body replaces it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/math/Vec2.h"

namespace engine {

class Node;

struct PhysicsShapePolygon {
    std::vector<Vec2> points;
};

class PhysicsBody : public RefCounted {
public:
    static PhysicsBody* create();

    void addPolygon(std::vector<Vec2> points) { shapes_.push_back(PhysicsShapePolygon{std::move(points)}); }
    const std::vector<PhysicsShapePolygon>& getShapes() const { return shapes_; }

    // Retains the body for the node (null detaches).
    static void attach(Node* node, PhysicsBody* body);
    static PhysicsBody* of(const Node* node);
    static void resetForTests();

private:
    PhysicsBody() = default;
    std::vector<PhysicsShapePolygon> shapes_;
};

}  // namespace engine
