/*
 * Launches the game at several frame sizes, and once from a packed data tree, and checks what
 * stands right after boot: the design size, the log, the search path, the level data and the order
 * of the root's layers. Each case fills BootSettings, boots once and reads the result through the
 * engine's and the game's singletons. Only the last step runs further frames, until the text table
 * has been filled.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "scenes/BaseScene.h"
#include "scenes/NotificationLayer.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WXmlReader.h"

namespace {

struct FrameCase {
    int width;
    int height;
    const char* dataDir;  // under the build tree; "" for the plain demo tree
};

// Used by GoogleTest to name the failing case, for example "1080x1920 packed".
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.dataDir[0] != '\0' ? " packed" : "");
}

class LaunchOverFrameSizes : public ::testing::TestWithParam<FrameCase> {};

TEST_P(LaunchOverFrameSizes, SetsThePortraitDesignSizeAndBuildsTheRootInItsOrder) {
    const FrameCase c = GetParam();
    testsupport::BootSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.offline = true;
    if (c.dataDir[0] != '\0') {
        // Checked before use because building a std::string from a null pointer is undefined. The
        // suffix is joined without a slash, so "-packed" names a sibling of the plain directory.
        const char* plain = std::getenv("GAME_TEST_DATA");
        ASSERT_NE(plain, nullptr);
        settings.dataDir = std::string(plain) + c.dataDir;
    }
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());

    EXPECT_EQ(game.logs().count("native entry: creating the game application"), 1);
    // The design width is fixed at 1080 and the height follows the longer side. A 1200x1920 frame
    // gives 1080 * 1920 / 1200 = 1728, and a 1920x1080 frame still gives a portrait 1080x1920.
    const int shortSide = std::min(c.width, c.height);
    const int longSide = std::max(c.width, c.height);
    const engine::Size design = engine::Director::getInstance()->getWindowSize();
    EXPECT_FLOAT_EQ(design.width, 1080.0f);
    EXPECT_NEAR(design.height, 1080.0 * longSide / shortSide, 1e-3);
    // Written before the design resolution, so all three show the frame as the host gave it.
    char line[64];
    for (const char* d : {"D1", "D2", "D3"}) {
        // The sides keep the host's order here, so the landscape case expects "D1: 1920.00
        // 1080.00".
        std::snprintf(line, sizeof line, "%s: %.2f %.2f", d, static_cast<double>(c.width), static_cast<double>(c.height));
        EXPECT_TRUE(game.logs().contains(line)) << line;
    }
    const std::vector<std::string> paths = engine::FileSystem::getInstance()->getSearchPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NE(paths[0].find("Resources_encrytion/"), std::string::npos);
    EXPECT_EQ(paths[0].front(), '/') << "stored as a full path";
    const engine::GLContextAttributes a = engine::Director::getInstance()->getGLView()->getContextAttributes();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(a, (engine::GLContextAttributes{8, 8, 8, 8, 24, 8}));

    // Both level files were read through the key and the cipher hooks (the packed tree too).
    DatabaseController* state = DatabaseController::getInstance();
    EXPECT_FALSE(state->getInformationMap(0).isDefault);
    EXPECT_FALSE(state->getTutorialMap(0).isDefault);

    BaseScene* root = game.root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 999);
    engine::Node* parking = WPoolManager::getInstance()->getParent();
    ASSERT_NE(parking, nullptr);
    EXPECT_EQ(parking->getParent(), root);
    EXPECT_EQ(parking->getLocalZOrder(), -1);
    // The pool's parent hangs under the root but stays hidden, so nodes parked there are not
    // drawn.
    EXPECT_FALSE(parking->isVisible());
    EXPECT_EQ(TopLayer::getInstance()->getParent(), root);
    EXPECT_EQ(TopLayer::getInstance()->getLocalZOrder(), 49);
    EXPECT_EQ(NotificationLayer::getInstance()->getLocalZOrder(), 50);
    EXPECT_EQ(root->getOverlay()->getLocalZOrder(), 51);
    EXPECT_EQ(root->getCurtain()->getLocalZOrder(), 52);
    // The curtain exists from the start but is fully transparent, so it hides nothing at launch.
    EXPECT_EQ(root->getCurtain()->getOpacity(), 0);
    ASSERT_NE(game.screen(), nullptr);
    EXPECT_EQ(game.screen()->getTag(), 0);
    EXPECT_EQ(game.screen()->getLocalZOrder(), 999);

    // The text table is read by the splash through the same file layer.
    ASSERT_TRUE(game.runUntil([] { return !WXmlReader::getInstance()->table().empty(); }, 10.0));
}

INSTANTIATE_TEST_SUITE_P(Frames, LaunchOverFrameSizes,
                         ::testing::Values(FrameCase{1080, 1920, ""}, FrameCase{1920, 1080, ""},
                                           FrameCase{1080, 2340, ""}, FrameCase{1200, 1920, ""},
                                           FrameCase{1080, 1920, "-packed"}));

}  // namespace
