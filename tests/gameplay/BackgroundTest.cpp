// The themed background: the picture and decorations of each theme, where the design area
// stands on the screen, and the eagle's flights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "gameplay/BackgroundObj.h"
#include "state/DatabaseController.h"
#include "support/gameplay/GameplayFixture.h"
#include "toolkit/WSkeleton.h"

namespace {

struct Decoration {
    engine::Vec2 position;
    float timeScale;
};

// Looks at direct children only. A skeleton inside a plain holder node, like the goat of theme 4,
// is not counted and needs a second call on its holder.
std::vector<Decoration> decorationsOf(engine::Node* node) {
    std::vector<Decoration> out;
    for (engine::Node* child : node->getChildren()) {
        if (auto* skeleton = dynamic_cast<SkeletonAnimationCustom*>(child)) {
            out.push_back({skeleton->getPosition(), skeleton->getTimeScale()});
        }
    }
    return out;
}

int picturesOf(engine::Node* node) {
    int count = 0;
    for (engine::Node* child : node->getChildren()) count += dynamic_cast<WSprite*>(child) != nullptr ? 1 : 0;
    return count;
}

}  // namespace

class BackgroundTest : public GameplayFixture {
protected:
    // Each call makes a new pair of layers and points back and front at them. Pairs from earlier
    // calls stay in the scene but no longer affect the checks, so a test can build several themes
    // in turn.
    void build(int theme) {
        back = engine::Node::create();
        front = engine::Node::create();
        scene()->addChild(back);
        scene()->addChild(front);
        BackgroundObj::build(back, front, theme);
    }
    engine::Node* back = nullptr;
    engine::Node* front = nullptr;
};

TEST_F(BackgroundTest, EachThemeHasItsPictureAndDecorations) {
    struct Row {
        int theme;
        int pictures, backDecorations, frontDecorations;
        engine::Vec2 firstBack;
        float firstScale;
    };
    // Themes 1 to 5 each have one picture. The rows for 0 and 6 sit just outside that range and
    // expect nothing to be built. Position and time scale are compared for the first back
    // decoration only.
    const Row rows[] = {
        {0, 0, 0, 0, {}, 0.0f},
        {1, 1, 0, 0, {}, 0.0f},
        {2, 1, 0, 0, {}, 0.0f},
        {3, 1, 4, 1, {832.02f, 171.5f}, 0.45f},
        {4, 1, 3, 0, {293.93f, 1274.99f}, 0.15f},
        {5, 1, 9, 0, {192.97f, 1496.63f}, 0.25f},
        {6, 0, 0, 0, {}, 0.0f},
    };
    for (const Row& row : rows) {
        build(row.theme);
        EXPECT_EQ(picturesOf(back), row.pictures) << "theme " << row.theme;
        const std::vector<Decoration> backs = decorationsOf(back);
        // Stops the test on a wrong count; the messages name the theme because all rows share
        // these lines.
        ASSERT_EQ(static_cast<int>(backs.size()), row.backDecorations) << "theme " << row.theme;
        EXPECT_EQ(static_cast<int>(decorationsOf(front).size()), row.frontDecorations) << "theme " << row.theme;
        if (!backs.empty()) {
            EXPECT_EQ(backs.front().position, row.firstBack) << "theme " << row.theme;
            EXPECT_FLOAT_EQ(backs.front().timeScale, row.firstScale) << "theme " << row.theme;
        }
        if (row.pictures == 0) {
            EXPECT_EQ(back->getPosition(), engine::Vec2(0, 0)) << "nothing built, nothing moved";
        }
    }
}

TEST_F(BackgroundTest, TheGoatOfTheFourthThemeFacesTheOtherWay) {
    build(4);
    engine::Node* holder = nullptr;
    for (engine::Node* child : back->getChildren()) {
        // The holder is recognised by what it is not: neither a skeleton nor a picture. If several
        // children matched, the last one would be taken.
        if (dynamic_cast<SkeletonAnimationCustom*>(child) == nullptr && dynamic_cast<WSprite*>(child) == nullptr) {
            holder = child;
        }
    }
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getPosition(), engine::Vec2(178.19f, 573.15f));
    // The mirroring sits on the holder, whose negative x scale flips everything inside it, while
    // the skeleton stays at the holder's origin.
    EXPECT_FLOAT_EQ(holder->getScaleX(), -1.0f);
    const std::vector<Decoration> goat = decorationsOf(holder);
    ASSERT_EQ(goat.size(), 1u);
    EXPECT_EQ(goat[0].position, engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(goat[0].timeScale, 0.25f);
}

TEST_F(BackgroundTest, TheDesignAreaStaysCentredOnTheScreen) {
    // Half the difference to a height of 2220 is the offset: (1920 - 2220) / 2 = -150, so a
    // shorter screen loses the same amount at top and bottom.
    for (const auto& [height, y] : std::vector<std::pair<float, float>>{{2220.0f, 0.0f}, {1920.0f, -150.0f}}) {
        setVisibleSize(1080.0f, height);
        build(1);
        EXPECT_EQ(back->getPosition(), engine::Vec2(0.0f, y)) << height;
        EXPECT_EQ(front->getPosition(), back->getPosition());
    }
}

TEST_F(BackgroundTest, TheEagleFliesEveryFortyFiveSecondsOnceItsSceneIsAttached) {
    // Built off the running scene, as the level scene builds it before the root attaches it.
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    back = engine::Node::create();
    front = engine::Node::create();
    holder->addChild(back);
    holder->addChild(front, 100);
    BackgroundObj::build(back, front, 3);
    const std::vector<Decoration> fronts = decorationsOf(front);
    ASSERT_EQ(fronts.size(), 1u);
    EXPECT_EQ(fronts[0].position, engine::Vec2(540.0f, 0.0f));
    EXPECT_FLOAT_EQ(fronts[0].timeScale, 0.6f);
    auto* eagle = dynamic_cast<SkeletonAnimationCustom*>(front->getChildren().at(0));
    ASSERT_NE(eagle, nullptr);
    // Longer than the 45 second interval, so a timer that ran while detached would already have
    // started a flight.
    engine::testing::runFor(60.0);
    EXPECT_EQ(eagle->getAnimationName(), "") << "nothing runs before the scene is attached";

    scene()->addChild(holder.get());
    engine::Random::shared().seed(77u);
    // A second generator with the same seed repeats the draws of the shared one. This holds only
    // while nothing else draws from the shared generator during the run, because one extra draw
    // would shift the sequence.
    engine::Random replay;
    replay.seed(77u);
    std::vector<int> starts;
    std::vector<std::string> flights;
    std::string playing;
    for (int frame = 1; frame <= 6000; ++frame) {
        engine::testing::runFrames(1);
        const std::string now = eagle->getAnimationName();
        // A start is a frame where the name becomes non-empty or changes. Since the empty name
        // between flights is stored too, the same animation twice in a row still counts as two
        // starts.
        if (!now.empty() && now != playing) {
            starts.push_back(frame);
            flights.push_back(now);
        }
        playing = now;
    }
    // The starts lie 2700 frames apart, which is 45 seconds at 60 frames a second. The first shows
    // on frame 2701, and a third would come at 8101, after the loop has ended.
    EXPECT_EQ(starts, (std::vector<int>{2701, 5401}));
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) expected.push_back(replay.uniformInt(0, 1) == 0 ? "fly" : "fly2");
    EXPECT_EQ(flights, expected);
    // Taken out of the scene while the local reference still holds it.
    holder->removeFromParent();
}

TEST_F(BackgroundTest, TheLevelSceneDrawsTheThemeThePlayerChose) {
    // The theme has to be stored before the level is built, because the background is built along
    // with it. Theme 5 gives the same one picture and nine decorations as in the table above.
    DatabaseController::getInstance()->setThemeBackgroundCurrent(5);
    GameScene* level = buildLevel(leveldriver::TextGridLevel("1 2 3\n"), false);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(picturesOf(level->backgroundBack), 1);
    EXPECT_EQ(decorationsOf(level->backgroundBack).size(), 9u);
    EXPECT_EQ(level->backgroundFront->getLocalZOrder(), 100);
    EXPECT_EQ(level->backgroundFront->getPosition(), level->backgroundBack->getPosition());
}
