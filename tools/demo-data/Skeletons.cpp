/*
 * Turns skeleton manifest lines into three files each: a JSON skeleton, a text atlas and a
 * one-colour page picture. readSkeletonManifest parses every line into a spec, and writeSkeletons
 * passes each spec to the two text builders and the PNG encoder. The outputs refer to one another
 * by name and size, so the attachment, the atlas region and the page must keep using the same base
 * name, width and height.
 */
#include "Content.h"

#include <cstdio>
#include <stdexcept>

#include "Png.h"

namespace demo {

namespace {

// Writes 2.0 as "2" and 1.5 as "1.5", where std::to_string would pad to six decimals. "%g" keeps
// six significant digits, which fits the buffer easily.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// "ui/hero" gives "hero"; a name without a slash comes back whole.
std::string baseName(const std::string& name) {
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// One skeleton file: a root bone, one slot showing the whole picture, the listed skins and
// animations. Each animation's length is its last key; events are declared and keyed.
std::string skeletonJson(const SkeletonSpec& s) {
    const std::string base = baseName(s.name);
    std::string j = "{\n";
    j += "  \"skeleton\": { \"hash\": \"demo\", \"spine\": \"3.6.53\", \"width\": " + std::to_string(s.width) +
         ", \"height\": " + std::to_string(s.height) + " },\n";
    j += "  \"bones\": [ { \"name\": \"root\" } ],\n";
    j += "  \"slots\": [ { \"name\": \"body\", \"bone\": \"root\", \"attachment\": \"" + base + "\" } ],\n";
    j += "  \"skins\": {";
    for (size_t i = 0; i < s.skins.size(); ++i) {
        j += std::string(i ? "," : "") + "\n    \"" + s.skins[i] + "\": { \"body\": { \"" + base +
             "\": { \"width\": " + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height) + " } } }";
    }
    j += "\n  },\n";
    j += "  \"events\": {";
    // Animations without an event are skipped, so the loop index cannot tell whether a comma is
    // due; this flag can.
    bool firstEvent = true;
    for (const auto& a : s.animations) {
        if (a.event.empty()) continue;
        j += std::string(firstEvent ? "" : ",") + " \"" + a.event + "\": {}";
        firstEvent = false;
    }
    j += " },\n";
    j += "  \"animations\": {";
    for (size_t i = 0; i < s.animations.size(); ++i) {
        const auto& a = s.animations[i];
        j += std::string(i ? "," : "") + "\n    \"" + a.name + "\": {\n";
        // Both keys hold angle 0, so the bone never turns; the second key is there for its time
        // alone.
        j += "      \"bones\": { \"root\": { \"rotate\": [ { \"time\": 0, \"angle\": 0 }, { \"time\": " +
             number(a.seconds) + ", \"angle\": 0 } ] } }";
        if (!a.event.empty())
            j += ",\n      \"events\": [ { \"time\": " + number(a.eventTime) + ", \"name\": \"" + a.event + "\" } ]";
        j += "\n    }";
    }
    j += "\n  }\n}\n";
    return j;
}

// Describes one region that fills the page, hence position 0, 0 and equal size and orig. The first
// line names the page without its folder, because the picture is written beside the atlas.
std::string atlasText(const SkeletonSpec& s) {
    const std::string size = std::to_string(s.width) + ", " + std::to_string(s.height);
    return baseName(s.name) + ".png\nsize: " + size + "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n" +
           baseName(s.name) + "\n  rotate: false\n  xy: 0, 0\n  size: " + size + "\n  orig: " + size +
           "\n  offset: 0, 0\n  index: -1\n";
}

}  // namespace

std::string skeletonPage(const std::string& name) { return name + ".png"; }

// "ui/hero 200x300 default,red idle:1.5 win:2@cheer:0.5" becomes a 200 by 300 skeleton with skins
// "default" and "red", "idle" lasting 1.5 and "win" lasting 2 with event "cheer" at 0.5. Fewer
// than four words throws, so a skeleton has at least one animation.
std::vector<SkeletonSpec> readSkeletonManifest(const std::filesystem::path& file) {
    std::vector<SkeletonSpec> result;
    for (const auto& line : readManifestLines(file)) {
        std::vector<std::string> words;
        // Repeated spaces make split return empty parts; dropping them lets manifest columns be
        // aligned.
        for (const auto& w : split(line, ' '))
            if (!w.empty()) words.push_back(w);
        if (words.size() < 4) throw std::runtime_error("skeleton line too short: " + line);
        SkeletonSpec s;
        s.name = words[0];
        const auto x = words[1].find('x');
        s.width = std::stoi(words[1].substr(0, x));
        s.height = std::stoi(words[1].substr(x + 1));
        s.skins = split(words[2], ',');
        for (size_t i = 3; i < words.size(); ++i) {
            SkeletonAnimation a;
            std::string entry = words[i];
            // The event part is cut off first because it has a colon of its own: "win:2@cheer:0.5"
            // leaves "win:2", so the search below finds the colon before the length.
            const auto at = entry.find('@');
            if (at != std::string::npos) {
                const std::string ev = entry.substr(at + 1);
                entry.erase(at);
                const auto colon = ev.rfind(':');
                a.event = ev.substr(0, colon);
                a.eventTime = std::stod(ev.substr(colon + 1));
            }
            const auto colon = entry.rfind(':');
            if (colon == std::string::npos) throw std::runtime_error("animation without length: " + line);
            a.name = entry.substr(0, colon);
            a.seconds = std::stod(entry.substr(colon + 1));
            s.animations.push_back(a);
        }
        result.push_back(s);
    }
    return result;
}

// OutputTree records names as they are first written, so the order of these three writes shows up
// in names().
void writeSkeletons(OutputTree& tree, const std::vector<SkeletonSpec>& skeletons) {
    for (const auto& s : skeletons) {
        tree.write(s.name + ".json", skeletonJson(s));
        tree.write(s.name + ".atlas", atlasText(s));
        tree.write(skeletonPage(s.name), encodeFlatPng(s.width, s.height, colourForName(s.name)));
    }
}

}  // namespace demo
