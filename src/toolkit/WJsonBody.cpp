/*
 * Builds a physics body from one named entry of a JSON export. The file and byte entry points only
 * turn their input into a string and pass it to bodyFromString, which parses it, finds the entry
 * and reads all its polygons. The body is created and attached only after that, so a failure while
 * reading leaves the node as it was.
 */
#include "toolkit/WJsonBody.h"

#include <vector>

#include <rapidjson/document.h>

#include "engine/io/BoundedJson.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

namespace {

// Writes `out` only once both members are known to be numbers, so a failed read leaves the
// caller's value alone.
bool readPoint(const rapidjson::Value& v, engine::Vec2& out) {
    if (!v.IsObject()) return false;
    auto x = v.FindMember("x");
    auto y = v.FindMember("y");
    if (x == v.MemberEnd() || y == v.MemberEnd() || !x->value.IsNumber() || !y->value.IsNumber()) return false;
    out = engine::Vec2(static_cast<float>(x->value.GetDouble()), static_cast<float>(y->value.GetDouble()));
    return true;
}

}  // namespace

WJsonBody* WJsonBody::getInstance() {
    static WJsonBody* instance = new WJsonBody();
    return instance;
}

engine::PhysicsBody* WJsonBody::bodyFromFile(engine::Node* node, const std::string& file, const std::string& name) {
    const engine::Data data = engine::FileSystem::getInstance()->readData(file);
    if (data.isNull()) return nullptr;
    return bodyFromString(node, data.asString(), name);
}

engine::PhysicsBody* WJsonBody::bodyFromData(engine::Node* node, const char* bytes, std::size_t size,
                                             const std::string& name) {
    if (!bytes) return nullptr;
    // The explicit size means the bytes need no closing NUL.
    return bodyFromString(node, std::string(bytes, size), name);
}

engine::PhysicsBody* WJsonBody::bodyFromString(engine::Node* node, const std::string& json, const std::string& name) {
    if (!node) return nullptr;
    rapidjson::Document doc;
    std::string error;
    if (!engine::parseBoundedJson(json, {kMaxDepth, kMaxBytes}, doc, error) || !doc.IsObject()) return nullptr;
    auto bodies = doc.FindMember("rigidBodies");
    if (bodies == doc.MemberEnd() || !bodies->value.IsArray()) return nullptr;
    for (const rapidjson::Value& entry : bodies->value.GetArray()) {
        // Entries ahead of the match are checked too: one that is no object or has no string name
        // rejects the document, while entries after the match are not looked at.
        if (!entry.IsObject()) return nullptr;
        auto entryName = entry.FindMember("name");
        if (entryName == entry.MemberEnd() || !entryName->value.IsString()) return nullptr;
        // The first entry of the name wins when it occurs twice.
        if (name != entryName->value.GetString()) continue;

        engine::Vec2 origin;
        auto originMember = entry.FindMember("origin");
        // A missing origin is accepted, but one that is present and malformed is a failure.
        if (originMember != entry.MemberEnd() && !readPoint(originMember->value, origin)) return nullptr;
        auto polygons = entry.FindMember("polygons");
        if (polygons == entry.MemberEnd() || !polygons->value.IsArray()) return nullptr;
        std::vector<std::vector<engine::Vec2>> shapes;
        for (const rapidjson::Value& polygon : polygons->value.GetArray()) {
            if (!polygon.IsArray() || polygon.Size() < 3) return nullptr;
            std::vector<engine::Vec2> points;
            for (const rapidjson::Value& p : polygon.GetArray()) {
                engine::Vec2 point;
                if (!readPoint(p, point)) return nullptr;
                // With origin (10, 20) the point (15, 18) becomes (5, -2).
                points.push_back(point - origin);
            }
            shapes.push_back(std::move(points));
        }
        engine::PhysicsBody* body = engine::PhysicsBody::create();
        // An empty "polygons" array passes the checks and gives a body to which no polygon is
        // added.
        for (auto& points : shapes) body->addPolygon(std::move(points));
        engine::PhysicsBody::attach(node, body);
        return body;
    }
    return nullptr;
}
