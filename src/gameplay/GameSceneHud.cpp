// The level scene's set-up: the record, the background, the heads-up parts, the booster bar
// and panel, the board window, the touch binding and the intro.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/tilemap/TmxMap.h"
#include "gameplay/BackgroundObj.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameSceneHooks.h"
#include "gameplay/LevelSource.h"
#include "gameplay/MissionPictures.h"
#include "state/DatabaseController.h"
#include "state/GameFunction.h"
#include "state/MissionController.h"
#include "state/SettingController.h"
#include "state/StructHelp.h"
#include "state/VideoController.h"
#include "state/WHelper.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WButtonSprite.h"
#include "toolkit/WNodeCutted.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"

namespace {

// Pictures in one row of each task kind's icon set, kinds 1 to 5.
constexpr int LIST_COLUM[5] = {2, 9, 6, 4, 1};

// Extra downward shift for tall screens: 1080 by 2340 has a ratio of about 2.17 and gives 100,
// while 1080 by 1920 has 1.78 and gives 0. A width of 0 gives 0 instead of a division by zero.
float tallShiftOf(float width, float height) {
    return width > 0.0f && height / width > 2.06f ? 100.0f : 0.0f;
}

// A sprite added to `parent`; null when the pool hands out nothing.
WSprite* addSprite(engine::Node* parent, const std::string& picture, int z = 0) {
    WSprite* sprite = WSprite::create(picture);
    if (sprite != nullptr && parent != nullptr) {
        parent->addChild(sprite, z);
    }
    return sprite;
}

// With a null parent the label is still made and returned, but hangs on nothing.
engine::Label* addLabel(engine::Node* parent, const std::string& font, const std::string& text, int z = 0) {
    engine::Label* label = engine::Label::createWithBitmapFont(font, text);
    if (label != nullptr && parent != nullptr) {
        parent->addChild(label, z);
    }
    return label;
}

// A missing node counts as a default size, so the layout sums below need no null checks of their
// own.
engine::Size sizeOf(const engine::Node* node) {
    return node != nullptr ? node->getContentSize() : engine::Size();
}

}  // namespace

// The order matters. The record supplies the moves, target and tasks that the heads-up parts show,
// buildBoard places the board by the task bar and the booster bar, and bindInput hangs its marker
// on the board node. Outside help mode levelIndex must be set before this runs, because the record
// is looked up by it.
void GameScene::initScene() {
    // Host and sound.
    WHelper::getInstance()->preloadAdmob();
    VideoController::getInstance()->preloadVideo(VIDEO_GOLD);
    WAudioControl::getInstance()->stopAll();
    WAudioControl::getInstance()->playBackgroundMusic("snd_bg_game.mp3", true, nullptr);
    GameFunction::resetRandom();

    SettingController* settings = SettingController::getInstance();
    // Read before the build methods, which size and place their parts with these factors.
    scaleTop = settings->getScaleGameTop();
    scaleCenter = settings->getScaleGameCenter();
    scaleBottom = settings->getScaleGameBottom();

    readLevelRecord();

    backgroundBack = engine::Node::create();
    backgroundFront = engine::Node::create();
    addChild(backgroundBack);
    // Depth 100 draws this layer over the board at 11 and the heads-up parts, which go no higher
    // than 10.
    addChild(backgroundFront, 100);
    BackgroundObj background(backgroundBack, backgroundFront);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = visible.width;
    const float height = visible.height;
    const float tall = tallShiftOf(width, height);
    buildHud(width, height, tall);
    buildBoosterPanel(width, height);
    buildBoosterBar(width, tall);
    // Help mode hides these parts instead of leaving them out, because buildBoard still reads the
    // positions of the task bar and the booster bar. The tops of the task boxes are children of
    // the scene and would not vanish with the bar, but readLevelRecord adds no tasks in this mode.
    if (helpMode) {
        for (engine::Node* part : {static_cast<engine::Node*>(starBarFrame_), static_cast<engine::Node*>(taskBar),
                                   static_cast<engine::Node*>(scoreBox_), static_cast<engine::Node*>(levelNumber_),
                                   static_cast<engine::Node*>(levelSign_), static_cast<engine::Node*>(boosterBar_)}) {
            if (part != nullptr) part->setVisible(false);
        }
        buildHelpRow(width, height, tall);
    }
    buildBoard(width);
    bindInput();
    showIntro();
}

// Fills the scene's level fields from the current source. Help mode takes its level from the
// tutorial target and copies no tasks, so no task boxes or star marks come from the record there.
void GameScene::readLevelRecord() {
    DatabaseController* data = DatabaseController::getInstance();
    const LevelSource& source = LevelSource::current();
    StructInformationGamePlay record;
    if (helpMode) {
        // The target counts from 1 and the index from 0: target 5 becomes index 4.
        levelIndex = data->getTutorialTarget() - 1;
        record = source.record(levelIndex, true);
        levelMap = source.tileMap(true);
        WHelper::getInstance()->sendActionForTutorial("");
    } else {
        record = source.record(levelIndex, false);
        levelMap = source.tileMap(false);
        for (const TaskGame& task : record.tasks) {
            // The scene owns its own copies, with progress starting at 0, so play does not write
            // into the record. Their order is kept, and taskBoxes_ is indexed by it.
            auto copy = std::make_unique<TaskGame>();
            copy->kind = task.kind;
            copy->quantity = task.quantity;
            copy->progress = 0;
            copy->type = task.type;
            tasks.push_back(std::move(copy));
        }
        WHelper::getInstance()->sendActionForGaming(formatName("%d", levelIndex + 1), "");
    }
    targetScore = record.totalScore;
    creatureKind = record.animal;
    newUnlockKind = record.newUnlock;
    guideStep = record.focusCount;
    for (size_t s = 0; s < 2; ++s) {
        // Emptied first, because the loops below append and would otherwise add to points left
        // from before.
        guideFocus[s].clear();
        guideSwap[s].clear();
        for (const LevelPoint& p : record.focus[s]) guideFocus[s].emplace_back(p.x, p.y);
        for (const LevelPoint& p : record.swap[s]) guideSwap[s].emplace_back(p.x, p.y);
    }
    spawnKinds = record.type;
    unlockKinds = record.unlock;
    spawnLimits = record.limit;
    dropList = record.drop;
    movesLeft = record.moves;
}

// Makes the upper parts first, then measures them, then places them, since several positions
// depend on the size of another part. Each placement is guarded, so a picture that could not be
// made leaves a gap and does not stop the rest.
void GameScene::buildHud(float width, float height, float tall) {
    const float sT = scaleTop;

    taskBar = addSprite(this, "ig_bar_task.png", 1);
    homeButton_ = WButtonSprite::create("ig_button_home.png", "");
    if (homeButton_ != nullptr) {
        addChild(homeButton_, 1);
        homeButton_->setAnchorPoint(engine::Vec2(-0.1f, 0.5f));
        homeButton_->setScale(sT);
        homeButton_->setOnTouchFunc([this] { onPauseButton(); });
    }
    levelSign_ = addSprite(this, "ig_label_level.png");
    const int levelNumber = DatabaseController::getInstance()->getPlayTarget();
    // Pads one digit: 7 shows as 07 and 12 as 12. Negative numbers are not padded.
    levelNumber_ = addLabel(this, "font_level_number.fnt", formatName(levelNumber >= 0 && levelNumber < 10 ? "0%d" : "%d", levelNumber));
    scoreBox_ = addSprite(this, "ig_box_score.png");
    movesBox_ = addSprite(taskBar, "ig_box_move.png");
    if (movesBox_ != nullptr) {
        // The label exists only together with its box, hence the separate null check where it is
        // placed.
        movesLabel = addLabel(movesBox_, "font_moves.fnt", formatName("%d", movesLeft));
    }

    const engine::Size taskBarSize = sizeOf(taskBar);
    const engine::Size scoreBoxSize = sizeOf(scoreBox_);
    const engine::Size signSize = sizeOf(levelSign_);
    // The task bar hangs from here, below the score box: with a height of 1920, a score box of
    // 100, scale 1 and no tall shift this is 1920 - 110 = 1810.
    const float taskBarY = height - 1.1f * scoreBoxSize.height * sT - tall;

    if (levelNumber_ != nullptr) {
        // An anchor of 1.1 at the right screen edge leaves a margin of a tenth of the label's
        // width.
        levelNumber_->setAnchorPoint(engine::Vec2(1.1f, 0.34f));
        levelNumber_->setPosition(engine::Vec2(width, height - 0.6f * signSize.height * sT - tall));
        levelNumber_->setScale(sT);
    }
    if (levelSign_ != nullptr) {
        levelSign_->setAnchorPoint(engine::Vec2(1.0f, 1.15f));
        levelSign_->setScale(sT);
        // The number reaches from 1.1 to 0.1 of its scaled width left of the screen edge, so a
        // right edge at 1.2 leaves a tenth of that width between sign and number.
        levelSign_->setPosition(width - 1.2f * sizeOf(levelNumber_).width * sT, height - tall);
    }
    if (movesBox_ != nullptr) {
        // Children of the task bar are placed in its own unscaled coordinates; the bar's scale is
        // applied to them along with it.
        movesBox_->setPosition(234.0f, taskBarSize.height / 2.0f);
        if (movesLabel != nullptr) movesLabel->setPosition(engine::Vec2(100.0f, 126.0f));
    }
    if (taskBar != nullptr) {
        // An anchor of 1.36 puts the bar's bottom edge 1.36 scaled heights below taskBarY.
        // buildTaskBoxes uses the same factor to find that edge, so the two must change together.
        taskBar->setAnchorPoint(engine::Vec2(0.0f, 1.36f));
        taskBar->setScale(sT);
        taskBar->setPosition(0.0f, taskBarY);
    }
    if (homeButton_ != nullptr) {
        homeButton_->setPosition(0.0f, taskBarY - 0.4f * taskBarSize.height * sT);
    }
    if (scoreBox_ != nullptr) {
        scoreBox_->setAnchorPoint(engine::Vec2(0.1f, 1.1f));
        scoreBox_->setScale(sT);
        // Comes after the home button is placed, because the box starts where the button's
        // position says.
        scoreBox_->setPosition(homeButton_ != nullptr ? homeButton_->getPositionX2() : 0.0f, height - tall);
    }

    starBarFrame_ = addSprite(this, "ig_stroke_bar_score.png", 1);
    if (starBarFrame_ != nullptr) {
        starBarFrame_->setAnchorPoint(engine::Vec2(1.05f, 1.0f));
        starBarFrame_->setScale(sT);
        starBarFrame_->setPosition(taskBarSize.width * sT,
                                   taskBarY - (taskBarSize.height + 2.0f) * 1.36f * sT - tall);
        const engine::Size frameSize = starBarFrame_->getContentSize();
        const engine::Vec2 centre(frameSize.width / 2.0f, frameSize.height / 2.0f);
        if (WSprite* barPicture = WSprite::create("ig_process_bar_score.png")) {
            scoreBar = WProgressTimer::create(barPicture);
        }
        if (scoreBar != nullptr) {
            scoreBar->setType(engine::ProgressTimer::Type::BAR);
            // Midpoint 0 with a change rate of 1 across and 0 up makes the bar grow from its left
            // end to the right, at full height.
            scoreBar->setMidpoint(engine::Vec2(0.0f, 0.0f));
            scoreBar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
            scoreBar->setPosition(centre);
            // The division comes before the cast, so with whole numbers 350 points of 2000 give 17
            // and not 17.5. A target of 0 shows an empty bar instead of dividing by zero.
            scoreBar->setPercentage(targetScore != 0 ? static_cast<float>(score * 100 / targetScore) : 0.0f);
            starBarFrame_->addChild(scoreBar);
        }
        // Added after the bar, so it is drawn over the filling; the star marks then hang on this
        // cover.
        starBarCover_ = addSprite(starBarFrame_, "ig_top_bar_score.png");
        if (starBarCover_ != nullptr) starBarCover_->setPosition(centre);
    }

    // Both need what was made above: the task boxes read the placed task bar, and the star marks
    // measure the cover and the score bar.
    buildTaskBoxes(tall);
    buildStarMarks();

    if (scoreBox_ != nullptr) {
        scoreLabel = addLabel(scoreBox_, "font_quantity.fnt", "0");
        if (scoreLabel != nullptr) scoreLabel->setPosition(engine::Vec2(scoreBoxSize.width / 2.0f, 43.0f));
    }
}

// Gives each task other than kind 1 a box on the task bar, plus a top piece on the scene that
// carries the icon. taskBoxes_ keeps one entry per task, null where no box was made, so it can be
// indexed like `tasks`.
void GameScene::buildTaskBoxes(float) {
    taskBoxes_.assign(tasks.size(), nullptr);
    if (taskBar == nullptr) {
        return;
    }
    const float sT = scaleTop;
    const engine::Size taskBarSize = taskBar->getContentSize();
    const float movesBoxWidth = sizeOf(movesBox_).width;
    // Counts the boxes made, while i counts tasks. For kinds 1, 2, 3 the boxes belong to tasks 1
    // and 2 but get k 0 and 1, which leaves no hole in the row.
    int k = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        const TaskGame& task = *tasks[i];
        // Score tasks have no box; buildStarMarks shows them as stars on the score bar.
        if (task.kind == 1) {
            continue;
        }
        WSprite* box = addSprite(taskBar, "ig_box_task.png");
        if (box == nullptr) {
            continue;
        }
        box->setTag(k + 1);
        box->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        // With a moves box 200 wide and task boxes 104 wide, the first centre is 100 + 241 + 50 =
        // 391 and the next 491, so neighbours overlap by 4.
        const float boxX = movesBoxWidth / 2.0f + 241.0f + (static_cast<float>(k) + 0.5f) * (box->getContentSize().width - 4.0f);
        const float boxY = 28.0f;
        box->setPosition(boxX, boxY);
        taskBoxes_[i] = box;
        ++k;

        WSprite* flag = WSprite::create(formatName("ig_flag%d.png", task.type));
        // No width is taken to mean that this type has no flag picture, and flag 9 stands in.
        if (flag != nullptr && flag->getContentSize().width <= 0.0f) {
            flag->setFrame("ig_flag9.png", true);
        }
        if (flag != nullptr) {
            // Depth -1 draws the flag behind the box's own picture. Tag 1 here and tag 1 on the
            // counter let the counter be reached from the box by tags.
            box->addChild(flag, -1, 1);
            flag->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            flag->setPosition(0.0f, 40.0f);
            if (engine::Label* counter = addLabel(flag, "font_quantity.fnt", formatName("0/%d", task.quantity))) {
                counter->setTag(1);
                counter->setPosition(engine::Vec2(77.0f, 142.0f));
                // Keeps the text's pattern beside the label: for a quantity of 12 this is "%d/12",
                // ready for a new count to be filled in.
                counter->setUserObject(engine::BoxedString::create(formatName("%s/%d", "%d", task.quantity)));
            }
        }

        // Hangs on the scene and not on the bar, so that depth 10 lifts it above the bar's 1 yet
        // keeps it under the board's 11. It therefore needs its own scale and a converted
        // position.
        WSprite* top = addSprite(this, "ig_box_task_top.png", 10);
        if (top == nullptr) {
            continue;
        }
        // Links the box to its top, which is not among its children.
        box->setUserObject(top);
        top->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        top->setScale(sT);
        // Turns the box's place on the bar into scene coordinates by scaling it and adding the
        // bar's bottom edge. With scale 0.5, a bar at 1800 and a bar height of 200, y is 14 + 1800
        // - 136 = 1678. The x needs no offset, as the bar starts at 0.
        top->setPosition(boxX * sT, boxY * sT + taskBar->getPosition().y - taskBarSize.height * 1.36f * sT);
        if (WSprite* info = addSprite(top, "ig_case_task_info.png", 10)) {
            info->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            info->setPosition(0.0f, 0.0f);
        }
        // Kinds and types come from level files: only those inside the icon table get an icon.
        if (task.kind < 1 || task.kind > 5 || task.type < 1) {
            engine::log("task %d of kind %d and type %d has no icon", static_cast<int>(i), task.kind, task.type);
            // The box, its counter and its top stay; just the icon is left out.
            continue;
        }
        // Splits the type into a column from 1 and a row from 0. Kind 2 has 9 columns, so type 12
        // gives column 3, row 1 and set 1: ig_task_icon3_1_1.png.
        const int n = LIST_COLUM[task.kind - 1];
        const int a = ((task.type - 1) % n) + 1;
        const int b = (task.type - 1) / n;
        const int c = task.kind - 1;
        if (WSprite* icon = addSprite(top, formatName("ig_task_icon%d_%d_%d.png", a, b, c), 10)) {
            icon->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
            icon->setPosition(0.0f, 0.0f);
        }
    }
}

// Puts one star on the score bar per kind 1 task, as far along as its quantity is of the total
// score. Must run after the cover and the bar are made; without a cover there are no marks.
void GameScene::buildStarMarks() {
    if (starBarCover_ == nullptr) {
        return;
    }
    const engine::Size coverSize = starBarCover_->getContentSize();
    const engine::Size barSize = scoreBar != nullptr ? scoreBar->getContentSize() : engine::Size();
    int mark = 0;
    for (const auto& task : tasks) {
        if (task->kind != 1) {
            continue;
        }
        WSprite* star = addSprite(starBarCover_, "ig_star_timeline1.png");
        if (star == nullptr) {
            continue;
        }
        // Without a total score the marks wait at the bar's left end, as the empty bar does.
        const float along = targetScore != 0
                                ? static_cast<float>(task->quantity) * barSize.width / static_cast<float>(targetScore)
                                : 0.0f;
        // The bar sits centred in the cover, so half the difference in width is its left end. With
        // a cover of 440, a bar of 400 and 500 points of 2000, x is 20 + 100 = 120.
        const float x = (coverSize.width - barSize.width) / 2.0f + along;
        // Marks take turns on the bar's upper and lower edge, starting with the upper one.
        const float y = mark % 2 == 0 ? coverSize.height / 2.0f + barSize.height / 2.0f
                                      : coverSize.height / 2.0f - barSize.height / 2.0f;
        star->setPosition(x, y);
        starMarks.push_back(star);
        ++mark;
    }
}

// Looks up the mission whose id matches this level, counting from 1, and lets the hook build its
// row. With no match the hook is still called, with null.
void GameScene::buildHelpRow(float width, float height, float tall) {
    const StructHelp* mission = nullptr;
    const std::vector<StructHelp> missions = MissionController::getInstance()->getNowMission();
    for (const StructHelp& entry : missions) {
        if (entry.id == levelIndex + 1) {
            mission = &entry;
            break;
        }
    }
    const auto& makeRow = GameSceneHooks::get().makeHelpRow;
    // `mission` points into the local vector, so the hook must not keep it beyond the call.
    helpRow_ = makeRow ? makeRow(mission) : nullptr;
    if (helpRow_ == nullptr) {
        return;
    }
    addChild(helpRow_);
    // Starts 323 above the top edge, out of view, and then drops in.
    helpRow_->setPosition(engine::Vec2(width / 2.0f, height + 323.0f));
    // The row comes to rest 161.5 below the top edge, or 261.5 on tall screens, the same 100 that
    // shifts the other parts.
    const float drop = tall > 0.0f ? -584.5f : -484.5f;
    helpRow_->runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0.0f, drop)), 0.3f),
        engine::DelayTime::create(1.0f)));
}

// Builds the confirm and cancel panel below the screen and hidden. The panel's origin is at
// mid-width, so its children are placed left and right of x 0.
void GameScene::buildBoosterPanel(float width, float) {
    const float sB = scaleBottom;
    boosterPanel = engine::Node::create();
    addChild(boosterPanel);
    boosterBackdrop_ = WSprite::create("img_purchase_showbg.png");
    const engine::Size backdrop = sizeOf(boosterBackdrop_);
    boosterPanel->setPosition(engine::Vec2(width / 2.0f, -backdrop.height));
    // Half the height of the backdrop as scaled below: 400 high at scale 1 is drawn 320 high, so
    // the row sits at 160.
    const float rowY = backdrop.height * sB * 0.8f * 0.5f;
    if (boosterBackdrop_ != nullptr) {
        boosterPanel->addChild(boosterBackdrop_);
        boosterBackdrop_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        boosterBackdrop_->setPosition(0.0f, 0.0f);
        boosterBackdrop_->setScaleY(sB * 0.8f);
    }
    boosterOk_ = WButtonSprite::create("btn_ok.png", "");
    if (boosterOk_ != nullptr) {
        boosterPanel->addChild(boosterOk_);
        // The two buttons mirror each other: a backdrop 600 wide puts them at -175 and 175.
        boosterOk_->setPosition(-backdrop.width * 0.25f - 25.0f, rowY);
        boosterOk_->setScale(sB * 0.8f);
        boosterOk_->setOnTouchFunc([this] { onBoosterConfirm(); });
    }
    boosterCancel_ = WButtonSprite::create("btn_cancel.png", "");
    if (boosterCancel_ != nullptr) {
        boosterPanel->addChild(boosterCancel_);
        boosterCancel_->setPosition(backdrop.width * 0.25f + 25.0f, rowY);
        boosterCancel_->setScale(sB * 0.8f);
        boosterCancel_->setOnTouchFunc([this] { closeItemPanel(); });
    }
    if (WSprite* slot = addSprite(boosterPanel, "ig_slot_item.png")) {
        slot->setPosition(0.0f, rowY);
        const engine::Size slotSize = slot->getContentSize();
        const engine::Vec2 centre(slotSize.width / 2.0f, slotSize.height / 2.0f);
        // Added before the icon, so the icon is drawn on top of it.
        boosterIconBg_ = addSprite(slot, "ig_item_suport_bg1.png");
        if (boosterIconBg_ != nullptr) boosterIconBg_->setPosition(centre);
        boosterIcon_ = addSprite(slot, "ig_item_suport1.png");
        if (boosterIcon_ != nullptr) boosterIcon_->setPosition(centre);
    }
    boosterPanel->setVisible(false);
}

// Lays out five booster slots with their counts and icons. Without the bar's picture there are no
// slots at all, and buildBoard then counts its height as missing.
void GameScene::buildBoosterBar(float width, float tall) {
    const float sB = scaleBottom;
    boosterBar_ = addSprite(this, "ig_box_item.png", 1);
    if (boosterBar_ == nullptr) {
        return;
    }
    boosterBar_->setOpacity(0);
    boosterBar_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    boosterBar_->setPosition(width / 2.0f, tall);
    boosterBar_->setScale(sB);
    const engine::Size barSize = boosterBar_->getContentSize();
    DatabaseController* data = DatabaseController::getInstance();
    for (int i = 0; i < 5; ++i) {
        WSprite* slot = addSprite(boosterBar_, "ig_slot_item.png");
        // The index still advances, so the remaining slots keep their places, items and pictures.
        if (slot == nullptr) {
            continue;
        }
        boosterSlots_[static_cast<size_t>(i)] = slot;
        const engine::Size slotSize = slot->getContentSize();
        // Steps by the slot width plus 10. With slots 100 wide on a bar of 600, the centres are at
        // 85, 195, 305, 415 and 525.
        slot->setPosition(barSize.width / 2.0f - (5.0f * slotSize.width + 40.0f) / 2.0f +
                              (slotSize.width + 10.0f) * (static_cast<float>(i) + 0.5f),
                          slotSize.height / 2.0f + 10.0f);
        // Staggers the row: odd indexes rise by 5 and even ones sink by 5.
        slot->runAction(engine::MoveBy::create(0.2f, engine::Vec2(0.0f, i % 2 == 1 ? 5.0f : -5.0f)));
        engine::Label* count = nullptr;
        if (WSprite* countBox = addSprite(slot, "ig_box_quantity_item.png")) {
            countBox->setPosition(15.0f, countBox->getContentSize().height / 2.0f);
            const engine::Size boxSize = countBox->getContentSize();
            count = addLabel(countBox, "font_quantity.fnt",
                             formatName("%d", data->getItemValue(static_cast<ItemType>(i + 4))));
            if (count != nullptr) {
                count->setTag(1);
                count->setPosition(engine::Vec2(boxSize.width / 2.0f, boxSize.height / 2.0f));
            }
        }
        // Null when the count box or its label could not be made; the touch callback below is
        // handed the same pointer.
        boosterCountLabels_[static_cast<size_t>(i)] = count;
        if (WSprite* icon = addSprite(slot, formatName("ig_item_suport%d.png", i + 1))) {
            icon->setPosition(slotSize.width / 2.0f, slotSize.height / 2.0f);
        }
        slot->registerTouch();
        slot->setOnTouchFunc([this, i, count] { onBoosterSlotTouched(i, count); });
    }
}

// Builds the map between the task bar and the booster bar, then moves it into a clipping window.
// Both bars must already be placed, because their positions give the origin.
void GameScene::buildBoard(float width) {
    boardNode = engine::Node::create();
    const float bottomOfTaskBar = taskBar != nullptr ? taskBar->getPositionY1() : 0.0f;
    const float topOfBoosterBar = boosterBar_ != nullptr ? boosterBar_->getPositionY2() : 0.0f;
    const float boosterBarHeight = sizeOf(boosterBar_).height;
    const engine::Vec2 origin(width / 2.0f, (bottomOfTaskBar + topOfBoosterBar + boosterBarHeight * scaleBottom) / 2.0f);
    createMap(levelIndex, origin);

    const float rowsHeight = boardSize.height * cellSize.height;
    // The window is in the clip's own units, before its scale, so the width is divided by that
    // scale: 1080 at 0.9 becomes 1200, which covers the screen again once scaled. Upwards, 9 rows
    // of 100 plus 75 on each side reach from -525 to 525.
    boardClip = WNodeCutted::create(engine::Rect(-width / scaleCenter / 2.0f, -rowsHeight / 2.0f - 75.0f,
                                                 width / scaleCenter, rowsHeight + 150.0f));
    if (boardClip == nullptr) {
        // Without a clip the board hangs directly on the scene at its own position, and rabbitClip
        // is not made.
        addChild(boardNode, 11);
        return;
    }
    boardClip->addChild(boardNode);
    addChild(boardClip, 11);
    boardClip->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // The clip takes over the board's position before the board goes to 0,0 inside it. In the
    // other order the clip would end up at 0,0 and the board in the wrong place.
    boardClip->setPosition(boardNode->getPosition());
    boardClip->setEnable(true);
    boardNode->setPosition(engine::Vec2(0.0f, 0.0f));
    boardClip->setScale(scaleCenter);
    // Two cells wide around its origin: cells of 100 give x from -100 to 100 and y from -25 to
    // 139.
    rabbitClip = WNodeCutted::create(engine::Rect(-cellSize.width, -cellSize.height / 4.0f, 2.0f * cellSize.width,
                                                  cellSize.height + 64.0f));
    if (rabbitClip != nullptr) {
        boardNode->addChild(rabbitClip);
    }
}

// Switches touch on and routes it to the scene's own handlers. Needs boardNode, which holds the
// marker.
void GameScene::bindInput() {
    registerTouch(true);
    boosterMarker = WSprite::create("img_circlearrow.png");
    if (boosterMarker != nullptr) {
        // Depth 10000 keeps the marker above the board pieces, even one lifted to 1000 by a
        // running effect.
        boardNode->addChild(boosterMarker, 10000);
        boosterMarker->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        boosterMarker->setVisible(false);
        const engine::Size markerSize = boosterMarker->getContentSize();
        if (WSprite* icon = WSprite::create("ig_item_suport3.png")) {
            boosterMarker->addChild(icon, 0, 1);
            icon->setPosition(markerSize.width / 2.0f, markerSize.height / 2.0f);
        }
    }
    funcOnTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegans(touch, event); };
    funcOnTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoveds(touch, event); };
    funcOnTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEndeds(touch, event); };
}

// Shows the goals before play, except in help mode or while the database reports loading. Score
// tasks are left out of the list, so its positions do not match those in `tasks`.
void GameScene::showIntro() {
    if (helpMode || DatabaseController::getInstance()->getLoading()) {
        return;
    }
    GameSceneHooks& hooks = GameSceneHooks::get();
    callHook(hooks.setVisibleIntroGame, true, false);
    std::vector<StructMission> missions;
    for (const auto& task : tasks) {
        if (task->kind > 1) {
            missions.push_back(StructMission{"fruit%d", task->progress, task->quantity, task->kind, task->type});
        }
    }
    // An unfilled slot counts as no pieces, and dressMissionPictures is still called. Pieces and
    // missions are passed side by side, so their order must stay the same.
    const std::vector<FruitSprite*> pieces = hooks.introSetMission ? hooks.introSetMission(missions)
                                                                   : std::vector<FruitSprite*>();
    dressMissionPictures(pieces, missions, true, unlockKinds);
}
