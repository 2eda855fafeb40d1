// The map's fixed interface on a booted game: counters, the places that move on tall screens,
// the promotion panels with their replies and countdown, and the side panel handed to the top bar.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogs/BoxInappPurchase.h"
#include "dialogs/BoxNewGame.h"
#include "dialogs/BoxSettingSlide.h"
#include "dialogs/BoxThemeSelect.h"
#include "dialogs/BoxWebContent.h"
#include "engine/audio/AudioLog.h"
#include "engine/director/Director.h"
#include "scenes/BaseScene.h"
#include "scenes/MapScene.h"
#include "scenes/TopLayer.h"
#include "state/DatabaseController.h"
#include "state/GameHostStandIn.h"
#include "state/RequestController.h"
#include "state/StoredSettings.h"
#include "state/StructInappPurchaseGift.h"
#include "state/WHelper.h"
#include "support/scenes/BootHarness.h"
#include "support/ui/NodeSearch.h"
#include "support/ui/NodeTouches.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WLabel.h"
#include "toolkit/WSprite.h"
#include "tools/fake-server/FakeGameServer.h"

namespace {

using engine::Vec2;

// In seconds. The tests wait half of it to catch a promotion panel in mid-move and a little more
// than the whole to find it at rest, so it has to agree with the slide time the map itself uses.
constexpr double kSlide = 0.5;
// A frame more than the slide, so the move has surely ended.
constexpr double kSlideAndFrame = kSlide + 2.0 / 60.0;

// Gives null while any other screen, or none, is current, which lets a caller poll it until the
// map has been made.
MapScene* currentMap(testsupport::BootHarness& game) { return dynamic_cast<MapScene*>(game.screen()); }

// From home (where every boot ends) to the map, once the requests of the start are answered, so
// the map's own requests are the first the server sees after it. With `atOnce` it returns in the
// frame the map is made, while the curtain still covers it and before any reply to the map.
MapScene* enterMap(testsupport::BootHarness& game, bool atOnce = false) {
    // Waits until nothing is queued and nothing is in progress. The check is an EXPECT because the
    // ASSERT macros return void and cannot be used in a function that returns a pointer; a timeout
    // is therefore recorded as a failure and the function still goes on.
    RequestController* client = RequestController::getInstance();
    EXPECT_TRUE(game.runUntil([&] { return client->waitingCount() == 0 && !client->isBusy(); }, 20.0));
    game.root()->changeScene(SCENE_MAP);
    if (atOnce) {
        // Polls for the map object itself instead of waiting for the screen change to finish, so
        // the caller gets control while the map's first replies are still to come.
        if (!game.runUntil([&] { return currentMap(game) != nullptr; }, 5.0)) return nullptr;
    } else if (!game.runUntilScreen(SCENE_MAP, 5.0)) {
        return nullptr;
    }
    return currentMap(game);
}

// Counts the button clicks since the audio log was last cleared, not since the last call. A test
// that expects a given number has to clear the log first, and a second tap then brings the count
// to 2.
size_t clicks() {
    size_t n = 0;
    for (const auto& played : engine::audio::AudioLog::getInstance()->withOperation("playEffect")) {
        if (played.name == "snd_button_click.mp3") ++n;
    }
    return n;
}

// Gives null if the boot, the home screen or the map fails to come, so each caller asserts on the
// result before using it.
MapScene* bootToMap(testsupport::BootHarness& game) {
    if (!game.boot() || !game.runUntilScreen(SCENE_HOME)) return nullptr;
    return enterMap(game);
}

// The number on the badge that `owner` carries.
WLabel* counterOn(engine::Node* owner) {
    // The number is taken to be the badge's first child. A missing badge, a badge without children
    // and a first child that is no label all give null.
    WSprite* badge = testsupport::findByImage(owner, "img_support_item_number_bg.png");
    if (badge == nullptr || badge->getChildren().empty()) return nullptr;
    return dynamic_cast<WLabel*>(badge->getChildren().at(0));
}

// A missing counter gives a marker text naming the owner instead of null, so the comparison in the
// test fails with a readable message and does not crash.
std::string counterText(engine::Node* map, const char* owner) {
    WSprite* sprite = testsupport::findByImage(map, owner);
    WLabel* label = sprite != nullptr ? counterOn(sprite) : nullptr;
    return label != nullptr ? label->getString() : "<no counter on " + std::string(owner) + ">";
}

TEST(MapCounters, ShowTheStoredNumbersAndNinetyNinePlusFromAHundred) {
    testsupport::BootSettings settings;
    settings.offline = true;
    // The values go into the store before the game starts, so the boot already finds them. The
    // lambda reads the clock through a reference to `settings`, which must therefore outlive the
    // harness; being declared before it, it is destroyed after it. The invite time is set to the
    // game's own starting time.
    settings.beforeLaunch = [&](const std::string&) {
        stored::setInt("VL_LEFT_INVITE_FRIEND", 9);
        stored::setDouble("VL_TIME_INVITE_FRIEND", static_cast<double>(settings.wallClockMs));
    };
    testsupport::BootHarness game(settings);
    MapScene* map = bootToMap(game);
    ASSERT_NE(map, nullptr);
    DatabaseController* data = DatabaseController::getInstance();

    struct Row {
        int mails;
        int pokesLeft;
        int pokesReceived;
        const char* mailText;
        const char* pokesLeftText;
        const char* receivedText;
    };
    const Row rows[] = {
        {0, 0, -1, "0", "0", "0"},  // nothing fetched yet: received pokes are -1
        {99, 7, 1, "99", "7", "1"},
        {100, 100, 99, "99+", "99+", "99"},
        {130, 250, 100, "99+", "99+", "99+"},
    };
    // Kept outside the row loop because mails pile up in the database and are never removed here.
    // The four rows add 0, 99, 1 and 30 mails, so the `mails` column must not fall from one row to
    // the next, and each id from s0 to s129 is used once.
    int mails = 0;
    for (const Row& row : rows) {
        for (; mails < row.mails; ++mails) data->pushBackMail("s" + std::to_string(mails), "Sam", "hi", "ask_live", "r");
        data->setPokeTurn(row.pokesLeft, 0);
        data->setValuePokeMe(row.pokesReceived);
        // A finished mail load refreshes the counters of the map through the root.
        data->finishLoadMail(false);
        EXPECT_EQ(counterText(map, "img_map_bottom_email.png"), row.mailText) << row.mails << " mails";
        EXPECT_EQ(counterText(map, "img_map_bottom_foke.png"), row.pokesLeftText) << row.pokesLeft << " pokes left";
        EXPECT_EQ(counterText(map, "btn_pokinglist.png"), row.receivedText) << row.pokesReceived << " received";
        // No row touches the invite count, so it has to stay at the stored 9 through every
        // refresh.
        EXPECT_EQ(counterText(map, "img_map_bottom_add_friend.png"), "9");
    }
}

struct ScreenRow {
    int width;
    int height;
    float shift;  // the tall screens' move of the elements near the top and the bottom bar
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter of a
// failing case, as in "1080 x 2268", instead of dumping the bytes of the struct.
void PrintTo(const ScreenRow& row, std::ostream* out) { *out << row.width << " x " << row.height; }

class MapInterfacePlaces : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(MapInterfacePlaces, TallScreensMoveTheTopElementsDownAndTheBottomBarUp) {
    const ScreenRow row = GetParam();
    testsupport::BootSettings settings;
    settings.offline = true;
    settings.width = row.width;
    settings.height = row.height;
    testsupport::BootHarness game(settings);
    MapScene* map = bootToMap(game);
    ASSERT_NE(map, nullptr);
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // The expected places below are measured from the top in points, so they hold only if the
    // visible height equals the height in pixels that the row asks for.
    ASSERT_FLOAT_EQ(h, static_cast<float>(row.height));

    WSprite* help = testsupport::findByImage(map, "btn_help.png");
    WSprite* pokeList = testsupport::findByImage(map, "btn_pokinglist.png");
    WSprite* bar = testsupport::findByImage(map, "img_map_bottom_cloud_bg.png");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(pokeList, nullptr);
    ASSERT_NE(bar, nullptr);
    // On the 1920 high screen this is 1920 - 310 - 0 = 1610, on the 2268 high one 2268 - 310 - 100
    // = 1858. The bar below moves the other way: its y rises from 0 to 100.
    EXPECT_FLOAT_EQ(help->getPositionY(), h - 310.0f - row.shift);
    // The parent is measured, not the picture, because a node's position is relative to its parent
    // and the picture's own would say nothing about its place on the map.
    EXPECT_FLOAT_EQ(pokeList->getParent()->getPositionY(), h - 510.0f - row.shift);
    EXPECT_FLOAT_EQ(bar->getPositionY(), row.shift);
    EXPECT_FLOAT_EQ(pokeList->getParent()->getPositionX(), help->getPositionX()) << "the two stand in one column";

    // The promotion panel's resting place, where its reply slides it.
    WSprite* panel = map->getNewGamePanel();
    ASSERT_NE(panel, nullptr);
    // Offline no reply comes from a server, so the test calls the listener that the map has
    // registered and then lets the slide run out.
    WHelper::getInstance()->newGameListener(true);
    game.runFor(kSlideAndFrame);
    EXPECT_FLOAT_EQ(panel->getPositionY(), h - 400.0f - row.shift);

    // The first bottom button's box is never shown, so only the other four show.
    const char* icons[] = {"img_map_bottom_setting.png", "img_map_bottom_send_heart.png",
                           "img_map_bottom_add_friend.png", "img_map_bottom_email.png", "img_map_bottom_foke.png"};
    for (const char* icon : icons) {
        WSprite* sprite = testsupport::findByImage(bar, icon);
        ASSERT_NE(sprite, nullptr) << icon;
        // The expectation is true for every icon but the first. The names are compared as
        // std::string because comparing two char pointers would compare addresses.
        EXPECT_EQ(sprite->isVisibleInScene(), std::string(icon) != icons[0]) << icon;
    }
}

// Two screens expect no move and the third expects 100 points, which pins the limit between the
// height to width ratios 2.059 and 2.1.
INSTANTIATE_TEST_SUITE_P(Screens, MapInterfacePlaces,
                         ::testing::Values(ScreenRow{1080, 1920, 0.0f},    // 16:9
                                           ScreenRow{1080, 2224, 0.0f},    // 2.059, just below the limit
                                           ScreenRow{1080, 2268, 100.0f}));  // 2.1

TEST(MapPromotions, TheFirstReplyOpensItsBoxByItselfOnceInTheRunAndTheTapsOpenBoth) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    // Returning at once matters here: with the usual wait the first reply could already have come,
    // and its effect on the panel and the box could not be watched.
    MapScene* map = enterMap(game, true);
    ASSERT_NE(map, nullptr);
    TopLayer* top = TopLayer::getInstance();
    const float h = engine::Director::getInstance()->getVisibleSize().height;

    // The map asks for the promotion before the offers, so its reply comes first.
    WSprite* newGame = map->getNewGamePanel();
    engine::Node* combo = map->getGiftComboPanel();
    ASSERT_NE(newGame, nullptr);
    ASSERT_NE(combo, nullptr);
    const float panelWidth = newGame->getContentSize().width;
    ASSERT_TRUE(game.runUntil([&] { return newGame->isVisible(); }, 5.0));
    EXPECT_FALSE(combo->isVisible()) << "the offers' reply has not come yet";
    ASSERT_NE(top->boxNewGame, nullptr) << "the first reply opens its box by itself";
    EXPECT_TRUE(top->boxNewGame->isVisible());
    EXPECT_EQ(top->boxInappPurchase, nullptr);
    game.runFor(kSlide / 2);
    // With the panel centred on its position, -panelWidth / 2 puts it just beyond the left edge
    // and panelWidth / 2 flush with that edge. Half way through the slide it must lie strictly
    // between the two.
    EXPECT_LT(newGame->getPositionX(), panelWidth / 2) << "still on its way";
    EXPECT_GT(newGame->getPositionX(), -panelWidth / 2) << "on its way";

    // Every reply moves the panels again from where they stand; once all are in they rest.
    RequestController* client = RequestController::getInstance();
    ASSERT_TRUE(game.runUntil([&] { return combo->isVisible() && client->waitingCount() == 0 && !client->isBusy(); },
                              10.0));
    // The promotion box's own load, 0.3 s after it opened, is answered again through the same
    // listener, which moves the panel once more: wait until it has come to rest.
    game.runFor(kSlideAndFrame);
    ASSERT_TRUE(game.runUntil([&] { return newGame->runningActionCount() == 0; }, 5.0));
    EXPECT_FLOAT_EQ(newGame->getPositionX(), panelWidth / 2);
    EXPECT_FLOAT_EQ(newGame->getPositionY(), h - 400.0f);
    EXPECT_FLOAT_EQ(combo->getPositionX(), panelWidth / 2);
    // The offers' panel rests 200 points below the promotion's, in the same column.
    EXPECT_FLOAT_EQ(combo->getPositionY(), h - 600.0f);
    EXPECT_EQ(top->boxInappPurchase, nullptr) << "a later reply opens nothing";

    // The player's taps on the two panels.
    ASSERT_TRUE(game.runUntilScreen(SCENE_MAP, 5.0));
    // The box that opened by itself is closed first; left open, it would make the later check of
    // its visibility pass without any tap.
    top->setVisibleNewGame(false, false);
    game.runFor(0.5);
    // Clearing the log here makes the click counts below those of the two taps alone: 1 after the
    // case, 2 after the sale-off picture.
    engine::audio::AudioLog::getInstance()->clear();
    testsupport::tapNode(testsupport::findByImage(newGame, "img_map_case_1.png"));
    game.runFor(0.5);
    EXPECT_TRUE(top->boxNewGame->isVisible()) << "the case opens the promotion box";
    EXPECT_EQ(clicks(), 1u);
    top->setVisibleNewGame(false, false);
    game.runFor(0.5);
    testsupport::tapNode(testsupport::findByImage(combo, "img_combo_saleoff.png"));
    game.runFor(0.5);
    ASSERT_NE(top->boxInappPurchase, nullptr) << "the sale-off picture opens the store";
    EXPECT_TRUE(top->boxInappPurchase->isVisible());
    EXPECT_EQ(clicks(), 2u);
    top->setVisibleInapp(false, false);
    top->setVisibleNewGame(false, false);
    game.runFor(0.5);

    // Away and back: both panels come again, and neither box opens by itself any more.
    game.root()->changeScene(SCENE_HOME);
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 5.0));
    map = enterMap(game);
    ASSERT_NE(map, nullptr);
    // This is a new map with new panels, so both pointers are fetched again; the old ones belonged
    // to the map that was left. `top` stays valid across the change of scene, and so do its boxes,
    // which is why they are checked for being hidden and not for null.
    newGame = map->getNewGamePanel();
    combo = map->getGiftComboPanel();
    ASSERT_TRUE(game.runUntil([&] { return newGame->isVisible() && combo->isVisible(); }, 5.0));
    game.runFor(kSlideAndFrame);
    EXPECT_FLOAT_EQ(newGame->getPositionX(), panelWidth / 2);
    EXPECT_FLOAT_EQ(combo->getPositionX(), panelWidth / 2);
    EXPECT_FALSE(top->boxNewGame->isVisible());
    EXPECT_FALSE(top->boxInappPurchase->isVisible());
}

TEST(MapPromotions, OfflineTheMapAsksForNothingAndBothPanelsStayHidden) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    fakeserver::FakeGameServer* server = game.server();
    ASSERT_NE(server, nullptr);
    RequestController* client = RequestController::getInstance();
    // The requests of the start must be answered before the network goes and the log is cleared,
    // or a late one could be mistaken for one made by the map.
    ASSERT_TRUE(game.runUntil([&] { return client->waitingCount() == 0 && !client->isBusy(); }, 20.0));
    game.host().setNetworked(false);
    server->clearLog();
    MapScene* map = enterMap(game);
    ASSERT_NE(map, nullptr);
    // Gives the map time to send something, since an empty log right after entering would prove
    // little.
    game.runFor(2.0);
    EXPECT_TRUE(server->requests(fakeserver::RequestType::NewGame).empty());
    EXPECT_TRUE(server->requests(fakeserver::RequestType::Inapp).empty());
    EXPECT_FALSE(map->getNewGamePanel()->isVisible());
    EXPECT_FALSE(map->getGiftComboPanel()->isVisible());
    EXPECT_EQ(TopLayer::getInstance()->boxNewGame, nullptr);
    EXPECT_EQ(TopLayer::getInstance()->boxInappPurchase, nullptr);
}

// The countdown is the only label among the combo panel's own children.
std::string countdownText(MapScene* map) {
    // Looks at direct children only and returns the first label, so a second label added straight
    // to the panel could change what the countdown tests read. Labels deeper inside do not matter.
    engine::Node* panel = map->getGiftComboPanel();
    for (engine::Node* child : panel->getChildren()) {
        if (auto* label = dynamic_cast<WLabel*>(child)) return label->getString();
    }
    return "<no label>";
}

TEST(MapGiftCountdown, FollowsTheWallClockOncePerSecond) {
    testsupport::BootHarness game;
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    fakeserver::Offer offer;
    offer.productCode = "fruit_gold_600";
    offer.coinGift = 600;
    offer.timeRemain = 90061000.0;  // 1 day, 1 hour, 1 minute and 1 second
    // Set before the map is entered, because the map asks for its offers on the way in. The time
    // left is in milliseconds: 86,400,000 + 3,600,000 + 60,000 + 1,000 = 90,061,000.
    game.server()->setOffers({offer});
    MapScene* map = enterMap(game);
    ASSERT_NE(map, nullptr);
    RequestController* client = RequestController::getInstance();
    ASSERT_TRUE(game.runUntil([&] {
        return map->getGiftComboPanel()->isVisible() && client->waitingCount() == 0 && !client->isBusy();
    }, 10.0));
    EXPECT_EQ(countdownText(map), "1d 01:01:01");
    ASSERT_NE(map->getActionByTag(MapScene::kGiftCountdownTag), nullptr);

    // Frame time alone changes nothing: the text is the wall clock's.
    game.runFor(1.2);
    EXPECT_EQ(countdownText(map), "1d 01:01:01");
    game.advanceWallClock(1000);
    game.runFor(1.2);
    EXPECT_EQ(countdownText(map), "1d 01:01:00");
}

TEST(MapGiftCountdown, OnlyAFiniteTimeLeftAboveZeroStartsItAndAHugeOneIsClamped) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    MapScene* map = bootToMap(game);
    ASSERT_NE(map, nullptr);
    // NaN compares false with everything, so a test for "zero or less" alone would let it through,
    // and positive infinity passes a test for "above zero". That is why each has its own row
    // beside zero and the negative values.
    const struct {
        double timeLeft;
        const char* shown;  // null: no countdown runs
    } rows[] = {
        {0.0, nullptr},
        {-5000.0, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), nullptr},
        {std::numeric_limits<double>::infinity(), nullptr},
        {-std::numeric_limits<double>::infinity(), nullptr},
        // Clamped to 10,000 days; the text leaves out whole years of 365 days.
        {1e20, "145d 00:00:00"},
        {61000.0, "00:01:01"},
    };
    for (const auto& row : rows) {
        // Stops whatever the row before started, so an action found afterwards can only come from
        // this row's offer.
        map->stopActionByTag(MapScene::kGiftCountdownTag);
        StructInappPurchaseGift offer;
        offer.timeRemain = row.timeLeft;
        const std::string before = countdownText(map);
        WHelper::getInstance()->timedOfferListener(true, offer);
        game.frame();
        // The panel is shown for any successful reply; only the countdown depends on the time
        // left.
        EXPECT_TRUE(map->getGiftComboPanel()->isVisible()) << row.timeLeft;
        if (row.shown == nullptr) {
            EXPECT_EQ(map->getActionByTag(MapScene::kGiftCountdownTag), nullptr) << row.timeLeft;
            EXPECT_EQ(countdownText(map), before) << row.timeLeft;
        } else {
            EXPECT_NE(map->getActionByTag(MapScene::kGiftCountdownTag), nullptr) << row.timeLeft;
            // 1e20 ms is cut to 10,000 days, which is 27 years of 365 days (9,855) and 145 days,
            // hence "145d". 61,000 ms is one minute and one second, and with no whole day the day
            // part is left out.
            EXPECT_EQ(countdownText(map), row.shown) << row.timeLeft;
        }
    }
}

// Searches by type among the top bar's direct children and gives null once the panel is gone. The
// tests use it after the map has been left, when a pointer kept from before may no longer be
// valid.
engine::Node* sidePanelOnTopBar() {
    for (engine::Node* child : TopLayer::getInstance()->getChildren()) {
        if (dynamic_cast<BoxSettingSlide*>(child) != nullptr) return child;
    }
    return nullptr;
}

TEST(MapSidePanel, StandsOnTheTopBarWhileTheMapLivesAndItsHomeCallbackLeavesTheMap) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    MapScene* map = bootToMap(game);
    ASSERT_NE(map, nullptr);
    BoxSettingSlide* panel = map->getSidePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), TopLayer::getInstance());
    EXPECT_EQ(panel->getLocalZOrder(), TopLayer::Z_MAP_PANEL);
    ASSERT_NE(panel->getPanel(), nullptr);
    EXPECT_FLOAT_EQ(panel->getPanel()->getPositionX(), BoxSettingSlide::kClosedX) << "closed at once";
    // Both listeners are set while the map lives and must be empty after it has gone, as checked
    // at the end; otherwise a late reply would call into a map that no longer exists.
    EXPECT_TRUE(WHelper::getInstance()->newGameListener);
    EXPECT_TRUE(WHelper::getInstance()->timedOfferListener);

    ASSERT_TRUE(panel->onSlideHome);
    panel->onSlideHome();
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 5.0));
    EXPECT_EQ(sidePanelOnTopBar(), nullptr) << "the panel leaves with the map";
    EXPECT_FALSE(WHelper::getInstance()->newGameListener);
    EXPECT_FALSE(WHelper::getInstance()->timedOfferListener);
}

TEST(MapSidePanel, ItsMenuCallbacksOpenTheThemeChooserAndTheWebPage) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    MapScene* map = bootToMap(game);
    ASSERT_NE(map, nullptr);
    BoxSettingSlide* panel = map->getSidePanel();
    ASSERT_NE(panel, nullptr);
    TopLayer* top = TopLayer::getInstance();

    ASSERT_TRUE(panel->onSlideTheme);
    panel->onSlideTheme();
    game.runFor(0.5);
    ASSERT_NE(top->boxThemeSelect, nullptr);
    EXPECT_TRUE(top->boxThemeSelect->isVisible());

    ASSERT_TRUE(panel->onSlidePage);
    // The theme chooser is left open on purpose, so that the check below shows the web page hiding
    // it.
    panel->onSlidePage();
    game.runFor(0.5);
    ASSERT_NE(top->boxWebContent, nullptr);
    EXPECT_TRUE(top->boxWebContent->isVisible());
    EXPECT_FALSE(top->boxThemeSelect->isVisible()) << "the web page hides the other boxes";
    EXPECT_EQ(game.root()->getCurrentScreen(), map);
}

TEST(MapSidePanel, RepeatedVisitsOfTheMapLeaveEveryPoolAsAfterTheFirst) {
    testsupport::BootHarness game(testsupport::offlineSettings());
    ASSERT_TRUE(game.boot());
    ASSERT_TRUE(game.runUntilScreen(SCENE_HOME));
    std::vector<int> afterFirst;
    // The first visit may itself fill the pools, so the sizes after it are the baseline. Anything
    // lost or gained on every visit has then added up four times by the fifth, and shows as a
    // difference.
    for (int visit = 1; visit <= 5; ++visit) {
        game.root()->changeScene(SCENE_MAP);
        ASSERT_TRUE(game.runUntilScreen(SCENE_MAP, 5.0)) << visit;
        game.runFor(0.5);
        game.root()->changeScene(SCENE_HOME);
        ASSERT_TRUE(game.runUntilScreen(SCENE_HOME, 5.0)) << visit;
        game.runFor(0.5);
        ASSERT_EQ(sidePanelOnTopBar(), nullptr) << visit;
        if (visit == 1) afterFirst = testsupport::idlePoolSizes();
    }
    const std::vector<int> afterFifth = testsupport::idlePoolSizes();
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(afterFifth.size(), afterFirst.size());
    for (size_t i = 0; i < afterFirst.size(); ++i) {
        EXPECT_EQ(afterFifth[i], afterFirst[i]) << testsupport::screenPools()[i];
    }
}

}  // namespace
