/*
 * Fills two scene nodes with a themed background: a picture, then the theme's animated
 * decorations, then an offset that centres the design area on the screen. The constructor does all
 * the work in that order, and the object itself holds only the two node pointers. Positions in the
 * setup methods are design coordinates, valid because both nodes get the same offset at the end.
 */
#include "gameplay/BackgroundObj.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "gameplay/BoardSupport.h"
#include "state/DatabaseController.h"
#include "toolkit/WSkeleton.h"
#include "toolkit/WSprite.h"

namespace {

// The themes are drawn for a design area of this size and centred on the visible area.
constexpr float kDesignWidth = 1080.0f;
constexpr float kDesignHeight = 2220.0f;
constexpr float kEagleWait = 45.0f;

// Returns null when the skeleton or the parent is missing, so callers that go on using the result
// must test it.
SkeletonAnimationCustom* addDecoration(engine::Node* parent, const std::string& name, engine::Vec2 position,
                                       float timeScale, bool jumps) {
    SkeletonAnimationCustom* decoration = SkeletonAnimationCustom::createWithName(name);
    if (decoration == nullptr || parent == nullptr) {
        return nullptr;
    }
    decoration->setPosition(position);
    decoration->setTimeScale(timeScale);
    parent->addChild(decoration);
    if (jumps) {
        decoration->addAnimation("jump", true);
    }
    return decoration;
}

}  // namespace

BackgroundObj::BackgroundObj(engine::Node* back, engine::Node* front)
    : BackgroundObj(back, front, DatabaseController::getInstance()->getThemeBackgroundID()) {}

// The checks come before any change: a null node or a theme such as 0 or 6 leaves both nodes
// without children or a new position.
BackgroundObj::BackgroundObj(engine::Node* back, engine::Node* front, int theme) : back_(back), front_(front) {
    if (back_ == nullptr || front_ == nullptr || theme < 1 || theme > 5) {
        return;
    }
    addPicture(theme);
    switch (theme) {
        case 1: setup_map1_background(); break;
        case 2: setup_map2_background(); break;
        case 3: setup_map3_background(); break;
        case 4: setup_map4_background(); break;
        default: setup_map5_background(); break;
    }
    placeNodes();
}

// The local object dies on return while the nodes keep what was added, so no action started during
// setup may capture the BackgroundObj.
void BackgroundObj::build(engine::Node* back, engine::Node* front, int theme) {
    BackgroundObj background(back, front, theme);
}

// Theme 3 gives "img_game_bg_3/img_game_bg_3.png". The picture is added before the decorations so
// that they draw over it; if it cannot be made, the decorations are still built.
void BackgroundObj::addPicture(int theme) {
    if (WSprite* picture = WSprite::create(formatName("img_game_bg_%d/img_game_bg_%d.png", theme, theme))) {
        picture->setPosition(kDesignWidth / 2.0f, kDesignHeight / 2.0f);
        back_->addChild(picture);
    }
}

// A visible area of 1080 by 1920 gives (0, -150), cutting 150 off the bottom and the top; one of
// 1200 by 2220 gives (60, 0).
void BackgroundObj::placeNodes() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    back_->setPosition(engine::Vec2((visible.width - kDesignWidth) / 2.0f, (visible.height - kDesignHeight) / 2.0f));
    front_->setPosition(back_->getPosition());
}

// Themes 1 and 2 consist of the picture alone.
void BackgroundObj::setup_map1_background() {}

void BackgroundObj::setup_map2_background() {}

void BackgroundObj::setup_map3_background() {
    addDecoration(back_, "img_game_bg_3/bg_map3_tree1", engine::Vec2(832.02f, 171.5f), 0.45f, true);
    addDecoration(back_, "img_game_bg_3/bg_map3_tree2", engine::Vec2(104.31f, 637.17f), 0.25f, true);
    addDecoration(back_, "img_game_bg_3/bg_map3_tree3", engine::Vec2(188.04f, 1432.3f), 0.3f, true);
    addDecoration(back_, "img_game_bg_3/bg_map3_tree4", engine::Vec2(865.27f, 1548.34f), 0.35f, true);
    // The eagle goes on the front node, apart from the trees, and starts without an animation.
    SkeletonAnimationCustom* eagle =
        addDecoration(front_, "img_game_bg_3/bg_map3_eagle", engine::Vec2(540.0f, 0.0f), 0.6f, false);
    if (eagle == nullptr) {
        return;
    }
    // The wait comes first in each round, so the first flight starts after 45 seconds. The action
    // runs on the eagle itself and goes away with it, which keeps the captured pointer valid.
    eagle->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kEagleWait), engine::CallFunc::create([eagle] {
            const int pick = engine::Random::shared().uniformInt(0, 1);
            eagle->addAnimation(pick == 0 ? "fly" : "fly2", false);
        }))));
}

void BackgroundObj::setup_map4_background() {
    addDecoration(back_, "img_game_bg_4/bg_map4_tree1", engine::Vec2(293.93f, 1274.99f), 0.15f, true);
    addDecoration(back_, "img_game_bg_4/bg_map4_tree2", engine::Vec2(890.19f, -160.0f), 0.15f, true);
    // The holder carries the mirroring, leaving the decoration's own scale alone. The decoration
    // sits at the holder's origin, so flipping x does not move it from 178.19.
    if (engine::Node* holder = engine::Node::create()) {
        holder->setPosition(engine::Vec2(178.19f, 573.15f));
        holder->setScaleX(-1.0f);
        back_->addChild(holder);
        addDecoration(holder, "img_game_bg_4/bg_map4_goet", engine::Vec2(0.0f, 0.0f), 0.25f, true);
    }
    addDecoration(back_, "img_game_bg_4/worldmap9_dear1", engine::Vec2(919.44f, 1358.72f), 0.15f, true);
}

// One tree skeleton is reused at several places, and the statues are added between the trees, so
// the order of these calls decides which overlaps which.
void BackgroundObj::setup_map5_background() {
    const char* tree = "img_game_bg_5/bg_map5_tree";
    addDecoration(back_, tree, engine::Vec2(192.97f, 1496.63f), 0.25f, true);
    addDecoration(back_, tree, engine::Vec2(500.8f, 1415.36f), 0.25f, true);
    addDecoration(back_, tree, engine::Vec2(747.06f, 1358.72f), 0.25f, true);
    addDecoration(back_, tree, engine::Vec2(995.78f, 1311.93f), 0.25f, true);
    addDecoration(back_, "img_game_bg_5/bg_map5_statue1", engine::Vec2(119.09f, 1080.45f), 0.15f, true);
    addDecoration(back_, tree, engine::Vec2(37.83f, 986.86f), 0.25f, true);
    addDecoration(back_, "img_game_bg_5/bg_map5_statue2", engine::Vec2(163.42f, -50.0f), 0.15f, true);
    addDecoration(back_, tree, engine::Vec2(429.38f, -60.74f), 0.25f, true);
    addDecoration(back_, tree, engine::Vec2(963.77f, -70.28f), 0.25f, true);
}
