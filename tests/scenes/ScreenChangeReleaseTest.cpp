// What a screen change by the root gives back: the pooled nodes of the old screen leave both
// picture download managers, and a help level up during the change goes back to the pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/RefVector.h"
#include "scenes/BaseScene.h"
#include "state/AvatarFacebookManager.h"
#include "state/DatabaseController.h"
#include "state/DownloadImageController.h"
#include "support/scenes/BootHarness.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

TEST(ScreenChangeRelease, TheOldScreensWaitingPicturesLeaveBothManagers) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    fakeserver::FakeGameServer* server = game.server();
    ASSERT_NE(server, nullptr);
    // Both downloads below are avatar requests, so this one hold stops them both. Were they free
    // to finish, the nodes could leave the managers that way and the final checks would prove
    // nothing about the screen change.
    server->setHold(fakeserver::RequestType::Avatar, true);

    // Two pooled pictures on the home screen, each waiting for its download.
    auto* avatar = dynamic_cast<WSprite*>(WPoolManager::getInstance()->getObject("sprite"));
    auto* picture = dynamic_cast<WSprite*>(WPoolManager::getInstance()->getObject("sprite"));
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(picture, nullptr);
    // As children of the home screen the two sprites are cleaned along with it; the test never
    // returns them itself.
    game.screen()->addChild(avatar);
    game.screen()->addChild(picture);
    AvatarFacebookManager::getInstance()->push_backId(avatar, "fb_wait", [](const std::string&) {});
    DownloadImageController::getInstance()->downloadImage(
        picture, 1, server->requestUrl("request_avatar&facebookId=pic_wait"));
    // For both managers isExit tells whether the node is still waiting. It has to be true here for
    // the false at the end to mean anything.
    ASSERT_TRUE(AvatarFacebookManager::getInstance()->isExit(avatar));
    ASSERT_TRUE(DownloadImageController::getInstance()->isExit(picture));

    std::vector<engine::Node*> givenBack;
    auto previous = WPoolManager::getInstance()->funcOnCleanObject;
    WPoolManager::getInstance()->funcOnCleanObject = [&](const engine::RefVector<engine::Node>& nodes) {
        // The pointers are gathered for comparison only and are not dereferenced later, as the
        // nodes are back in the pool by then.
        for (engine::Node* n : nodes) givenBack.push_back(n);
        previous(nodes);
    };
    game.root()->changeScene(SCENE_MAP);
    // The outcome is stored instead of asserted on the spot, so the hook is restored before a
    // failure can leave the test.
    const bool changed = game.runUntilScreen(SCENE_MAP, 3.0);
    WPoolManager::getInstance()->funcOnCleanObject = previous;
    ASSERT_TRUE(changed);
    EXPECT_NE(std::find(givenBack.begin(), givenBack.end(), avatar), givenBack.end());
    EXPECT_NE(std::find(givenBack.begin(), givenBack.end(), picture), givenBack.end());
    EXPECT_FALSE(AvatarFacebookManager::getInstance()->isExit(avatar)) << "a parked node waits for no avatar";
    EXPECT_FALSE(DownloadImageController::getInstance()->isExit(picture)) << "a parked node waits for no picture";

    server->setHold(fakeserver::RequestType::Avatar, false);
    // The held answers arrive only now, when neither node waits for them, and the extra frames let
    // that happen while the game is still up.
    server->releaseAll();
    game.runFor(0.2);
}

TEST(ScreenChangeRelease, AChangeDuringHelpModeLeavesEveryPoolWhole) {
    testsupport::BootSettings settings;
    settings.offline = true;
    testsupport::BootHarness game(settings);
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    // The baseline is taken on a map so that map is compared with map; a home screen holds a
    // different number of pooled nodes. The same half second follows both changes before the pools
    // are counted.
    game.root()->changeScene(SCENE_MAP);
    ASSERT_TRUE(game.runUntilScreen(SCENE_MAP, 3.0));
    game.runFor(0.5);
    const std::vector<int> before = testsupport::idlePoolSizes();

    // A fresh map replaces the map; whatever the help level took must be back with them.
    game.root()->pushScene(SCENE_LEVEL);
    game.runFor(0.5);
    ASSERT_EQ(game.root()->getOverlay()->getChildren().size(), 1u);
    // The help level is still in the overlay at this point, so its nodes have to go back as part
    // of the change.
    game.root()->changeScene(SCENE_MAP);
    ASSERT_TRUE(game.runUntilScreen(SCENE_MAP, 3.0));
    game.runFor(0.5);
    EXPECT_TRUE(game.root()->getOverlay()->getChildren().empty());
    const std::vector<int> after = testsupport::idlePoolSizes();
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_GE(after[i], before[i]) << testsupport::screenPools()[i] << ": the help level's nodes are parked again";
    }
}

}  // namespace
