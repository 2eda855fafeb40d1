/*
 * Checks a generated demo data tree against the manifests it is built from and against the rules
 * that levels, texts, fonts and packs must keep. The entry function makes one Checker and runs its
 * passes in turn; they share a list of problem texts, so a run reports what it finds instead of
 * stopping at the first fault, and an empty list means success. The level pass also gathers the
 * features the levels use and then reports those that none of them covers. A separate function
 * compares two trees file by file, for example to see whether two runs gave the same output.
 */
#include "Check.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <rapidjson/document.h>

#include "Codecs.h"
#include "Content.h"
#include "toolkit/TextTableFormat.h"
#include "LevelFile.h"
#include "Levels.h"
#include "Pictures.h"
#include "Png.h"
#include "Util.h"

namespace demo {

namespace fs = std::filesystem;

namespace {

// Holds the options by reference, so they must outlive it. A failed expect only records the
// problem and lets the pass go on; where later steps depend on the result, the code calls fail and
// then returns or continues.
struct Checker {
    const GeneratorOptions& o;
    std::vector<std::string> problems;

    fs::path res() const { return o.demo / "Resources_encrytion"; }
    bool exists(const std::string& name) const { return fs::is_regular_file(res() / name); }
    std::string read(const std::string& name) const { return readFile(res() / name); }
    void fail(const std::string& p) { problems.push_back(p); }
    void expect(bool ok, const std::string& p) {
        if (!ok) fail(p);
    }

    // Goes from the manifest to the files and then from the texture list back to the files, so
    // both a missing picture and a stray list entry are noticed.
    void pictures() {
        const auto lines = readPictureManifest(o.assets / "pictures/pictures.manifest");
        for (const auto& p : expandPictures(lines)) {
            if (!exists(p.name)) {
                fail("missing picture " + p.name);
                continue;
            }
            const PngInfo info = readPngHeader(read(p.name));
            // Colour type 6 is PNG's truecolour with alpha.
            expect(info.ok && info.colourType == 6 && info.bitDepth == 8, p.name + " is not an 8-bit RGBA PNG");
            expect(info.width == p.width && info.height == p.height,
                   p.name + " is " + std::to_string(info.width) + "x" + std::to_string(info.height) + ", the manifest says " +
                       std::to_string(p.width) + "x" + std::to_string(p.height));
        }
        // A family's frame count decides how long it plays: no frame beyond either end.
        for (const auto& l : lines)
            if (l.family) {
                // For a family whose last frame is 7, a file for frame 8 would lengthen the
                // animation. The frame before the first is checked too, unless the family starts
                // at 0 or another manifest line with the same pattern covers that index.
                expect(!exists(formatName(l.pattern, l.last + 1)), formatName(l.pattern, l.last + 1) + " extends its family");
                if (l.first > 0)
                    expect(!exists(formatName(l.pattern, l.first - 1)) ||
                               std::any_of(lines.begin(), lines.end(), [&](const PictureLine& m) {
                                   return m.pattern == l.pattern && m.first <= l.first - 1 && l.first - 1 <= m.last;
                               }),
                           formatName(l.pattern, l.first - 1) + " extends its family");
            }
        // A missing list reads as empty text, so it shows up as a mismatch here rather than
        // needing a case of its own.
        const std::string list = exists("data.txt") ? read("data.txt") : "";
        expect(list == textureList(lines), "data.txt is not the texture list of the manifest");
        int empty = 0;
        auto names = split(list, '|');
        // A closing "|" leaves an empty last piece that is no entry. In "a|b||c|" that piece is
        // dropped and the one between b and c is counted, which gives the single empty name
        // expected below.
        if (!names.empty() && names.back().empty()) names.pop_back();
        for (const auto& n : names) {
            if (n.empty()) ++empty;
            else expect(exists(n), "data.txt names a missing picture " + n);
        }
        expect(empty == 1, "data.txt holds " + std::to_string(empty) + " empty names, not one");
        for (const auto& l : lines)
            if (l.tileset) expect(std::find(names.begin(), names.end(), l.pattern) == names.end(), "data.txt lists the tileset " + l.pattern);
    }

    void sounds() {
        const auto names = expandNameManifest(o.assets / "sounds/sounds.manifest");
        // The set drops duplicates, so a smaller size than the list means that some name occurs
        // twice.
        std::set<std::string> distinct(names.begin(), names.end());
        expect(distinct.size() == names.size(), "the sound list names a file twice");
        for (const auto& n : names) {
            if (!exists(n)) {
                fail("missing sound " + n);
                continue;
            }
            const std::string b = read(n);
            // An MPEG frame starts with eleven set bits: a byte FF and the top three bits of the
            // next. A second byte FB passes, since FB & E0 is E0; a file that opens with an "ID3"
            // tag does not. The casts matter where char is signed, and the size test comes first
            // to guard the indexing.
            expect(b.size() > 4 && static_cast<unsigned char>(b[0]) == 0xFF && (static_cast<unsigned char>(b[1]) & 0xE0) == 0xE0,
                   n + " does not start with an MPEG frame header");
        }
    }

    // Checks the raw bytes first and then the parsed table, because the preamble and the CR LF
    // endings are properties of the file's raw text. Keys are compared in both directions: listed
    // but without text, and present but unlisted.
    void texts() {
        if (!exists("strings.data")) return fail("missing strings.data");
        const std::string data = read("strings.data");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        expect(data.rfind("strings 1|\n", 0) == 0, "strings.data does not start with its preamble line");
        expect(data.find("|\r\n") != std::string::npos, "strings.data has no line ending in CR LF");
        const auto table = texttable::parse(data);
        const auto keys = readTextKeys(o.assets / "text/keys.manifest");
        std::set<std::string> wanted;
        bool lineBreak = false;
        for (const auto& [key, isFormat] : keys) {
            wanted.insert(key);
            auto it = table.find(key);
            if (it == table.end() || it->second.empty()) {
                fail("strings.data has no text for " + key);
                continue;
            }
            const std::string& t = it->second;
            // Gathered over all the texts: a single one with a line break is enough for the check
            // after the loops.
            lineBreak |= t.find('\n') != std::string::npos;
            // Counting the signs catches more than looking for "%d" would: "%d%%" holds three and
            // is refused as a format, and "5%" is refused as a plain text.
            const size_t percents = static_cast<size_t>(std::count(t.begin(), t.end(), '%'));
            if (isFormat) expect(percents == 1 && t.find("%d") != std::string::npos, key + " is not a format with exactly one %d");
            else expect(percents == 0, key + " holds a \"%\" though it is shown as it is");
        }
        for (const auto& [key, text] : table) expect(wanted.count(key) != 0, "strings.data holds an unlisted key \"" + key + "\"");
        expect(lineBreak, "no text of strings.data holds a line break");
    }

    void skeletons() {
        for (const auto& s : readSkeletonManifest(o.assets / "skeletons/skeletons.manifest")) {
            if (!exists(s.name + ".json") || !exists(s.name + ".atlas")) {
                fail("missing skeleton " + s.name);
                continue;
            }
            rapidjson::Document doc;
            const std::string json = read(s.name + ".json");
            doc.Parse(json.c_str(), json.size());
            // The order of these tests matters, as looking up a member is only valid on an object
            // and reading one only when it exists.
            if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("animations") || !doc["animations"].IsObject()) {
                fail(s.name + ".json does not parse");
                continue;
            }
            std::vector<std::string> skins;
            if (doc.HasMember("skins") && doc["skins"].IsObject())
                for (auto it = doc["skins"].MemberBegin(); it != doc["skins"].MemberEnd(); ++it) skins.push_back(it->name.GetString());
            // Compares whole vectors, so the order of the skins counts as well as their names. A
            // skeleton without a skins object gives an empty list.
            expect(skins == s.skins, s.name + " has other skins than listed");
            const auto& anims = doc["animations"];
            // Animations are matched with the manifest by position, not by name, so a changed
            // order is reported. If the file has too many, the loop breaks with i equal to the
            // listed count, and the check for missing ones after the loop stays quiet.
            size_t i = 0;
            for (auto it = anims.MemberBegin(); it != anims.MemberEnd(); ++it, ++i) {
                if (i >= s.animations.size()) {
                    fail(s.name + " has more animations than listed");
                    break;
                }
                const auto& want = s.animations[i];
                expect(want.name == it->name.GetString(), s.name + " animation " + std::to_string(i) + " is not " + want.name);
                double longest = 0;
                std::vector<std::pair<std::string, double>> events;
                // The length of an animation is its latest key time. The walk covers the events
                // too, so an event after the last movement lengthens it.
                walkTimes(it->value, longest);
                if (it->value.HasMember("events") && it->value["events"].IsArray())
                    for (const auto& e : it->value["events"].GetArray())
                        events.emplace_back(e["name"].GetString(), e["time"].GetDouble());
                // Times are floating-point numbers, so they are compared with a small tolerance.
                expect(std::abs(longest - want.seconds) < 1e-9, s.name + " " + want.name + " does not last " + std::to_string(want.seconds));
                // The manifest lists at most one event for an animation: with none listed the file
                // must have none, otherwise exactly that one at its time.
                if (want.event.empty()) expect(events.empty(), s.name + " " + want.name + " has unlisted events");
                else
                    expect(events.size() == 1 && events[0].first == want.event && std::abs(events[0].second - want.eventTime) < 1e-9,
                           s.name + " " + want.name + " lacks its event " + want.event);
            }
            expect(i == s.animations.size(), s.name + " lacks listed animations");
            expect(doc["skeleton"]["width"].GetInt() == s.width && doc["skeleton"]["height"].GetInt() == s.height,
                   s.name + " has other bounds than listed");
            const std::string atlas = read(s.name + ".atlas");
            // The page's file name is taken from the first line of the atlas and is relative to
            // the atlas's own folder: for a skeleton "a/b" the folder is "a/" and the page is
            // looked for there.
            const std::string page = split(atlas, '\n')[0];
            const std::string folder = s.name.find('/') == std::string::npos ? "" : s.name.substr(0, s.name.rfind('/') + 1);
            expect(exists(folder + page), s.name + ".atlas names a missing page " + page);
        }
    }

    // Raises `longest` to the largest numeric "time" at any depth, whatever kind of timeline holds
    // it. With keys at 0, 0.5 and 1.25 the result is 1.25. The caller starts it at 0, so an
    // animation without keys lasts 0 seconds.
    static void walkTimes(const rapidjson::Value& v, double& longest) {
        if (v.IsObject()) {
            if (v.HasMember("time") && v["time"].IsNumber()) longest = std::max(longest, v["time"].GetDouble());
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) walkTimes(it->value, longest);
        } else if (v.IsArray()) {
            for (const auto& e : v.GetArray()) walkTimes(e, longest);
        }
    }

    // A TrueType font is compared byte for byte with its source, and only when a font folder was
    // given; otherwise its presence is enough. The others are text descriptors, whose lines are
    // read into key and value pairs and checked together with the page picture they name.
    void fonts() {
        for (const auto& f : readFontManifest(o.assets / "fonts/fonts.manifest")) {
            if (!exists(f.name)) {
                fail("missing font " + f.name);
                continue;
            }
            if (f.trueType) {
                if (!o.fontFolder.empty())
                    expect(read(f.name) == readFile(o.fontFolder / f.source), f.name + " is not the package's " + f.source);
                continue;
            }
            std::map<std::string, std::string> common, page;
            std::set<int> chars;
            int declared = -1;
            for (const auto& line : split(read(f.name), '\n')) {
                auto words = split(line, ' ');
                if (words.empty()) continue;
                std::map<std::string, std::string> kv;
                // Starts at 1 because word 0 is the line's kind. A word such as file="x.png" gives
                // the key file and the value x.png without its quotes; words without "=" are
                // passed over.
                for (size_t i = 1; i < words.size(); ++i) {
                    const auto eq = words[i].find('=');
                    if (eq == std::string::npos) continue;
                    std::string v = words[i].substr(eq + 1);
                    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
                    kv[words[i].substr(0, eq)] = v;
                }
                if (words[0] == "common") common = kv;
                else if (words[0] == "page") page = kv;
                else if (words[0] == "chars") declared = std::atoi(kv["count"].c_str());
                else if (words[0] == "char") chars.insert(std::atoi(kv["id"].c_str()));
            }
            bool all = true;
            // More characters than these are allowed, but the declared count must equal the number
            // of distinct ids. A repeated char line therefore fails the check even when the whole
            // range is there.
            for (int c = 32; c <= 126; ++c) all &= chars.count(c) != 0;
            expect(all && declared == static_cast<int>(chars.size()), f.name + " does not cover ASCII 32 to 126");
            // Indexing the map gives an empty string for a missing key, which atoi reads as 0, so
            // an absent value fails like a zero one.
            expect(std::atoi(common["lineHeight"].c_str()) > 0 && std::atoi(common["base"].c_str()) > 0,
                   f.name + " has no line height or base");
            if (!exists(page["file"])) {
                fail(f.name + " names a missing page " + page["file"]);
                continue;
            }
            const PngInfo info = readPngHeader(read(page["file"]));
            // Compared as text, so a missing scale value, being empty, cannot match.
            expect(info.ok && std::to_string(info.width) == common["scaleW"] && std::to_string(info.height) == common["scaleH"],
                   f.name + "'s page is not the size its descriptor states");
        }
        expect(exists("fonts-dejavu-core.copyright"), "the fonts' licence is missing");
    }

    // The Base64 decoder is handed over only when the codecs are available; the reader gets a null
    // pointer otherwise. A parse error is recorded here, so callers only need to test `ok` before
    // they use the levels.
    ParsedLevelFile levelFile(const std::string& name) {
        if (!exists(name)) {
            fail("missing " + name);
            return {};
        }
        ParsedLevelFile f = readLevelFile(read(name), codecsAvailable() ? &unbase64 : nullptr);
        if (!f.ok) fail(name + ": " + f.error);
        return f;
    }

    // The ids in the layers depend on where each tileset starts, so the order and the sizes are
    // fixed. The four ranges follow each other without a gap: 1 + 2 = 3, 3 + 36 = 39, 39 + 32 =
    // 71.
    void tilesets(const std::string& file, const ParsedLevelFile& f) {
        const TilesetInfo want[4] = {{1, 2, "bg-game.png", 260, 130},
                                     {3, 36, "tiles_fruits.png", 1170, 520},
                                     {39, 32, "effect_map.png", 1040, 520},
                                     {71, 125, "tiles_covers.png", 3250, 650}};
        // Must come before the loop, which indexes four entries.
        if (f.tilesets.size() != 4) return fail(file + " does not hold four tilesets");
        for (int i = 0; i < 4; ++i) {
            const auto& t = f.tilesets[i];
            expect(t.firstGid == want[i].firstGid && t.tileCount == want[i].tileCount && t.image == want[i].image &&
                       t.imageWidth == want[i].imageWidth && t.imageHeight == want[i].imageHeight,
                   file + " tileset " + std::to_string(i + 1) + " is not as the board expects");
        }
    }

    // Rules every level keeps; `seen` collects what the levels cover.
    void levelRules(const std::string& where, const Level& L, const std::vector<std::string>& names, const ParsedLevelFile& f,
                    std::set<std::string>& seen) {
        auto bad = [&](const std::string& p) { fail(where + ": " + p); };
        // Returns null when the tile or the key is absent and otherwise a pointer into the parsed
        // file. The cover check below needs that difference, since an effect that is present but
        // empty has a meaning of its own.
        auto prop = [&](int gid, const char* key) -> const std::string* {
            auto it = f.tileProps.find(gid);
            if (it == f.tileProps.end()) return nullptr;
            auto p = it->second.find(key);
            return p == it->second.end() ? nullptr : &p->second;
        };
        for (const auto& n : names)
            if (n.find(':') != std::string::npos) bad("object " + n);
        if (std::count(names.begin(), names.end(), "totalscore") != 1) bad("needs one totalscore of 100");
        if (std::count(names.begin(), names.end(), "info_game") != 1) bad("needs one info_game");
        if (L.cols < 5 || L.rows < 5 || L.cols > 9 || L.rows > 9) bad("board is not between 5 x 5 and 9 x 9");
        if (L.moves <= 0) bad("no moves");
        // Strictly ascending, so two equal thresholds are refused as well.
        if (!(L.scores[0] <= 100 && L.scores[0] < L.scores[1] && L.scores[1] < L.scores[2])) bad("star thresholds not ascending from at most 100");
        if (L.tasks.empty() || L.tasks.size() > 3) bad("needs one to three tasks");
        if (L.spawn.empty()) bad("empty spawn list");
        // A limit of 0 means unlimited, and a short limit list is filled up with zeros. With three
        // spawn entries and the limits {5}, the second and third are unlimited. At least one entry
        // must be, or the level could run out of fruit to spawn.
        std::vector<int> limit = L.limit;
        while (limit.size() < L.spawn.size()) limit.push_back(0);
        bool unlimited = false;
        for (size_t i = 0; i < L.spawn.size(); ++i) {
            // The sign is a flag and the size is the code: -3 counts as kind 3 and also as a dirty
            // spawn.
            const int k = std::abs(L.spawn[i]);
            if (k < 1 || k > 9) bad("spawn entry " + std::to_string(L.spawn[i]) + " is not a level-1 fruit code");
            unlimited |= limit[i] == 0;
            seen.insert("spawn" + std::to_string(k));
            if (L.spawn[i] < 0) seen.insert("dirtyspawn");
            if (limit[i] > 0) seen.insert("limit");
        }
        if (!unlimited) bad("every spawn entry is limited");
        bool closed = false;
        for (const auto* text : {&L.focus1, &L.focus2, &L.swap1, &L.swap2}) {
            // The points are not needed here; the call is made for `closed`, which tells whether
            // the list ended with its full stop.
            parsePoints(*text, closed);
            if (!closed) bad("a guide list lacks its closing \".\"");
        }
        if (L.focus1.size() > 2 || L.focus2.size() > 2) seen.insert("guide");
        if (L.animal == 1) seen.insert("rabbit");
        if (L.animal == 2) seen.insert("bee");
        bool fruitTask = false, beeTask = false;
        for (const Task& t : L.tasks) {
            // The coverage names are two higher than typeTask, so the values 0, 1 and 3 accepted
            // below appear as task2, task3 and task5 in the list that levels() asks for.
            seen.insert("task" + std::to_string(t.typeTask + 2));
            if (t.quantity <= 0) bad("task without quantity");
            if (t.typeTask == 0) {
                fruitTask = true;
                // Nine kinds at four levels give the codes 1 to 36.
                if (t.type < 1 || t.type > 36) bad("fruit task of an unknown code");
            } else if (t.typeTask == 1) {
                if (t.type < 2 || t.type > 7) bad("cover task of an overlay without hit points");
            } else if (t.typeTask == 3) {
                beeTask = true;
                if (t.type != 1) bad("bee task of a type other than 1");
            } else {
                bad("task of an unknown kind");
            }
        }
        // Each animal needs the kind of task that goes with it; the bee also needs a cover of type
        // 0, which is counted in the board loop and checked after it.
        if (L.animal == 1 && !fruitTask) bad("rabbit without a fruit task");
        if (L.animal == 2 && !beeTask) bad("bee without a bee task");
        int holesIn = 0, holesOut = 0, type0Covers = 0;
        // Walks the whole map, not just cols by rows, so a tile left beyond the board's edge is
        // found too.
        for (int r = 0; r < kMapSize; ++r)
            for (int c = 0; c < kMapSize; ++c) {
                const bool visible = L.cell[r][c] != 0;
                if (L.cell[r][c] < 0 || L.cell[r][c] > 2) bad("cell picture id out of range");
                if (!visible && (L.overlay[r][c] || L.fruit[r][c] || L.cover[r][c])) bad("a tile outside the board's cells");
                if (!visible) {
                    // An empty cell inside the board's rectangle means that the board has a shape
                    // of its own.
                    if (c < L.cols && r < L.rows) seen.insert("shape");
                    continue;
                }
                bool held = false;
                if (const int id = L.overlay[r][c]) {
                    // A layer id counts from 1 within its tileset, so the tileset's first global
                    // id minus 1 is added to reach the tile's properties.
                    const std::string* type = prop(id + kOverlayFirstGid - 1, "type");
                    const std::string* level = prop(id + kOverlayFirstGid - 1, "level");
                    if (!type || !level) {
                        bad("overlay id " + std::to_string(id) + " has no properties");
                        // Leaves the cell altogether: without the type it is not known whether a
                        // fruit is required, and further messages would only follow from this one.
                        continue;
                    }
                    const int t = std::atoi(type->c_str()), hp = std::atoi(level->c_str());
                    seen.insert("overlay" + std::to_string(t));
                    if (t == 3) ++holesIn;
                    if (t == 4) ++holesOut;
                    if (t >= 5 && t <= 7 && (!prop(id + kOverlayFirstGid - 1, "rotation") || !prop(id + kOverlayFirstGid - 1, "directionX") ||
                                             !prop(id + kOverlayFirstGid - 1, "directionY")))
                        bad("river without its direction");
                    // An overlay of these types with hit points occupies the cell, so the cell may
                    // lack a fruit. Other overlays, such as holes and rivers, leave it free and
                    // still need one.
                    if ((t <= 2 || t == 8) && hp >= 0) {
                        held = true;
                        // The id plus its hit points must stay in the range as well: id 5 with 3
                        // hit points ends at 7 and passes, while id 6 with 3 would reach 8.
                        if (id < 2 || id + hp - 1 > 7) bad("overlay with hit points outside ids 2 to 7");
                        seen.insert("hp" + std::to_string(hp));
                        if (t == 0) ++type0Covers;
                    }
                }
                const int fruit = L.fruit[r][c];
                if (!held && fruit == 0) bad("a free cell without a fruit");
                if (fruit) {
                    // Kind 8 stops at level 3. Its fourth level would be code 8 + 27 = 35, which
                    // is within 1 to 36 and so needs this extra test.
                    if (fruit < 1 || fruit > 36 || (kindOf(fruit) == 8 && fruitLevelOf(fruit) > 3)) bad("unknown fruit code");
                    seen.insert("code" + std::to_string(fruit));
                }
                if (const int cv = L.cover[r][c]) {
                    if (!fruit && !held) bad("a cover without a fruit");
                    // An empty effect means that the cover stands for itself; a filled one lists
                    // the ids of several covers that lie on the cell together. The loop below
                    // checks both cases in the same way.
                    const std::string* effect = prop(cv + kCoverFirstGid - 1, "effect");
                    if (!effect) {
                        bad("cover id " + std::to_string(cv) + " has no properties");
                        continue;
                    }
                    std::vector<int> ids;
                    if (effect->empty()) ids.push_back(cv);
                    else {
                        ids = parseNumbers(*effect, closed);
                        seen.insert("multicover");
                    }
                    for (int id : ids) {
                        // The dirt cover is known by its id alone, so no properties are looked up
                        // and `type` stays null. The chain below must therefore test for that id
                        // before it reads the type.
                        const std::string* type = id == kDirtCover ? nullptr : prop(id + kCoverFirstGid - 1, "type");
                        if (id != kDirtCover && (!type || !prop(id + kCoverFirstGid - 1, "level"))) {
                            bad("cover id " + std::to_string(id) + " has no properties");
                            continue;
                        }
                        if (id == kDirtCover) seen.insert("dirt-by-id");
                        else if (*type == "3") seen.insert("dirt-by-type");
                        else if (id < 1 || id > 4) bad("cover id outside 1 to 4");
                        else seen.insert("cover" + std::to_string(id));
                    }
                }
            }
        if (holesIn != holesOut) bad("hole entrances and exits differ in number");
        if (L.animal == 2 && type0Covers == 0) bad("bee level without a cover to catch it on");
        // A ready-made run would be cleared before the player's first move.
        if (hasMatch(L)) bad("the start board holds a run of three");
    }

    // Tries the guide out on a copy of the board: it swaps the two fruits and looks for a run.
    // Exactly two points are required first, because the code after that indexes both of them.
    void guideRule(const std::string& where, const Level& L, bool mustMatch) {
        bool closed = false;
        const auto swap = parsePoints(L.swap2, closed);
        if (swap.size() != 2) return fail(where + ": no one-step guide in swap2");
        const auto focus = parsePoints(L.focus2, closed);
        if (focus.empty()) fail(where + ": guide without focus2");
        if (!mustMatch) return;
        Level after = L;
        // Points hold the column first and the row second, while the board is indexed by row
        // first, hence the reversed order.
        std::swap(after.fruit[swap[0].second][swap[0].first], after.fruit[swap[1].second][swap[1].first]);
        // The distances along both axes must add up to 1: (2,3) and (3,3) are neighbours, but a
        // diagonal pair gives 2.
        const bool neighbours = std::abs(swap[0].first - swap[1].first) + std::abs(swap[0].second - swap[1].second) == 1;
        if (!neighbours || !hasMatch(after)) fail(where + ": the guided swap makes no run");
    }

    // The longest run of one kind through the board, in a row or a column.
    static int longestRun(const Level& L, int kind) {
        // Counts to the right and downwards from each cell. Starting inside a run gives a shorter
        // count, which the maximum discards: four in a row yield 4, 3, 2 and 1. Fruits of
        // different levels count together as long as their kind is the same, and an empty cell
        // ends the run.
        int best = 0;
        for (int r = 0; r < L.rows; ++r)
            for (int c = 0; c < L.cols; ++c)
                for (const auto& d : {std::make_pair(1, 0), std::make_pair(0, 1)}) {
                    int n = 0;
                    for (int cc = c, rr = r; cc < L.cols && rr < L.rows && L.fruit[rr][cc] && kindOf(L.fruit[rr][cc]) == kind;
                         cc += d.first, rr += d.second)
                        ++n;
                    best = std::max(best, n);
                }
        return best;
    }

    // Handles the main file and the tutorial file separately, so a fault in reading one does not
    // keep the other from being checked. The main levels must between them cover a list of
    // features; the tutorial levels instead follow a fixed plan, each with a guided swap.
    void levels() {
        const auto info = levelFile("infogame.tmx");
        const auto tutorial = levelFile("tutorial_game.tmx");
        if (info.ok) {
            tilesets("infogame.tmx", info);
            expect(info.objectGroups == kLevelCount && info.layers == 4 * kLevelCount, "infogame.tmx does not hold 363 levels of four layers");
            // Without the codecs the layers cannot be compressed, and plain CSV is expected
            // instead.
            const std::string want = codecsAvailable() ? "base64+zlib" : "csv";
            expect(std::all_of(info.encodings.begin(), info.encodings.end(), [&](const std::string& e) { return e == want; }),
                   "infogame.tmx layers are not all " + want);
            // Shared by all the main levels, since the features only have to occur somewhere among
            // them.
            std::set<std::string> seen;
            for (size_t i = 0; i < info.levels.size(); ++i)
                levelRules("level " + std::to_string(i + 1), info.levels[i], info.objectNames[i], info, seen);
            for (int i = 0; i < 3 && i < static_cast<int>(info.levels.size()); ++i) {
                const Level& L = info.levels[i];
                guideRule("level " + std::to_string(i + 1), L, true);
                // The guide names the first valid swap in row-major order, so a player that takes
                // the first swap it finds is never refused by the guide.
                int c1, r1, c2, r2;
                // Builds the text in the guide's own notation, column before row and closed by a
                // full stop, such as "2,0,3,0.", so that it can be compared directly. A board
                // without a valid swap gives an empty text.
                const std::string first = firstValidSwap(L, c1, r1, c2, r2)
                                              ? std::to_string(c1) + "," + std::to_string(r1) + "," + std::to_string(c2) + "," +
                                                    std::to_string(r2) + "."
                                              : "";
                expect(L.swap2 == first, "level " + std::to_string(i + 1) + ": the guide is not the first valid swap");
            }
            for (const auto& L : info.levels) {
                if (L.emptyNamedObject) seen.insert("empty-name");
                if (!L.drop.empty()) fail("level " + std::to_string(L.number) + " has a drop list");
            }
            // These names must match the ones inserted above and in levelRules letter for letter;
            // a name changed in one place alone would be reported as not covered.
            const char* needed[] = {"task2", "task3", "task5", "rabbit", "bee", "dirtyspawn", "limit", "guide", "shape",
                                    "multicover", "dirt-by-id", "dirt-by-type", "hp1", "hp2", "empty-name"};
            for (const char* n : needed) expect(seen.count(n) != 0, std::string("no level covers ") + n);
            for (int t = 0; t <= 8; ++t) expect(seen.count("overlay" + std::to_string(t)) != 0, "no level has an overlay of type " + std::to_string(t));
            for (int c = 1; c <= 4; ++c) expect(seen.count("cover" + std::to_string(c)) != 0, "no level uses cover id " + std::to_string(c));
            for (int k = 1; k <= 9; ++k) {
                expect(seen.count("spawn" + std::to_string(k)) != 0, "no level spawns kind " + std::to_string(k));
                // The code of kind k at level lv is k + 9 * (lv - 1), so kind 2 at level 3 is 20.
                // Kind 8 has three levels, the others four.
                for (int lv = 1; lv <= (k == 8 ? 3 : 4); ++lv)
                    expect(seen.count("code" + std::to_string(k + 9 * (lv - 1))) != 0,
                           "kind " + std::to_string(k) + " is never pre-placed at level " + std::to_string(lv));
            }
            fixedLevels(info);
            digits(info);
        }
        if (tutorial.ok) {
            tilesets("tutorial_game.tmx", tutorial);
            expect(tutorial.objectGroups == kTutorialCount && tutorial.layers == 4 * kTutorialCount,
                   "tutorial_game.tmx does not hold 18 levels of four layers");
            expect(std::all_of(tutorial.encodings.begin(), tutorial.encodings.end(), [](const std::string& e) { return e == "csv"; }),
                   "tutorial_game.tmx layers are not CSV");
            // levelRules needs a set to fill, but this one is not evaluated: the tutorial owes no
            // coverage.
            std::set<std::string> seen;
            bool doubleTouch = false, closed = false;
            for (size_t i = 0; i < tutorial.levels.size(); ++i) {
                const Level& L = tutorial.levels[i];
                const std::string where = "tutorial " + std::to_string(i + 1);
                levelRules(where, L, tutorial.objectNames[i], tutorial, seen);
                guideRule(where, L, true);
                if (L.drop.empty()) fail(where + ": no drop list");
                // Three levels in a row share a kind: indexes 0 to 2 give 1, indexes 3 to 5 give
                // 2, and index 17 gives 6.
                const int kind = (static_cast<int>(i) + 3) / 3;
                bool task = false;
                for (const Task& t : L.tasks) task |= t.typeTask == 0 && kindOf(t.type) == kind;
                if (!task) fail(where + ": not built around fruit kind " + std::to_string(kind));
                // The guided swap makes a run of four of the mission's kind: the way to its special.
                const auto swap = parsePoints(L.swap2, closed);
                if (swap.size() == 2) {
                    // Swaps on a copy, as guideRule does, but asks for more: that rule is content
                    // with any run, while this one wants four of the level's own kind.
                    Level after = L;
                    std::swap(after.fruit[swap[0].second][swap[0].first], after.fruit[swap[1].second][swap[1].first]);
                    if (longestRun(after, kind) < 4) fail(where + ": the guided swap makes no run of four");
                }
                bool c = false;
                const auto s1 = parsePoints(L.swap1, c);
                // A guide that names the same cell twice stands for touching it a second time, not
                // for a swap. The cell must then hold kind 4 at level 2 or higher, so code 13
                // passes and code 4 does not.
                if (s1.size() == 2 && s1[0] == s1[1]) {
                    doubleTouch = true;
                    const int code = L.fruit[s1[0].second][s1[0].first];
                    if (kindOf(code) != 4 || fruitLevelOf(code) < 2) fail(where + ": the second touch is not on a tomato");
                }
            }
            expect(doubleTouch, "no tutorial level asks for a second touch on a tomato");
        }
    }

    // Pins down the first two levels, which the end-to-end test relies on. Changing their design
    // means looking at that test as well.
    void fixedLevels(const ParsedLevelFile& info) {
        // Designs the levels again from the manifest, so the move count in the file is compared
        // with its source and not only with the lower bound of 30.
        const Level want1 = designLevels(o.assets / "levels/levels.manifest").levels[0];
        const auto& L1 = info.levels[0];
        const auto& L2 = info.levels[1];
        auto kinds = [](const Level& L) {
            std::set<int> k;
            for (int r = 0; r < kMapSize; ++r)
                for (int c = 0; c < kMapSize; ++c)
                    if (L.fruit[r][c]) k.insert(kindOf(L.fruit[r][c]));
            return k;
        };
        // At most 49 cells is a board of 7 by 7.
        expect(L1.cols * L1.rows <= 49 && kinds(L1).size() == 3 && L1.tasks.size() == 1 && L1.tasks[0].typeTask == 0 &&
                   L1.tasks[0].quantity <= 15 && L1.moves >= 30 && L1.moves == want1.moves,
               "level 1 is not the small three-kind level the end-to-end test wins");
        // The task asks for at least ten items for each move: with 20 moves that would be 200 or
        // more.
        expect(L2.tasks.size() == 1 && L2.tasks[0].quantity >= 10 * L2.moves, "level 2 is not the level the end-to-end test loses");
    }

    // Each line belongs to the level at the same position, and its digits are indexes into that
    // level's spawn list. The loop stops at the shorter of the two lists, so a wrong line count is
    // reported without reading past the end.
    void digits(const ParsedLevelFile& info) {
        if (!exists("data1.txt")) return fail("missing data1.txt");
        const auto lines = split(read("data1.txt"), '\n');
        expect(lines.size() == kLevelCount, "data1.txt does not hold 363 lines");
        int letters = 0, marked = 0;
        for (size_t i = 0; i < lines.size() && i < info.levels.size(); ++i) {
            const int n = static_cast<int>(info.levels[i].spawn.size());
            int count = 0;
            bool skipped = false;
            for (char ch : lines[i]) {
                // Characters that sort below "0", such as spaces and commas, are passed over
                // without being counted.
                if (ch < '0') {
                    skipped = true;
                    continue;
                }
                ++count;
                // Anything above "9" counts towards the line's length but is not tested as an
                // index.
                if (ch > '9') {
                    ++letters;
                    continue;
                }
                // With five spawn entries, the digits 0 to 4 are valid.
                if (ch - '0' >= n) fail("data1.txt line " + std::to_string(i + 1) + " holds an index past its spawn list");
            }
            // Adds at most 1 for a line, however many characters were skipped in it.
            marked += skipped;
            if (count < 20 || count > 61) fail("data1.txt line " + std::to_string(i + 1) + " does not hold 20 to 60 digits");
        }
        expect(letters == 1, "data1.txt does not hold exactly one letter");
        expect(marked >= 3, "data1.txt has too few lines with ignored characters");
    }

    // Looks for the plain file first, then for a pack under the readable name, then for one under
    // the name's MD5. The first pack that exists decides: if it does not unpack, `found` becomes
    // false and the other name is not tried, so a broken pack is not hidden by a good one.
    std::string lookUp(const fs::path& root, const std::string& name, bool& found) {
        const fs::path r = root / "Resources_encrytion";
        found = true;
        if (fs::is_regular_file(r / name)) return readFile(r / name);
        for (const std::string& candidate : {name + ".pack", md5Hex(name) + ".pack"})
            if (fs::is_regular_file(r / candidate)) {
                auto plain = unpackBytes(readFile(r / candidate), o.key);
                found = plain.has_value();
                return plain.value_or("");
            }
        found = false;
        return "";
    }

    void packs() {
        // Unpacking needs the codecs, and the packed tree is optional, so without either of them
        // there is nothing to compare.
        if (!codecsAvailable() || o.packed.empty()) return;
        std::vector<std::string> demoFiles;
        for (const auto& e : fs::recursive_directory_iterator(res()))
            if (e.is_regular_file()) demoFiles.push_back(fs::relative(e.path(), res()).generic_string());
        // Directory iteration has no fixed order; sorting keeps the problem list the same from run
        // to run.
        std::sort(demoFiles.begin(), demoFiles.end());
        size_t besides = 0, hashed = 0, plainCount = 0;
        const fs::path packedRes = o.packed / "Resources_encrytion";
        for (const auto& n : demoFiles) {
            // The length test comes first because the subtraction would wrap around for names
            // shorter than four characters.
            const bool plain = n.size() > 4 && (n.substr(n.size() - 4) == ".mp3" || n.substr(n.size() - 4) == ".ttf");
            const bool beside = fs::is_regular_file(packedRes / (n + ".pack"));
            const bool hash = fs::is_regular_file(packedRes / (md5Hex(n) + ".pack"));
            const bool copy = fs::is_regular_file(packedRes / n);
            if (plain || n == "fonts-dejavu-core.copyright") {
                expect(copy && !beside && !hash, n + " is not shipped plain in the packed tree");
                plainCount += copy;
                continue;
            }
            // Equal flags mean either both packs or neither, and both cases are wrong; a plain
            // copy next to a pack is wrong as well.
            if (copy || beside == hash) {
                fail(n + " has not exactly one pack in the packed tree");
                continue;
            }
            besides += beside;
            hashed += hash;
            bool found = false;
            // lookUp is on the left of the && so that it has set `found` by the time that is read.
            expect(lookUp(o.packed, n, found) == read(n) && found, n + " does not decipher to its plain bytes");
        }
        // The counts are unsigned, so the smaller is taken from the larger. Strict alternation
        // over 51 files gives 26 and 25, a difference of 1.
        expect(besides > 0 && hashed > 0 && (besides > hashed ? besides - hashed : hashed - besides) <= 1,
               "the packed tree does not alternate between both pack names");
        if (o.fixtures.empty()) return;
        for (const auto& line : readManifestLines(o.assets / "packs/fixtures.manifest")) {
            const std::string name = split(line, ' ')[0];
            // One folder for each way a file can be stored; whichever it is, the lookup must
            // return the same bytes as the demo tree.
            for (const char* c : {"-plain", "-pack", "-md5", "-both"}) {
                bool found = false;
                const std::string got = lookUp(o.fixtures / (name + c), name, found);
                expect(found && got == read(name), "fixture " + name + c + " does not give the plain bytes");
            }
        }
        // The opposite expectation: these packs must fail to unpack, so lookUp has to hand back
        // false in `found`.
        for (const char* c : {"damaged", "truncated"}) {
            bool found = true;
            lookUp(o.fixtures / c, "strings.data", found);
            expect(!found, std::string("the ") + c + " pack still deciphers");
        }
    }
};

}  // namespace

// The folder is tested first and ends the check at once, since without it the passes would report
// each file as missing and the directory walk in packs() would throw.
std::vector<std::string> check(const GeneratorOptions& options) {
    Checker c{options, {}};
    if (!fs::is_directory(c.res())) return {"no Resources_encrytion folder in " + options.demo.string()};
    c.pictures();
    c.sounds();
    c.texts();
    c.skeletons();
    c.fonts();
    c.levels();
    c.packs();
    return c.problems;
}

// Compares the sorted lists of relative names first, then the contents of the files present in
// both trees. A root that does not exist counts as an empty tree instead of throwing.
std::vector<std::string> compareTrees(const fs::path& a, const fs::path& b) {
    std::vector<std::string> problems;
    auto list = [](const fs::path& root) {
        std::vector<std::string> names;
        if (!fs::exists(root)) return names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), root).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto na = list(a), nb = list(b);
    if (na != nb) problems.push_back("the two trees hold different file names");
    // The binary search relies on the sorting done in `list`. Names found in only one tree are
    // skipped here, as the difference in names has already been reported.
    for (const auto& n : na)
        if (std::binary_search(nb.begin(), nb.end(), n) && readFile(a / n) != readFile(b / n)) problems.push_back("differs: " + n);
    return problems;
}

}  // namespace demo
