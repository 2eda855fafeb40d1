/*
 * Builds the generated source as one string, leaving the writing of it to the caller. The text
 * runs from a header note through the level points and the decorations to two accessor functions.
 * The number of entries is not checked here: the emitted arrays are sized by kLevelCount and
 * kDecorationCount, and surplus entries would stop the generated source from compiling.
 */
#include "TableWriter.h"

#include <cstdio>

namespace maplayout_tool {

namespace {

// Six significant digits, as the given points are written, always as a float literal.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", v);
    std::string s = text;
    // A whole value such as 150 prints without a point, and "150f" is not valid C++, so it becomes
    // "150.0f". Exponent forms like "1e-05" are valid with just the suffix.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

std::string point(const Point& p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }

// The result is pasted in as code, so it must match the enumerator's spelling in the generated
// source.
const char* parentName(Parent p) {
    switch (p) {
        case Parent::ScrollView: return "DecorationParent::ScrollView";
        case Parent::LowerLayer: return "DecorationParent::LowerLayer";
        case Parent::UpperLayer: return "DecorationParent::UpperLayer";
    }
    return "";
}

}  // namespace

std::string layoutSource(const std::vector<Point>& tablePoints, const std::vector<DecorationEntry>& decorations) {
    std::string s;
    s += "// The world map's layout tables, written by tools/map-layout (run it again to re-author them;\n";
    s += "// hand edits are lost then). Level points are map points before a big node's raise.\n";
    s += "#include \"scenes/MapLayout.h\"\n\nnamespace maplayout {\n\nnamespace {\n\n";
    // The outer braces are for std::array, the inner ones for the array it holds.
    s += "constexpr std::array<engine::Vec2, kLevelCount> kLevelPoints = {{\n";
    for (size_t i = 0; i < tablePoints.size(); ++i)
        s += "    " + point(tablePoints[i]) + ",  // " + std::to_string(i + 1) + "\n";
    s += "}};\n\n";
    s += "// name, sprite, parent, z, position, animation, time scale, start delay, loop, repeat delay\n";
    s += "constexpr std::array<Decoration, kDecorationCount> kDecorations = {{\n";
    for (const DecorationEntry& d : decorations) {
        // The fields initialise Decoration by position, so their order must follow its members.
        // Names and animations go in unescaped and must hold no quotes or backslashes. An empty
        // animation becomes nullptr, not "".
        s += "    {\"" + d.name + "\", " + (d.sprite ? "true" : "false") + ", " + parentName(d.parent) + ", " +
             std::to_string(d.z) + ", " + point(d.position) + ", " +
             (d.animation.empty() ? std::string("nullptr") : "\"" + d.animation + "\"") + ", " + number(d.timeScale) +
             ", " + number(d.startDelay) + ", " + (d.loop ? "true" : "false") + ", " + number(d.repeatDelay) + "},\n";
    }
    s += "}};\n\n}  // namespace\n\n";
    s += "const std::array<engine::Vec2, kLevelCount>& levelPoints() { return kLevelPoints; }\n\n";
    s += "const std::array<Decoration, kDecorationCount>& decorations() { return kDecorations; }\n\n";
    s += "}  // namespace maplayout\n";
    return s;
}

}  // namespace maplayout_tool
