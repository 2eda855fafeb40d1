// The demo pictures: the sizes the game's layout computes with, and the frame counts that decide
// how long each animation plays.
#include <gtest/gtest.h>

#include "DemoDataFiles.h"
#include "engine/image/Image.h"

using namespace testsupport;

namespace {

struct SizeCase {
    const char* name;
    int width, height;
};

TEST(DemoPictures, SizesTheLayoutDependsOn) {
    // Without the data each size below would come back as -1, so one message about the folder
    // replaces a long list of failures.
    ASSERT_TRUE(std::filesystem::is_directory(resources())) << "no demo data at " << dataRoot();
    const SizeCase cases[] = {
        {"bg-game.png", 260, 130},          {"effect_map.png", 1040, 520},
        {"ig_bg_cell1_1.png", 130, 130},    {"ig_bg_cell3_1.png", 130, 130},
        {"ig_effect_map2.png", 130, 130},   {"ig_effect_fruit4.png", 130, 130},
        {"ig_river6.png", 130, 130},        {"ig_hole1.png", 130, 130},
        {"ig_hole_rabbit6.png", 130, 130},  {"ig_tap_water5.png", 130, 130},
        {"ig_fruit1_0.png", 129, 129},      {"ig_fruit2_0.png", 129, 129},
        {"ig_fruit5_0.png", 129, 129},      {"img_game_bg_1/img_game_bg_1.png", 1080, 2220},
        {"img_game_bg_5/img_game_bg_5.png", 1080, 2220},
        {"img_splash_bg.png", 1080, 2340},  {"img_home_bg.png", 1080, 2340},
        {"ig_hand_guide.png", 143, 166},    {"img_avatar_load_1.png", 110, 110},
        {"ig_wall1_0.png", 14, 130},        {"ig_wall3_1.png", 14, 130},
        {"ig_wall2_0.png", 130, 14},        {"ig_wall4_1.png", 130, 14},
        {"ig_wall_angle2_3.png", 20, 20},   {"ig_wall_angle_4_2.png", 20, 20},
        {"img_map_target_bg_1.png", 180, 180}, {"img_map_target_bg_3.png", 180, 180},
        {"img_map_target_bg_2.png", 140, 140}, {"img_map_target_bg_4.png", 140, 140},
    };
    for (const auto& c : cases) {
        // The size comes from the header bytes without decoding the picture, and a missing file
        // shows as -1 by -1.
        const Size s = pngSize(c.name);
        EXPECT_EQ(s.width, c.width) << c.name;
        EXPECT_EQ(s.height, c.height) << c.name;
    }
    // Step 2 of effects 1 and 3 at effect level 1 is anchored at 88 / 127 and 105 / 146.
    for (int f = 1; f <= 2; ++f) EXPECT_EQ(pngSize(nameOf("effect1_1_2_%d.png", f)).height, 127);
    // The loop ends are the frame counts effectFrames gives for these steps, 2 and 4. An anchor is
    // a fraction of the picture's height, so frames of another height would sit in a different
    // place on the board.
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(pngSize(nameOf("effect3_1_2_%d.png", f)).height, 146);
}

TEST(DemoPictures, MapTilesAreTallEnoughForTheCentringClamp) {
    int total = 0;
    for (int i = 1; i <= 18; ++i) {
        // The height of a missing tile would be -1, but its width check fails first and names the
        // tile.
        const Size s = pngSize(nameOf("img_map_bg_%d.png", i));
        EXPECT_EQ(s.width, 1080) << i;
        total += s.height;
    }
    // The exact sum fixes the whole map's height, 1920 pixels per tile on average, and leaves
    // 380.4 pixels above the bound in the next check.
    EXPECT_EQ(total, 34560);
    EXPECT_GT(total, 34179.6);
}

TEST(DemoPictures, HeadsUpBarFitsItsFrame) {
    const Size bar = pngSize("ig_process_bar_score.png");
    const Size frame = pngSize("ig_stroke_bar_score.png");
    const Size cover = pngSize("ig_top_bar_score.png");
    // Comes first because a missing bar has width -1, which would pass the smaller-than checks
    // below.
    EXPECT_GT(bar.width, 0);
    EXPECT_LT(bar.width, frame.width);
    // The frame must be larger than the bar in both directions, while the cover may be just as
    // wide.
    EXPECT_LT(bar.height, frame.height);
    EXPECT_LE(bar.width, cover.width);
    for (const char* name : {"ig_bar_task.png", "ig_box_score.png", "ig_box_move.png", "ig_box_task.png", "ig_label_level.png",
                             "ig_box_quantity_fruit0.png", "ig_box_quantity_fruit1.png", "img_purchase_showbg.png",
                             "img_purchase_bg.png", "img_result_bg.png", "img_lose_bg.png", "img_invite_bg.png",
                             "img_box_help_bg.png", "img_booster_bg.png"})
        EXPECT_GT(pngSize(name).width, 0) << name;
}

// Frame counts of the board effects per (id, effect level, step); 0 = no frames at all.
int effectFrames(int id, int level, int step) {
    // Effects 2, 4, 5 and 6 have the same counts at each level, and 4 and 6 at each step too. Only
    // 1 and 3 depend on the level, and they have no frames above level 2.
    switch (id) {
    case 1:
        if (level == 1 && step == 1) return 10;
        if (level == 1 && step == 2) return 2;
        if (level == 2 && step == 2) return 1;
        return 0;
    case 2: return step == 1 ? 6 : step == 2 ? 2 : 0;
    case 3:
        // Steps 1 and 3 both have 11 frames here.
        if (level == 1) return step == 2 ? 4 : 11;
        // Level 2 has nothing for step 1 and three frames for each later step.
        if (level == 2) return step == 1 ? 0 : 3;
        return 0;
    case 4: return 7;
    case 5: return step == 1 ? 13 : step == 2 ? 2 : 7;
    case 6: return 17;
    default: return 0;
    }
}

TEST(DemoPictures, BoardEffectFamiliesHaveExactlyTheirFrameCounts) {
    for (int id = 1; id <= 6; ++id)
        for (int level = 1; level <= 4; ++level)
            for (int step = 1; step <= 3; ++step) {
                // The loops cover 6 * 4 * 3 = 72 combinations, among them those without frames.
                const int n = effectFrames(id, level, step);
                char pattern[64];
                // The name is built in two passes. The doubled percent sign leaves a single %d
                // behind, giving "effect3_1_2_%d.png", and nameOf then fills in the frame.
                std::snprintf(pattern, sizeof pattern, "effect%d_%d_%d_%%d.png", id, level, step);
                for (int f = 1; f <= n; ++f) EXPECT_TRUE(exists(nameOf(pattern, f))) << nameOf(pattern, f);
                // Looks one past the last frame, so an extra picture that would lengthen the
                // animation is caught. With a count of 0 this checks that frame 1 does not exist.
                EXPECT_FALSE(exists(nameOf(pattern, n + 1))) << nameOf(pattern, n + 1);
            }
}

// Both ends are included, and the pattern takes the frame number at its %d, which may stand in the
// middle of the name.
struct FamilyCase {
    const char* pattern;
    int first, last;
};

TEST(DemoPictures, OtherFamiliesHaveExactlyTheirFrameCounts) {
    const FamilyCase cases[] = {
        {"effect_bonus2_%d.png", 1, 4},     {"effect_bonus3_%d.png", 1, 8},
        {"effect_bonus4_%d.png", 1, 7},     {"effect_bonus5_%d.png", 1, 4},
        {"effect_destroy1_%d.png", 1, 6},   {"effect_earth%d.png", 1, 6},
        {"effect_shield_%d.png", 1, 3},     {"effect_smoke%d.png", 1, 4},
        {"effect_taydatueban%d.png", 1, 8}, {"effect_upgrade%d.png", 1, 7},
        {"ig_bee%d.png", 1, 3},             {"ig_rabbit%d.png", 1, 9},
        {"ig_rabbit_down%d.png", 1, 3},     {"ig_rabbit_buzzear%d.png", 1, 4},
        {"ig_rabbit_smile%d.png", 1, 8},    {"ig_hole%d.png", 1, 4},
        {"ig_hole_rabbit%d.png", 1, 6},     {"ig_tap_water%d.png", 1, 5},
        {"ig_effect_water%d.png", 1, 7},    {"ig_wave_water%d.png", 1, 6},
        {"ig_effect_focus_destroy%d.png", 1, 7},
        {"ig_destroy_effect_fruit1_%d.png", 1, 5}, {"ig_destroy_effect_fruit2_%d.png", 1, 5},
        {"ig_destroy_effect_fruit3_%d.png", 1, 7}, {"ig_destroy_effect_fruit4_%d.png", 1, 6},
        {"ig_destroy_effect_map1_%d.png", 1, 6},   {"ig_destroy_effect_map2_%d.png", 1, 6},
        {"ig_destroy_effect_map3_%d.png", 1, 1},   {"ig_destroy_effect_map6_%d.png", 1, 1},
        {"ig_flag%d.png", 1, 9},            {"ig_item_suport%d.png", 1, 5},
        {"ig_item_suport_bg%d.png", 1, 5},  {"img_splash_icon_%d.png", 1, 7},
        {"img_splash_loadding_%d.png", 1, 5}, {"img_wifi_%d.png", 1, 4},
        {"img_poke_paint_%d.png", 1, 4},    {"img_help_ico_%d.png", 1, 18},
        {"img_load_1_%d.png", 1, 6},        {"img_load_2_%d.png", 1, 6},
        {"img_booster_bean_%d.png", 1, 3},  {"img_booster_coin_%d.png", 1, 3},
        {"img_top_rank_%d.png", 1, 3},      {"img_theme_intro_%d.png", 1, 5},
        {"img_theme_intro_%d_p.png", 1, 5}, {"ig_river%d.png", 5, 7},
        {"ig_task_icon%d_0_2.png", 1, 6},   {"ig_task_icon%d_3_1.png", 1, 9},
    };
    for (const auto& c : cases) {
        // Numbering need not begin at 1: the river family is checked from 5 to 7, and nothing is
        // said about lower numbers.
        for (int f = c.first; f <= c.last; ++f) EXPECT_TRUE(exists(nameOf(c.pattern, f))) << nameOf(c.pattern, f);
        // Only the number straight after the last is tried, which is enough to notice a family
        // that has grown by a frame.
        EXPECT_FALSE(exists(nameOf(c.pattern, c.last + 1))) << nameOf(c.pattern, c.last + 1);
    }
}


TEST(DemoPictures, DecodeAsFlatColoursWithADarkerBorder) {
    // A small, a tall and a glyph-page-sized picture, decoded whole by the engine's decoder.
    for (const char* name : {"btn_ok.png", "img_map_bg_7.png", "ig_wall1_0.png", "effect6_4_3_17.png"}) {
        // The last name in the list is the final frame of effect 6 at level 4, step 3, whose count
        // is 17.
        const std::string bytes = read(name);
        engine::Image image;
        ASSERT_TRUE(image.initWithData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) << name;
        const Size s = pngSize(name);
        // The pixel positions below are worked out from the header size, so the decoded picture
        // has to agree with it before they are used.
        ASSERT_EQ(image.getWidth(), s.width) << name;
        ASSERT_EQ(image.getHeight(), s.height) << name;
        const auto centre = image.getPixel(s.width / 2, s.height / 2);
        const auto corner = image.getPixel(0, 0);
        // The middle of the right-hand side: for the 14 by 130 wall this is pixel (13, 65), with
        // the centre at (7, 65).
        const auto edge = image.getPixel(s.width - 1, s.height / 2);
        EXPECT_EQ(centre.a, 255) << name;
        EXPECT_EQ(corner, edge) << name;
        // The sum of the three channels serves as brightness, so the border may differ in hue as
        // long as it is darker overall.
        EXPECT_LT(int(corner.r) + corner.g + corner.b, int(centre.r) + centre.g + centre.b) << name;
        // One step in from the corner the fill colour has already begun, so the border there is
        // one pixel wide.
        EXPECT_EQ(image.getPixel(1, 1), centre) << name;
    }
}

}  // namespace
