/*
 * Turns a JSON sheet into registered sprite frames in two passes. The first checks the entries and
 * collects them in a plain list; the second creates the frames and hands them to the frame cache,
 * so an error halfway through leaves that cache as it was. The picture is loaded before the first
 * pass because the rectangles are checked against its pixel size.
 */
#include "engine/sprite/SpriteSheet.h"

#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Texture2D.h"
#include "engine/image/TextureCache.h"
#include "engine/io/BoundedJson.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

namespace {

// False means the sheet must be refused: the member has the wrong type, or is missing although
// required. A missing optional member gives true and leaves `out` as it was.
bool number(const rapidjson::Value& object, const char* name, float& out, bool required) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return !required;
    if (!it->value.IsNumber()) return false;
    out = static_cast<float>(it->value.GetDouble());
    return true;
}

// One checked entry, held back until the whole sheet has passed.
struct Parsed {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

}  // namespace

int loadSpriteSheet(const std::string& sheetFile, const std::string& textureFile) {
    const Data data = FileSystem::getInstance()->readData(sheetFile);
    if (data.isNull()) {
        log("sprite sheet not found: %s", sheetFile.c_str());
        return -1;
    }
    auto fail = [&](const char* why) {
        log("sprite sheet %s: %s", sheetFile.c_str(), why);
        return -1;
    };
    rapidjson::Document doc;
    std::string error;
    if (!parseBoundedJson(data.asString(), {kMaxSpriteSheetDepth, kMaxSpriteSheetBytes}, doc, error))
        return fail(error.c_str());
    if (!doc.IsObject()) return fail("not a JSON object");
    auto frames = doc.FindMember("frames");
    if (frames == doc.MemberEnd() || !frames->value.IsObject()) return fail("no frames object");

    std::string picture = textureFile;
    if (picture.empty()) {
        auto meta = doc.FindMember("meta");
        if (meta == doc.MemberEnd() || !meta->value.IsObject()) return fail("no picture");
        auto image = meta->value.FindMember("image");
        if (image == meta->value.MemberEnd() || !image->value.IsString()) return fail("no picture");
        const std::size_t slash = sheetFile.find_last_of('/');
        // The slash is kept, so "ui/a.json" naming "a.png" gives "ui/a.png"; a sheet path without
        // a slash leaves the image name as it is.
        picture = (slash == std::string::npos ? std::string() : sheetFile.substr(0, slash + 1)) +
                  image->value.GetString();
    }
    Texture2D* texture = TextureCache::getInstance()->load(picture);
    if (!texture) return fail("picture not loaded");
    // Holds a reference of its own, so the texture lasts through both loops whatever the cache
    // does with its own.
    RefPtr<Texture2D> keep(texture);

    std::vector<Parsed> parsed;
    for (auto& member : frames->value.GetObject()) {
        const rapidjson::Value& entry = member.value;
        if (!entry.IsObject()) return fail("a frame is not an object");
        auto frame = entry.FindMember("frame");
        if (frame == entry.MemberEnd() || !frame->value.IsObject()) return fail("a frame has no rectangle");
        Parsed p;
        p.name = member.name.GetString();
        float x = 0, y = 0, w = 0, h = 0;
        if (!number(frame->value, "x", x, true) || !number(frame->value, "y", y, true) ||
            !number(frame->value, "w", w, true) || !number(frame->value, "h", h, true)) {
            return fail("a rectangle is not four numbers");
        }
        // Touching the edge is allowed: in a picture 64 pixels wide, x 32 with w 32 passes and x
        // 33 with w 32 does not. An empty rectangle is refused.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > texture->getPixelsWide() ||
            y + h > texture->getPixelsHigh()) {
            return fail("a rectangle lies outside the picture");
        }
        p.rect = Rect(x, y, w, h);
        auto rotated = entry.FindMember("rotated");
        if (rotated != entry.MemberEnd()) {
            if (!rotated->value.IsBool()) return fail("rotated is not a boolean");
            p.rotated = rotated->value.GetBool();
        }
        auto offset = entry.FindMember("offset");
        if (offset != entry.MemberEnd()) {
            // The offset may be left out, but once present it needs both coordinates.
            if (!offset->value.IsObject() || !number(offset->value, "x", p.offset.x, true) ||
                !number(offset->value, "y", p.offset.y, true)) {
                return fail("offset is not a point");
            }
        }
        // An entry without "sourceSize" counts as untrimmed.
        p.original = Size(w, h);
        auto source = entry.FindMember("sourceSize");
        if (source != entry.MemberEnd()) {
            float sw = 0, sh = 0;
            if (!source->value.IsObject() || !number(source->value, "w", sw, true) ||
                !number(source->value, "h", sh, true)) {
                return fail("sourceSize is not a size");
            }
            p.original = Size(sw, sh);
        }
        parsed.push_back(p);
    }
    // No entry can fail the sheet from here on. A name that is already registered gets the new
    // frame.
    for (const Parsed& p : parsed) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, p.rect, p.rotated, p.offset, p.original);
        if (frame) SpriteFrameCache::getInstance()->add(frame, p.name);
    }
    return static_cast<int>(parsed.size());
}

}  // namespace engine
