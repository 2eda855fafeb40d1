// Physics bodies for nodes from a physics-editor export:
//   { "rigidBodies": [ { "name": "...", "origin": { "x": .., "y": .. },
//                        "polygons": [ [ { "x": .., "y": .. }, ... ], ... ] } ] }
// The entry whose "name" matches gives one polygon shape per polygon, each point taken relative
// to "origin" (point - origin, in the node's points; a missing origin is (0, 0)). A document that
// does not parse, has members of the wrong type, a polygon of fewer than three points, or no
// entry of that name gives no body; so does a document past the bounds below.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Node;
class PhysicsBody;
}  // namespace engine

class WJsonBody {
public:
    // An export nests six levels (the root, "rigidBodies", an entry, "polygons", a polygon, a
    // point); the bound leaves room for the shapes other editors add and refuses anything deeper.
    static constexpr int kMaxDepth = 16;
    // An export for the whole game's bodies is tens of kilobytes.
    static constexpr std::size_t kMaxBytes = 4u * 1024 * 1024;

    static WJsonBody* getInstance();

    // Each attaches the body to `node` and returns it, or returns null and attaches nothing.
    engine::PhysicsBody* bodyFromFile(engine::Node* node, const std::string& file, const std::string& name);
    engine::PhysicsBody* bodyFromString(engine::Node* node, const std::string& json, const std::string& name);
    engine::PhysicsBody* bodyFromData(engine::Node* node, const char* bytes, std::size_t size,
                                      const std::string& name);

private:
    WJsonBody() = default;
};
