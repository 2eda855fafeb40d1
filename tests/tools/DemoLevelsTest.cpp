// The demo level files and per-level digits, read with the XML reader the engine uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include <pugixml.hpp>

#include "DemoDataFiles.h"

using namespace testsupport;

namespace {

// Scores and tasks repeat within a level and keep their file order in vectors. Objects of other
// names are stored by name, and a later one replaces an earlier one.
struct LevelRecord {
    std::map<std::string, std::map<std::string, std::string>> named;  // last object of each name
    std::vector<int> scores;
    std::vector<std::map<std::string, std::string>> tasks;
    int objects = 0;
};

// An object without a properties element gives an empty map, since pugixml lets a missing child be
// walked as an empty node. Values stay text, and the callers convert them.
std::map<std::string, std::string> properties(const pugi::xml_node& object) {
    std::map<std::string, std::string> p;
    for (const auto& prop : object.child("properties").children("property"))
        p[prop.attribute("name").as_string()] = prop.attribute("value").as_string();
    return p;
}

// The parsed document is kept beside the extracted levels because expectTilesets walks it again.
struct LevelFile {
    pugi::xml_document doc;
    bool loaded = false;
    std::vector<LevelRecord> levels;
    int layers = 0;
    std::vector<std::string> encodings;

    explicit LevelFile(const std::string& name) {
        const std::string xml = read(name);
        // load_buffer makes its own copy, so the local text may go away afterwards. A missing file
        // reads as empty text, fails to parse and leaves loaded false with no levels.
        loaded = static_cast<bool>(doc.load_buffer(xml.data(), xml.size()));
        // One pass in document order, so levels[i] is level i + 1.
        for (const auto& node : doc.child("map").children()) {
            if (std::string(node.name()) == "objectgroup") {
                LevelRecord r;
                for (const auto& obj : node.children("object")) {
                    ++r.objects;
                    const std::string n = obj.attribute("name").as_string();
                    const auto p = properties(obj);
                    // A score without a quantity, or with one that is not a number, throws here
                    // and fails the test that builds the object.
                    if (n == "score") r.scores.push_back(std::stoi(p.at("quantity")));
                    else if (n == "task") r.tasks.push_back(p);
                    else r.named[n] = p;
                }
                levels.push_back(r);
            } else if (std::string(node.name()) == "layer") {
                ++layers;
                const auto data = node.child("data");
                // A layer without compression leaves the part after the slash empty, as in "csv/".
                encodings.push_back(std::string(data.attribute("encoding").as_string()) + "/" + data.attribute("compression").as_string());
            }
        }
    }
};

// Reads a comma list up to its full stop: "3,3." gives 3 and 3. A number counts only once a comma
// or full stop follows it, so "1,2" without the stop gives just 1. Empty items are passed over,
// and empty text gives an empty list.
std::vector<int> numbers(const std::string& text) {
    std::vector<int> v;
    std::string current;
    for (char c : text) {
        if (c == ',' || c == '.') {
            if (!current.empty()) v.push_back(std::stoi(current));
            current.clear();
            if (c == '.') break;
        } else {
            current += c;
        }
    }
    return v;
}

// A null image means that the source name is not fixed, though the picture still has to exist.
struct TilesetCase {
    int firstGid, tileCount;
    const char* image;
    int width, height;
};

void expectTilesets(const LevelFile& f) {
    // Tiles are 130 pixels square, so a count follows from the picture: 1170 / 130 = 9 columns by
    // 520 / 130 = 4 rows is 36 tiles, and 25 by 5 is 125.
    const TilesetCase want[] = {{1, 2, "bg-game.png", 260, 130},
                                {3, 36, nullptr, 1170, 520},
                                {39, 32, "effect_map.png", 1040, 520},
                                {71, 125, nullptr, 3250, 650}};
    int i = 0;
    for (const auto& ts : f.doc.child("map").children("tileset")) {
        // Stops before a fifth tileset would index past the table. The count after the loop
        // catches a file with too few.
        ASSERT_LT(i, 4);
        EXPECT_EQ(ts.attribute("firstgid").as_int(), want[i].firstGid) << i;
        EXPECT_EQ(ts.attribute("tilecount").as_int(), want[i].tileCount) << i;
        if (want[i].image) {
            EXPECT_STREQ(ts.child("image").attribute("source").as_string(), want[i].image);
        }
        // The source is looked up in the resource folder, and a missing or non-PNG file shows up
        // as width -1.
        EXPECT_GT(pngSize(ts.child("image").attribute("source").as_string()).width, 0) << i;
        ++i;
    }
    EXPECT_EQ(i, 4);
    EXPECT_EQ(f.doc.child("map").attribute("tilewidth").as_int(), 130);
    EXPECT_EQ(f.doc.child("map").attribute("tileheight").as_int(), 130);
}

void expectLevelRules(const LevelFile& f, const char* file) {
    for (size_t i = 0; i < f.levels.size(); ++i) {
        const LevelRecord& r = f.levels[i];
        const std::string where = std::string(file) + " level " + std::to_string(i + 1);
        // The lookups below use at(), which throws on a missing name, so an incomplete level ends
        // the check here with a readable message.
        ASSERT_TRUE(r.named.count("totalscore") && r.named.count("info_game")) << where;
        EXPECT_EQ(r.named.at("totalscore").at("quantity"), "100") << where;
        ASSERT_EQ(r.scores.size(), 3u) << where;
        // The first mark must be reachable within the total score of 100, and the strict order
        // keeps the three stars apart.
        EXPECT_LE(r.scores[0], 100) << where;
        EXPECT_LT(r.scores[0], r.scores[1]) << where;
        EXPECT_LT(r.scores[1], r.scores[2]) << where;
        const auto& info = r.named.at("info_game");
        EXPECT_GT(std::stoi(info.at("moves")), 0) << where;
        ASSERT_FALSE(r.tasks.empty()) << where;
        for (const auto& t : r.tasks) {
            // Adding 2 turns the file's number into the kind used by the level records: 0, 1 and 3
            // become 2, 3 and 5, while 2 would become 4 and fail.
            const int kind = std::stoi(t.at("type_task")) + 2;
            EXPECT_TRUE(kind == 2 || kind == 3 || kind == 5) << where;
            EXPECT_GT(std::stoi(t.at("quantity")), 0) << where;
        }
        const auto spawn = numbers(info.at("type"));
        // Limits may be fewer than spawn entries. The rest are filled with 0, which means
        // unlimited: three entries with the single limit 5 become 5, 0, 0, and the refill can go
        // on with the last two.
        auto limit = numbers(info.at("limit"));
        ASSERT_FALSE(spawn.empty()) << where;
        while (limit.size() < spawn.size()) limit.push_back(0);
        bool unlimited = false;
        for (size_t s = 0; s < spawn.size(); ++s) unlimited |= limit[s] == 0;
        EXPECT_TRUE(unlimited) << where << ": the refill needs an unlimited spawn entry";
        // The full stop ends a list. Without it the last number would be lost in numbers(), and a
        // list with no entries is still written with its stop.
        for (const char* key : {"type", "unlock", "focus1", "focus2", "swap1", "swap2"})
            EXPECT_NE(info.at(key).find('.'), std::string::npos) << where << " " << key;
    }
}

TEST(DemoLevels, LevelFileHoldsEveryLevelWithItsRules) {
    const LevelFile f("infogame.tmx");
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.levels.size(), 363u);
    // Four layers for each of the 363 levels.
    EXPECT_EQ(f.layers, 1452);
    expectTilesets(f);
    expectLevelRules(f, "infogame.tmx");
#if __has_include("engine/crypto/Base64.h")
    // Applies only when the build can find the Base64 header.
    EXPECT_TRUE(std::all_of(f.encodings.begin(), f.encodings.end(), [](const std::string& e) { return e == "base64/zlib"; }));
#endif
    // Ordinary levels leave their refills unscripted, unlike the tutorials.
    for (const auto& r : f.levels) EXPECT_TRUE(r.named.at("info_game").at("drop").empty());
}

TEST(DemoLevels, TutorialFileHoldsOneCsvLevelPerMission) {
    const LevelFile f("tutorial_game.tmx");
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(f.levels.size(), 18u);
    EXPECT_EQ(f.layers, 72);
    expectTilesets(f);
    expectLevelRules(f, "tutorial_game.tmx");
    // all_of is also true for an empty list, so the layer count above is what shows that there was
    // something to check.
    EXPECT_TRUE(std::all_of(f.encodings.begin(), f.encodings.end(), [](const std::string& e) { return e == "csv/"; }));
    for (size_t i = 0; i < f.levels.size(); ++i) {
        const auto& info = f.levels[i].named.at("info_game");
        EXPECT_FALSE(numbers(info.at("drop")).empty()) << "tutorial " << i + 1 << " scripts its refills";
        // A one-step guide is given as the second step, which a level shows.
        EXPECT_GT(info.at("focus2").size(), 2u) << i + 1;
        EXPECT_GT(info.at("swap2").size(), 2u) << i + 1;
        // Three tutorials in a row share a fruit kind: i = 0 to 2 gives 1, 3 to 5 gives 2, and 15
        // to 17 gives 6.
        const int kind = (static_cast<int>(i) + 3) / 3;
        bool taskOfKind = false;
        // Fruit types repeat in groups of nine, so type 10 folds back to kind 1 and type 12 to
        // kind 3. One matching fruit task is enough.
        for (const auto& t : f.levels[i].tasks) taskOfKind |= t.at("type_task") == "0" && (std::stoi(t.at("type")) - 1) % 9 + 1 == kind;
        EXPECT_TRUE(taskOfKind) << "tutorial " << i + 1 << " is about fruit kind " << kind;
    }
}

TEST(DemoLevels, FirstTwoLevelsAreTheEndToEndWinAndLoss) {
    const LevelFile f("infogame.tmx");
    ASSERT_GE(f.levels.size(), 2u);
    const auto& one = f.levels[0];
    // Few fruit types, a single small task and plenty of moves keep the first level easy to win.
    EXPECT_EQ(numbers(one.named.at("info_game").at("type")).size(), 3u);
    ASSERT_EQ(one.tasks.size(), 1u);
    EXPECT_EQ(one.tasks[0].at("type_task"), "0");
    EXPECT_LE(std::stoi(one.tasks[0].at("quantity")), 15);
    EXPECT_GE(std::stoi(one.named.at("info_game").at("moves")), 30);
    const auto& two = f.levels[1];
    ASSERT_EQ(two.tasks.size(), 1u);
    // At least ten pieces are asked for per allowed move, so 20 moves would need a task of 200 or
    // more. This keeps the second level one that runs out of moves.
    EXPECT_GE(std::stoi(two.tasks[0].at("quantity")), 10 * std::stoi(two.named.at("info_game").at("moves")));
    for (int i = 0; i < 3; ++i) EXPECT_GT(f.levels[i].named.at("info_game").at("focus2").size(), 2u) << "level " << i + 1 << " guide";
}

TEST(DemoLevels, DigitLinesIndexEachLevelsSpawnList) {
    const LevelFile f("infogame.tmx");
    // splitText keeps an empty last part, so a newline at the end of the file would give 364 lines
    // and fail the count.
    const auto lines = splitText(read("data1.txt"), '\n');
    ASSERT_EQ(lines.size(), 363u);
    int letters = 0, withSkipped = 0, withCr = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Digits are zero-based positions in this level's spawn list, so three entries allow 0, 1
        // and 2.
        const int n = static_cast<int>(numbers(f.levels[i].named.at("info_game").at("type")).size());
        int digits = 0;
        bool skipped = false;
        for (char c : lines[i]) {
            // Characters below '0', such as spaces, commas and carriage returns, are passed over
            // without counting as cells.
            if (c < '0') {
                skipped = true;
                withCr += c == '\r';
                continue;
            }
            // Characters above '9' are counted over the whole file and not checked against the
            // list, since subtracting '0' from them gives no valid position.
            if (c > '9') {
                ++letters;
                continue;
            }
            ++digits;
            EXPECT_LT(c - '0', n) << "line " << i + 1;
        }
        withSkipped += skipped;
        EXPECT_GE(digits, 20) << "line " << i + 1;
        EXPECT_LE(digits, 60) << "line " << i + 1;
    }
    EXPECT_EQ(letters, 1);
    // A carriage return marks its line as skipped too, so more such lines than carriage returns
    // proves that some line holds another skipped character.
    EXPECT_GT(withSkipped, withCr);
    EXPECT_GT(withCr, 0);
}

}  // namespace
