// Reads the JSON subset described in FORMAT.md.
#include <rapidjson/document.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/io/BoundedJson.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// A member of the wrong type counts as missing and gives the fallback. The length is passed along
// so a string with an embedded NUL is kept whole.
std::string text(const Value& object, const char* key, const std::string& fallback = "") {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString(), it->value.GetStringLength())
                                                             : fallback;
}

float number(const Value& object, const char* key, float fallback) {
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// Accepts numbers written with a fraction and cuts them toward zero: 3.7 gives 3 and -3.7 gives
// -3.
int integer(const Value& object, const char* key, int fallback) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsNumber()) return fallback;
    if (it->value.IsInt()) return it->value.GetInt();
    const double d = it->value.GetDouble();
    // Casting a double outside the int range is undefined, so such values take the fallback; d !=
    // d catches NaN.
    if (d > 2147483647.0 || d < -2147483648.0 || d != d) return fallback;
    return static_cast<int>(d);
}

// Largest "time" among the keys found below `root`. An object inside an array is a key; one
// without "time" is a key at 0. Walked with a list of its own, so the depth of the document
// never reaches the thread's stack.
void walkKeyTimes(const Value& root, float& largest, bool& found) {
    // Nodes come off the end of the list, so they are not visited in file order. That does not
    // matter, since only the maximum is wanted.
    std::vector<std::pair<const Value*, bool>> open{{&root, false}};  // node, inside an array
    while (!open.empty()) {
        // Copied out before the pop, because pushing the children can overwrite or reallocate the
        // slot it came from.
        const auto [node, insideArray] = open.back();
        open.pop_back();
        if (node->IsObject()) {
            // Objects reached through a member, such as a map from names to timelines, are only
            // descended into. For {"rotate": [{"time": 0.5}, {"time": 1.2}]} the outer object is
            // no key, the two inner ones are, and largest becomes 1.2.
            if (insideArray) {
                found = true;
                largest = std::max(largest, number(*node, "time", 0.f));
            }
            for (auto& member : node->GetObject()) open.emplace_back(&member.value, false);
        } else if (node->IsArray()) {
            // Plain numbers in an array are pushed too; they match neither branch when popped and
            // simply drop out.
            for (auto& element : node->GetArray()) open.emplace_back(&element, true);
        }
    }
}

// Keeps just the attachment names, not their bodies. A slot whose value is not an object is still
// listed, with no names.
void readSkinAttachments(const Value& slots, SkeletonSkin& skin) {
    if (!slots.IsObject()) return;
    for (auto& slot : slots.GetObject()) {
        std::vector<std::string> names;
        if (slot.value.IsObject())
            for (auto& attachment : slot.value.GetObject()) names.emplace_back(attachment.name.GetString());
        skin.attachments.emplace_back(slot.name.GetString(), std::move(names));
    }
}

// Collects the events and derives the duration as the latest key time over all timelines and
// events: a last rotate key at 1.2 and an event at 1.5 give 1.5. Needs data.eventDefaults to be
// filled already.
void readAnimation(const std::string& name, const Value& body, const SkeletonData& data,
                   SkeletonAnimation& animation) {
    animation.name = name;
    float largest = 0;
    bool found = false;
    if (body.IsObject()) {
        for (auto& member : body.GetObject()) {
            const std::string kind = member.name.GetString();
            if (kind != "events") {
                walkKeyTimes(member.value, largest, found);
                continue;
            }
            if (!member.value.IsArray()) continue;
            for (auto& key : member.value.GetArray()) {
                if (!key.IsObject()) continue;
                SkeletonEvent event;
                event.name = text(key, "name");
                auto declared = data.eventDefaults.find(event.name);
                // The whole declared event is copied first, then the key's own fields override it.
                // With a declared int of 5, a key without "int" fires 5 and one with "int": 2
                // fires 2. An undeclared event starts from zeros and an empty string.
                if (declared != data.eventDefaults.end()) event = declared->second;
                // Must follow the copy above, which would otherwise overwrite the key's time.
                event.time = number(key, "time", 0.f);
                event.intValue = integer(key, "int", event.intValue);
                event.floatValue = number(key, "float", event.floatValue);
                event.stringValue = text(key, "string", event.stringValue);
                largest = std::max(largest, event.time);
                found = true;
                animation.events.push_back(std::move(event));
            }
        }
    }
    // The sort has to be stable so that events sharing a time stay in file order.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
    animation.duration = found ? largest : 0.f;
}

}  // namespace

// The shape of the main sections is checked before anything is written to `out`. Past those checks
// the read cannot fail: bad entries are skipped or take defaults. Lists are appended to, so `out`
// should arrive freshly constructed.
bool readSkeletonJson(const std::string& source, float scale, SkeletonData& out, std::string& error) {
    rapidjson::Document doc;
    if (!parseBoundedJson(source, {kMaxSkeletonJsonDepth, kMaxSkeletonJsonBytes}, doc, error)) return false;
    if (!doc.IsObject()) {
        error = "the root is not an object";
        return false;
    }
    // Null means the section is absent, which is allowed for each section read here.
    auto member = [&](const char* key) -> const Value* {
        auto it = doc.FindMember(key);
        return it == doc.MemberEnd() ? nullptr : &it->value;
    };
    const Value* bones = member("bones");
    const Value* slots = member("slots");
    const Value* skins = member("skins");
    const Value* animations = member("animations");
    if ((bones && !bones->IsArray()) || (slots && !slots->IsArray())) {
        error = "\"bones\" and \"slots\" must be arrays";
        return false;
    }
    if (skins && !skins->IsObject() && !skins->IsArray()) {
        error = "\"skins\" must be an object or an array";
        return false;
    }
    if (animations && !animations->IsObject()) {
        error = "\"animations\" must be an object";
        return false;
    }

    if (const Value* skeleton = member("skeleton"); skeleton && skeleton->IsObject()) {
        out.width = number(*skeleton, "width", 0.f) * scale;
        out.height = number(*skeleton, "height", 0.f) * scale;
    }
    if (bones)
        for (auto& b : bones->GetArray()) {
            if (!b.IsObject()) continue;
            SkeletonBoneData bone;
            bone.name = text(b, "name");
            bone.parent = text(b, "parent");
            // Only lengths are scaled: with scale 0.5 an x of 40 becomes 20, while rotation is an
            // angle and scaleX and scaleY are ratios, so they stay as written.
            bone.x = number(b, "x", 0.f) * scale;
            bone.y = number(b, "y", 0.f) * scale;
            bone.rotation = number(b, "rotation", 0.f);
            bone.scaleX = number(b, "scaleX", 1.f);
            bone.scaleY = number(b, "scaleY", 1.f);
            out.bones.push_back(std::move(bone));
        }
    if (slots)
        for (auto& s : slots->GetArray()) {
            if (!s.IsObject()) continue;
            out.slots.push_back({text(s, "name"), text(s, "bone"), text(s, "attachment")});
        }
    // Two layouts are accepted: an object keyed by skin name, or an array of objects that carry
    // "name" and "attachments".
    if (skins && skins->IsObject()) {
        for (auto& s : skins->GetObject()) {
            SkeletonSkin skin;
            skin.name = s.name.GetString();
            readSkinAttachments(s.value, skin);
            out.skins.push_back(std::move(skin));
        }
    } else if (skins) {
        for (auto& s : skins->GetArray()) {
            if (!s.IsObject()) continue;
            SkeletonSkin skin;
            skin.name = text(s, "name");
            if (auto it = s.FindMember("attachments"); it != s.MemberEnd()) readSkinAttachments(it->value, skin);
            out.skins.push_back(std::move(skin));
        }
    }
    // Has to run before the animations, because readAnimation copies these defaults into each
    // event it finds.
    if (const Value* events = member("events"); events && events->IsObject()) {
        for (auto& e : events->GetObject()) {
            SkeletonEvent event;
            event.name = e.name.GetString();
            if (e.value.IsObject()) {
                event.intValue = integer(e.value, "int", 0);
                event.floatValue = number(e.value, "float", 0.f);
                event.stringValue = text(e.value, "string");
            }
            out.eventDefaults[event.name] = event;
        }
    }
    if (animations) {
        // Counts in file order alongside the push, so in a fresh `out` an animation's index is
        // also its position for getAnimation.
        int index = 0;
        for (auto& a : animations->GetObject()) {
            SkeletonAnimation animation;
            readAnimation(a.name.GetString(), a.value, out, animation);
            animation.index = index++;
            out.animations.push_back(std::move(animation));
        }
    }
    return true;
}

}  // namespace engine
