// The demo sounds, text table, texture list, fonts and skeletons, read as the game reads them.
#include "toolkit/TextTableFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "engine/skeleton/SkeletonData.h"

#include "DemoDataFiles.h"

using namespace testsupport;

namespace {

// Collects the names in one list, then checks that each file exists and holds one frame header
// followed by zeros. Names from the families may repeat preloaded ones, which costs only a second
// read.
TEST(DemoSounds, EverySoundTheGamePlaysExists) {
    // The splash's preload list (one name twice), then the further names and families.
    const char* preload[] = {
        "snd_bg_home.mp3", "snd_bg_game.mp3", "snd_item_sp5.mp3", "snd_item_sp4.mp3", "snd_item_sp3.mp3",
        "snd_item_sp2.mp3", "snd_item_sp1.mp3", "snd_win.mp3", "snd_uplevel.mp3", "snd_fail.mp3",
        "snd_dirty_fruit5.mp3", "snd_dirty_fruit4.mp3", "snd_dirty_fruit3.mp3", "snd_dirty_fruit2.mp3",
        "snd_dirty_fruit1.mp3", "snd_upgrade_fruit.mp3", "snd_swap.mp3", "snd_star_achieved.mp3",
        "snd_happy_fruit8.mp3", "snd_happy_fruit6_3.mp3", "snd_happy_fruit6_2.mp3", "snd_happy_fruit6_1.mp3",
        "snd_happy_fruit5_3.mp3", "snd_happy_fruit5_2.mp3", "snd_happy_fruit5_1.mp3", "snd_happy_fruit4_3.mp3",
        "snd_happy_fruit4_2.mp3", "snd_happy_fruit4_1.mp3", "snd_happy_fruit3_3.mp3", "snd_happy_fruit3_2.mp3",
        "snd_happy_fruit3_1.mp3", "snd_happy_fruit2_3.mp3", "snd_happy_fruit2_2.mp3", "snd_happy_fruit2_1.mp3",
        "snd_happy_fruit1_3.mp3", "snd_happy_fruit1_2.mp3", "snd_happy_fruit1_1.mp3", "snd_effect_fruit6.mp3",
        "snd_effect_fruit5.mp3", "snd_effect_fruit4.mp3", "snd_effect_fruit3.mp3", "snd_effect_fruit2.mp3",
        "snd_effect_fruit1.mp3", "snd_destroy_effect_map1.mp3", "snd_destroy_effect_map0.mp3",
        "snd_destroy_effect_fruit2.mp3", "snd_destroy_effect_fruit1.mp3", "snd_destroy_effect_fruit0.mp3",
        "snd_collect_task.mp3", "snd_booster_click.mp3", "snd_level_failed.mp3", "snd_level_success.mp3",
        "snd_new_target.mp3", "snd_level_failed.mp3", "snd_button_click.mp3", "snd_buy_failed.mp3",
        "snd_buy_success.mp3", "snd_star.mp3"};
    // The list has 58 entries, and snd_level_failed.mp3 is the one that appears twice, which
    // leaves 57.
    std::set<std::string> distinct(std::begin(preload), std::end(preload));
    EXPECT_EQ(distinct.size(), 57u);
    std::vector<std::string> names(distinct.begin(), distinct.end());
    names.push_back("snd_bonus_time.mp3");
    // Extends the families to all nine fruits, while the preload list stops at 5 for the dirty
    // sounds and at 6 for the effect sounds.
    for (int k = 1; k <= 9; ++k) {
        names.push_back(nameOf("snd_dirty_fruit%d.mp3", k));
        names.push_back(nameOf("snd_effect_fruit%d.mp3", k));
        names.push_back(nameOf("snd_happy_fruit%d_1.mp3", k));
    }
    for (int t = 0; t <= 8; ++t) names.push_back(nameOf("snd_destroy_effect_map%d.mp3", t));
    for (int t = 0; t <= 3; ++t) names.push_back(nameOf("snd_destroy_effect_fruit%d.mp3", t));
    for (const auto& n : names) {
        ASSERT_TRUE(exists(n)) << n;
        const std::string b = read(n);
        // The checks below read the first two bytes and start counting at the fifth, so a shorter
        // file has to stop the test here.
        ASSERT_GE(b.size(), 4u) << n;
        // An MPEG audio frame sync, then silence.
        EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xFF) << n;
        // The sync is eleven set bits: the whole first byte and the top three of the second. The
        // mask drops the other five, so 0xFB passes. The cast keeps a signed char from turning
        // 0xFF into -1.
        EXPECT_EQ(static_cast<unsigned char>(b[1]) & 0xE0, 0xE0) << n;
        // Four bytes of header are skipped, and the number of zero bytes must equal all that
        // remain.
        EXPECT_EQ(std::count(b.begin() + 4, b.end(), '\0'), static_cast<long>(b.size() - 4)) << n;
    }
}

// The text table as the game's reader parses it.
std::map<std::string, std::string> textTable() { return texttable::parse(read("strings.data")); }

TEST(DemoTextTable, FormatKeysHoldExactlyOneNumber) {
    const auto table = textTable();
    const char* formats[] = {"txt_add_bean", "txt_add_gold", "txt_add_turn", "txt_box_poke_notice", "txt_get_bean_1",
                             "txt_get_item_1", "txt_get_item_2", "txt_has_poke", "txt_mission_info_1",
                             "txt_mission_info_2", "txt_result_fail_title", "txt_sub_bean", "txt_sub_gold",
                             "txt_total_user_poke", "txt_using_clear_map"};
    for (const char* key : formats) {
        auto it = table.find(key);
        // Stops the test on a missing key, because the iterator is dereferenced below.
        ASSERT_NE(it, table.end()) << key;
        // One percent sign in all rules out a second number and also "%%", so the single int
        // passed to snprintf() is the argument the text asks for.
        EXPECT_EQ(std::count(it->second.begin(), it->second.end(), '%'), 1) << key << ": " << it->second;
        EXPECT_NE(it->second.find("%d"), std::string::npos) << key;
        char out[256];
        // Text beyond 255 characters is cut off, so the number also has to appear before that
        // point.
        std::snprintf(out, sizeof out, it->second.c_str(), 42);
        EXPECT_NE(std::string(out).find("42"), std::string::npos) << key;
    }
    for (int m = 1; m <= 18; ++m) {
        // The count is tested first because at() throws on a missing key. A missing title and an
        // empty one both fail with the mission number shown.
        EXPECT_FALSE(table.count(nameOf("txt_mission_%d_title", m)) == 0 || table.at(nameOf("txt_mission_%d_title", m)).empty()) << m;
        EXPECT_FALSE(table.count(nameOf("txt_mission_%d_content", m)) == 0 || table.at(nameOf("txt_mission_%d_content", m)).empty()) << m;
    }
    EXPECT_EQ(table.at("txt_box_invite_small_notice"), "Connect to Facebook & Play with your Friends");
}

TEST(DemoTextTable, FileShapeShowsTheReaderRules) {
    const std::string data = read("strings.data");
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(data.rfind("strings 1|\n", 0), 0u) << "a preamble line";
    EXPECT_NE(data.find("|\r\n"), std::string::npos) << "some lines end with CR LF";
    bool lineBreakInText = false;
    // A line end inside an entry belongs to its text, so at least one parsed value must still
    // contain one. The loop gathers the answer over the whole table, as it does not matter which
    // key has it.
    for (const auto& [key, text] : textTable()) lineBreakInText |= text.find('\n') != std::string::npos;
    EXPECT_TRUE(lineBreakInText);
}

TEST(DemoTextureList, ListsExistingPicturesWithOneEmptyName) {
    // This splitter keeps the empty piece after the last separator, unlike WSupport::split():
    // "a|b|" gives "a", "b" and "".
    auto names = splitText(read("data.txt"), '|');
    ASSERT_FALSE(names.empty());
    EXPECT_TRUE(names.back().empty()) << "every name is followed by \"|\"";
    // Drops the piece that only marks the end, so that the count below sees just the one empty
    // name inside the list.
    names.pop_back();
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 1);
    for (const auto& n : names)
        if (!n.empty()) {
            EXPECT_TRUE(exists(n)) << n;
        }
    for (const char* tileset : {"bg-game.png", "effect_map.png", "tiles_fruits.png", "tiles_covers.png"})
        EXPECT_EQ(std::count(names.begin(), names.end(), tileset), 0) << tileset;
    // First frames of families stand for them; later frames are not listed.
    EXPECT_EQ(std::count(names.begin(), names.end(), "effect1_1_1_1.png"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "effect1_1_1_2.png"), 0);
    // This second frame stays out, whereas the next test requires all six frames of img_load_1.
    EXPECT_EQ(std::count(names.begin(), names.end(), "img_load_2_2.png"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "btn_ok.png"), 1);
}

TEST(DemoTextureList, NamesEveryFrameOfTheFamiliesTheMapLoadsWhileItIsBuilt) {
    // The map is built inside one frame of the curtain: a frame the splash did not decode would
    // be decoded in that frame.
    auto names = splitText(read("data.txt"), '|');
    // The number runs from 1 to last inclusive, which makes 18 + 6 = 24 names to look up.
    struct Family {
        const char* format;
        int last;
    };
    for (const Family& family : {Family{"img_map_bg_%d.png", 18}, Family{"img_load_1_%d.png", 6}})
        for (int n = 1; n <= family.last; ++n) {
            char name[64];
            std::snprintf(name, sizeof name, family.format, n);
            // Exactly one: a frame listed twice fails just like a missing one.
            EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        }
}

// Runs a shell command and returns its standard output without the line ends at the end. The exit
// status is not looked at, so a command that cannot start or prints nothing gives an empty string,
// which callers have to test for.
std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        // A line longer than the buffer arrives in several parts, which are simply joined.
        char buffer[512];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST(DemoFonts, TrueTypeFilesAreThePackageFontsUnchanged) {
    // fc-match prints the path of the closest installed font. If DejaVu Sans is absent it names
    // another font, and the byte comparison below then fails. An empty path means that the tool
    // gave no answer.
    const std::string bold = commandOutput("fc-match -f '%{file}' 'DejaVu Sans:style=Bold' 2>/dev/null");
    const std::string regular = commandOutput("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null");
    ASSERT_FALSE(bold.empty());
    ASSERT_FALSE(regular.empty());
    // Compares whole files byte for byte, so the demo's font names stand for unmodified DejaVu
    // files.
    EXPECT_EQ(read("Showcard Gothic.ttf"), readPath(bold));
    EXPECT_EQ(read("Arial-Rounded.ttf"), readPath(regular));
    EXPECT_FALSE(read("fonts-dejavu-core.copyright").empty());
}

// Reads each font description as lines of a tag followed by key=value words, then compares its
// figures with the characters listed and with the real page picture.
TEST(DemoFonts, BitmapFontsCoverPrintableAsciiOnPagesOfTheirStatedSize) {
    for (const char* font : {"font_1.fnt", "font_2.fnt", "font_3.fnt", "font_4.fnt", "font_quantity.fnt", "font_moves.fnt",
                             "font_level_number.fnt", "font_costnumber.fnt"}) {
        ASSERT_TRUE(exists(font)) << font;
        // Holds the last line seen for each tag, which is enough for tags that occur once. The
        // char lines go into the set instead.
        std::map<std::string, std::map<std::string, std::string>> tags;
        std::set<int> chars;
        for (const auto& line : splitText(read(font), '\n')) {
            const auto words = splitText(line, ' ');
            std::map<std::string, std::string> kv;
            // Word 0 is the tag itself. Words without "=" are skipped, such as the empty ones that
            // repeated spaces leave.
            for (size_t i = 1; i < words.size(); ++i) {
                const auto eq = words[i].find('=');
                if (eq == std::string::npos) continue;
                std::string v = words[i].substr(eq + 1);
                // Turns "font.png" in quotes into the bare name. Lines are split at spaces first,
                // so a quoted value must contain no space to arrive whole.
                if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
                kv[words[i].substr(0, eq)] = v;
            }
            if (words[0] == "char") {
                // A missing key reads as an empty string, on which stoi() throws, so an incomplete
                // line fails the test instead of counting as 0.
                chars.insert(std::stoi(kv["id"]));
                // All characters must be on page 0, which is why looking at a single page picture
                // below is enough.
                EXPECT_EQ(kv["page"], "0") << font;
                EXPECT_GE(std::stoi(kv["xadvance"]), 0) << font;
            } else if (!words[0].empty()) {
                tags[words[0]] = kv;
            }
        }
        // Codes 32 to 126 are 95 characters, the same number the chars line must state below.
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(chars.count(c)) << font << " lacks " << c;
        EXPECT_EQ(std::stoi(tags["chars"]["count"]), 95) << font;
        const int size = std::stoi(tags["info"]["size"]);
        EXPECT_GE(size, 40) << font;
        EXPECT_LE(size, 72) << font;
        EXPECT_GT(std::stoi(tags["common"]["lineHeight"]), 0) << font;
        // Glyph positions are pixels that a renderer divides by the stated page size, so a picture
        // of another size would show shifted letters.
        const Size page = pngSize(tags["page"]["file"]);
        EXPECT_EQ(page.width, std::stoi(tags["common"]["scaleW"])) << font;
        EXPECT_EQ(page.height, std::stoi(tags["common"]["scaleH"])) << font;
    }
}

// One expected animation. A null event means that the animation must have no events at all, and
// eventTime is then not read.
struct Anim {
    const char* name;
    double seconds;
    const char* event;
    double eventTime;
};

// The name is a path without extension, shared by the .json and .atlas files. Both lists are
// compared in order, so a reordered export fails too.
struct SkeletonCase {
    std::string name;
    std::vector<Anim> animations;
    std::vector<std::string> skins;
};

// Builds the full list: 9 fruits, 5 animals and effects, 30 map figures, 11 decorations and the
// eagle, 56 in all. The test checks that total, so adding a skeleton here means changing the
// number there.
std::vector<SkeletonCase> expectedSkeletons() {
    std::vector<SkeletonCase> all;
    for (int k = 1; k <= 9; ++k) {
        SkeletonCase s{nameOf("fruit%d", k), {}, {"skin1", "skin2"}};
        const char* levels[] = {"level1", "level2", "level3", "level4"};
        // Fruit 8 has three levels and the others four. The steps between levels are always one
        // fewer, so fruit 8 has two and ends with 9 animations against 11 for the others.
        for (int l = 0; l < (k == 8 ? 3 : 4); ++l) s.animations.push_back({levels[l], 1.0, nullptr, 0});
        const char* ups[] = {"up1-2", "up2-3", "up3-4"};
        for (int u = 0; u < (k == 8 ? 2 : 3); ++u) s.animations.push_back({ups[u], 0.6, nullptr, 0});
        s.animations.push_back({"nhay_mat", 0.5, nullptr, 0});
        s.animations.push_back({"cuoi", 0.8, nullptr, 0});
        s.animations.push_back({"buon", 0.8, nullptr, 0});
        s.animations.push_back({"nhun_nhay", 0.6, nullptr, 0});
        all.push_back(s);
    }
    all.push_back({"ske/animal_dog", {{"nhay", 1.0, nullptr, 0}, {"idle", 2.0, nullptr, 0}}, {"default"}});
    all.push_back({"ske/animal_cat", {{"vui", 1.2, nullptr, 0}, {"buon", 1.5, nullptr, 0}}, {"default"}});
    all.push_back({"ske/animal_chicken", {{"nhun_nhay", 1.2, nullptr, 0}}, {"default"}});
    all.push_back({"bonustime", {{"bonus", 2.0, nullptr, 0}}, {"default"}});
    // The only skeleton here with events. Each falls at the middle of its animation: 0.9 of 1.8
    // seconds and 1.0 of 2.0.
    all.push_back({"item_sp",
                   {{"item2", 1.5, nullptr, 0}, {"item3", 1.8, "item_event3", 0.9}, {"item4", 1.5, nullptr, 0},
                    {"item5", 2.0, "item_event5", 1.0}},
                   {"default"}});
    const char* map[] = {"img_map_bg_1_tree1/img_map_bg_1_tree1", "img_map_bg_1_tree2/img_map_bg_1_tree2",
                         "img_map_bg_1_hause/img_map_bg_1_hause", "img_map_bg_1_cock/img_map_bg_1_cock",
                         "img_worldmap3_windhause/img_worldmap3_windhause", "img_worldmap3_tree1/img_worldmap3_tree1",
                         "img_worldmap3_horse/img_worldmap3_horse", "img_map_bg_2_boat/img_map_bg_2_boat",
                         "img_map_bg_2_duck/img_map_bg_2_duck", "img_map_bg_2_tree1/img_map_bg_2_tree1",
                         "img_worldmap9_hause1/img_worldmap9_hause1", "img_worldmap9_dear1/img_worldmap9_dear1",
                         "img_worldmap9_bear1/img_worldmap9_bear1", "img_worldmap8_tree1/img_worldmap8_tree1",
                         "img_worldmap7_helicopter/img_worldmap7_helicopter", "img_worldmap6_machine/img_worldmap6_machine",
                         "img_worldmap5_ox/img_worldmap5_ox", "img_worldmap5_cow/img_worldmap5_cow",
                         "img_worldmap4_hause/img_worldmap4_hause", "img_worldmap12/img_worldmap12_duck1",
                         "img_worldmap12/img_worldmap12_duck2", "img_worldmap12/img_worldmap12_hause",
                         "img_worldmap13/img_worldmap13_hause", "img_worldmap13/img_worldmap13_tree",
                         "img_worldmap14/img_worldmap14_cloudy1", "img_worldmap14/img_worldmap14_cloudy2",
                         "img_worldmap14/img_worldmap14_float", "img_worldmap14/img_worldmap14_tree",
                         "img_worldmap15/img_worldmap15ship", "img_worldmap18/img_worldmap18_tree"};
    // Each map figure carries the same four animations. "jum" and "jump" are separate names, and
    // both must be present in this order.
    for (const char* m : map)
        all.push_back({m, {{"jump", 2.0, nullptr, 0}, {"jum", 2.0, nullptr, 0}, {"eat", 1.5, nullptr, 0}, {"run", 6.0, nullptr, 0}},
                       {"default"}});
    const char* decorations[] = {"img_game_bg_3/bg_map3_tree1", "img_game_bg_3/bg_map3_tree2", "img_game_bg_3/bg_map3_tree3",
                                 "img_game_bg_3/bg_map3_tree4", "img_game_bg_4/bg_map4_tree1", "img_game_bg_4/bg_map4_tree2",
                                 "img_game_bg_4/bg_map4_goet", "img_game_bg_4/worldmap9_dear1", "img_game_bg_5/bg_map5_tree",
                                 "img_game_bg_5/bg_map5_statue1", "img_game_bg_5/bg_map5_statue2"};
    for (const char* d : decorations) all.push_back({d, {{"jump", 2.0, nullptr, 0}}, {"default"}});
    all.push_back({"img_game_bg_3/bg_map3_eagle", {{"fly", 4.0, nullptr, 0}, {"fly2", 4.0, nullptr, 0}}, {"default"}});
    return all;
}

TEST(DemoSkeletons, LoadInTheEngineReaderWithAnimationsInOrderDurationsEventsAndSkins) {
    const auto all = expectedSkeletons();
    ASSERT_EQ(all.size(), 56u);
    for (const auto& s : all) {
        ASSERT_TRUE(exists(s.name + ".json")) << s.name;
        ASSERT_TRUE(exists(s.name + ".atlas")) << s.name;
        engine::SkeletonData data;
        std::string error;
        // Scale 1 keeps the file's own units, which the size check on the fruits below relies on.
        ASSERT_TRUE(engine::readSkeletonJson(read(s.name + ".json"), 1.0f, data, error)) << s.name << ": " << error;
        // Must stop on a difference, because the loop uses the same index for the loaded and the
        // expected list.
        ASSERT_EQ(data.getAnimationCount(), static_cast<int>(s.animations.size())) << s.name;
        for (int i = 0; i < data.getAnimationCount(); ++i) {
            const auto* a = data.getAnimation(i);
            const Anim& want = s.animations[static_cast<size_t>(i)];
            EXPECT_EQ(a->name, want.name) << s.name << " #" << i;
            EXPECT_FLOAT_EQ(a->duration, static_cast<float>(want.seconds)) << s.name << " " << want.name;
            if (want.event) {
                // Checked before events[0] is read, and it also rules out additional events.
                ASSERT_EQ(a->events.size(), 1u) << s.name << " " << want.name;
                EXPECT_EQ(a->events[0].name, want.event);
                EXPECT_FLOAT_EQ(a->events[0].time, static_cast<float>(want.eventTime));
            } else {
                EXPECT_TRUE(a->events.empty()) << s.name << " " << want.name;
            }
        }
        std::vector<std::string> skins;
        for (int i = 0; i < data.getSkinCount(); ++i) skins.push_back(data.getSkin(i)->name);
        EXPECT_EQ(skins, s.skins) << s.name;
        // Matches only names that begin with "fruit", so the nine fruits must share one size of
        // 129 by 129.
        if (s.name.rfind("fruit", 0) == 0) {
            EXPECT_FLOAT_EQ(data.width, 129) << s.name;
            EXPECT_FLOAT_EQ(data.height, 129) << s.name;
        }
        // The atlas names one page picture, next to it, with a region.
        const auto pages = engine::readAtlas(read(s.name + ".atlas"));
        // Has to hold before pages[0] is read.
        ASSERT_EQ(pages.size(), 1u) << s.name;
        EXPECT_EQ(pages[0].regions.size(), 1u) << s.name;
        const auto slash = s.name.rfind('/');
        // The page name is relative to the atlas. "ske/animal_dog" gives "ske/" with its slash,
        // and "fruit1" has no folder, so nothing is put in front.
        const std::string folder = slash == std::string::npos ? "" : s.name.substr(0, slash + 1);
        // A width above 0 shows that the named picture can be found and its size read.
        EXPECT_GT(pngSize(folder + pages[0].name).width, 0) << s.name << " page " << pages[0].name;
    }
}

}  // namespace
