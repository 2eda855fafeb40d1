// Tasks, score and stars: counting collected pieces, flying them to their task boxes, the star
// bar with its marks, the score box and the star-score lights.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Boxed.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "engine/math/Color.h"
#include "engine/ui/ParticleBurst.h"
#include "gameplay/GameScene.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSprite.h"
#include "toolkit/WSupport.h"

namespace {

// A star task's quantity is a percentage of the collected goal pieces, not a count of its own, so
// the totals and the completion check below leave this kind out.
constexpr int TASK_STAR = 1;
constexpr int TASK_FRUIT = 2;
constexpr int TASK_COVER = 3;
constexpr int TASK_BEE = 5;
// Tag of a star mark that has been lit.
constexpr int MARK_LIT_TAG = 2;
// Spots beside a task box are tagged 777 x task index + spot.
constexpr int SPOT_TAG_STRIDE = 777;

// The level-1 code of the fruit kind behind a code (any int, also negative ones).
int levelOneCode(int value) {
    // Codes run in blocks of nine, one block per level: 14 gives (14 - 1) % 9 = 4 and so kind 5.
    // The remainder of a negative number is negative in C++, so -3 gives -4, is lifted to 5 and
    // returns 6. The result stays within 1 to 9.
    int rest = (value - 1) % 9;
    if (rest < 0) rest += 9;
    return rest + 1;
}

// A task of `kind` counts a piece of (kind, value) by the code rule: the same code, or the
// level-1 code of the piece's kind for any higher code, except kind 9 which only counts itself.
bool belongsByCode(const TaskGame& task, int kind, int value) {
    // A task for 5 counts 5, 14 and 23. A task for 14 counts 14 alone, since the level-1 code of
    // 23 is 5. A task for 9 does not count 18.
    if (task.kind != kind) return false;
    if (task.type == value) return true;
    return task.type < value && task.type == levelOneCode(value) && task.type != 9;
}

void playSound(const std::string& name) {
    WAudioControl::getInstance()->playEffectSound(name, false, {});
}

std::string formatted(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Scale to (1.15 s, 0.9 s) in 0.1 s, then back to s with an elastic ease.
engine::Action* bounce(float s) {
    // The squash and the recovery take 1.1 s together and end at exactly s, so the caller must
    // pass the node's resting scale.
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.15f * s, 0.9f * s),
                                    engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, s), 0.3f));
}

// The bar and the stars from the collected share (done of quantity), then the bounce and the
// count of the box of task `taskIndex`.
void refreshTaskProgress(GameScene& scene, float done, float quantity, int taskIndex, int progress) {
    // A level without goal tasks, or with a total score of 0, keeps an empty bar and lights nothing.
    const bool measurable = quantity > 0.0f && scene.targetScore != 0;
    // The earlier progress action is stopped first, or two of them would pull the bar towards
    // different values.
    if (scene.scoreBar) {
        scene.scoreBar->stopAllActions();
        // The collected percentage is measured against targetScore, which is the percentage that
        // fills the bar. With 30 of 60 pieces and a targetScore of 80 this is 300000 / 60 / 80 =
        // 62.5; at 48 pieces it reaches 100.
        const float percent = measurable ? done * 10000.0f / quantity / static_cast<float>(scene.targetScore) : 0.0f;
        scene.scoreBar->runAction(engine::ProgressTo::create(0.2f, percent));
    }
    if (measurable) {
        const float share = done * 100.0f / quantity;
        // n counts the star tasks already reached, in list order, and picks the mark to light.
        // With thresholds 30, 60 and 90 and a share of 65, marks 0 and 1 are handled and
        // starsEarned ends at 2 if mark 1 was unlit. Marks lit earlier still advance n, so the
        // later ones keep their index.
        size_t n = 0;
        for (const auto& task : scene.tasks) {
            if (task->kind != TASK_STAR || static_cast<float>(task->quantity) > share) continue;
            if (n < scene.starMarks.size() && scene.starMarks[n] && scene.starMarks[n]->getTag() != MARK_LIT_TAG) {
                WSprite* mark = scene.starMarks[n];
                scene.starsEarned = static_cast<int>(n) + 1;
                // The resting scale has to be read before the mark is shrunk, because the elastic
                // growth returns to it.
                const float former = mark->getScale();
                mark->stopAllActions();
                mark->setScale(0.2f);
                mark->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, former), 0.3f));
                mark->setFrame("ig_star_timeline2.png", true);
                // The tag makes lighting a one-time step: later refreshes pass over this mark, so
                // neither its animation nor its sound repeats.
                mark->setTag(MARK_LIT_TAG);
                playSound("snd_star_achieved.mp3");
            }
            ++n;
        }
    }
    // An index of -1 stands for no matching task; the bar and the stars have been updated by then,
    // and only the box is left alone.
    engine::Node* box = taskIndex >= 0 ? scene.getTaskBox(taskIndex) : nullptr;
    if (!box) return;
    box->runAction(bounce(1.0f));
    // The icon hangs on the box as its user object and rests at scaleTop, while the box itself
    // rests at 1.
    if (auto* icon = dynamic_cast<engine::Node*>(box->getUserObject())) icon->runAction(bounce(scene.scaleTop));
    engine::Node* flag = box->getChildByTag(1);
    auto* counter = flag ? dynamic_cast<engine::Label*>(flag->getChildByTag(1)) : nullptr;
    if (!counter) return;
    // The label carries its own text pattern as user object, so the number can be replaced again
    // and again without the pattern being lost.
    if (auto* format = dynamic_cast<engine::BoxedString*>(counter->getUserObject())) {
        counter->setString(WSupport::formatText(format->value(), progress));
    }
}

}  // namespace

// The first matching task wins, so with several matches the order of the list decides which box
// reacts. The result is an index into tasks, or -1.
int GameScene::checkTask(int kind, int value) const {
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (belongsByCode(*tasks[i], kind, value)) return static_cast<int>(i);
    }
    return -1;
}

// Each goal task must have reached its quantity. A list holding nothing but star tasks counts as
// complete, and help mode never does.
bool GameScene::checkComplete() const {
    if (helpMode) return false;
    for (const auto& task : tasks) {
        if (task->kind != TASK_STAR && task->progress < task->quantity) return false;
    }
    return true;
}

// A fruit is matched by its ID times its level, negated when it is dirty. An ID above 8 also
// matches without the sign, so a dirty level-1 fruit with ID 9 counts for both 9 and -9. The
// refill compares this number with a kind's spawn limit.
int GameScene::getQuantityByID(int id) const {
    int count = 0;
    for (int column = columns() - 1; column >= 0; --column) {
        for (int row = rows() - 1; row >= 0; --row) {
            FruitSprite* fruit = fruitAt(column, row);
            if (!fruit) continue;
            const int spawnId = fruit->getID() * fruit->getLevel();
            if (spawnId * (fruit->iisDirty() ? -1 : 1) == id || (fruit->getID() > 8 && spawnId == id)) ++count;
        }
    }
    return count;
}

// Progress is booked at once; only the display may wait. Without animation the bar, stars and box
// refresh here, otherwise a flying copy carries the new totals along and the refresh happens when
// it lands.
void GameScene::doTask(int kind, int value, CellSprite* piece, bool animate) {
    // The statistics hold one (code, count) pair per exact code and grow for each fruit reported,
    // whether or not a task asks for it.
    if (kind == TASK_FRUIT) {
        bool counted = false;
        for (auto& pair : fruitStatistics) {
            if (static_cast<int>(pair.x) == value) {
                pair.y += 1.0f;
                counted = true;
                break;
            }
        }
        if (!counted) fruitStatistics.emplace_back(static_cast<float>(value), 1.0f);
    }

    // Cover and bee hits pass a cell sprite: only a fruit has a quantity and a rate.
    const auto* fruitPiece = dynamic_cast<FruitSprite*>(piece);
    // Without a piece the cell falls back to (0, 0), and the start of the flight is then looked up
    // from there.
    const engine::Vec2 pieceCell = piece ? piece->getPostionCell() : engine::Vec2::ZERO;
    const int taskIndex = checkTask(kind, value);

    bool showLevel = false;
    int progress = 0;
    float quantityTotal = 0.0f;
    float doneTotal = 0.0f;
    for (auto& task : tasks) {
        // Only fruits use the level rule here; other kinds need the exact type.
        const bool belongs = kind == TASK_FRUIT ? belongsByCode(*task, kind, value)
                                                : task->kind == kind && task->type == value;
        if (belongs) {
            // A level-1 piece, or a higher one counted by a lower-level task, adds its quantity
            // plus its rate. A higher code matched exactly adds 1: code 14 adds quantity plus rate
            // to a task for 5 but a single 1 to a task for 14, which also makes the flying copy
            // show its level.
            if (kind == TASK_FRUIT && fruitPiece && (value <= 9 || task->type < value)) {
                task->progress += fruitPiece->getQuantity() + fruitPiece->getRate();
            } else {
                task->progress += 1;
                if (kind == TASK_FRUIT && task->type > 9) showLevel = true;
            }
            progress = task->progress;
        }
        if (task->kind != TASK_STAR) {
            quantityTotal += static_cast<float>(task->quantity);
            doneTotal += static_cast<float>(task->progress);
        }
    }

    // The totals now include this piece, so they can be shown directly.
    if (!animate) {
        refreshTaskProgress(*this, doneTotal, quantityTotal, taskIndex, progress);
        return;
    }
    engine::Node* box = taskIndex >= 0 ? getTaskBox(taskIndex) : nullptr;
    // When no task matched, no progress changed above, so leaving without a refresh loses nothing.
    if (taskIndex < 0 || kind == TASK_STAR || !box || !taskBar) return;

    CellSprite* flying = nullptr;
    // Box positions are relative to the task bar, so y is scaled and measured from the bar's lower
    // edge. For a bar at 900, 100 high, with anchor 1 and scaleTop 1, that edge is 800, and a box
    // at 40 gives 840.
    engine::Vec2 destination(box->getPositionX() * scaleTop,
                             box->getPositionY() * scaleTop + taskBar->getPositionY() -
                                 taskBar->getContentSize().height * taskBar->getAnchorPoint().y * scaleTop);
    if (kind == TASK_FRUIT) {
        FruitSprite* fruit = FruitSprite::createFruitBody("fruit%d");
        if (!fruit) return;
        fruit->setID(levelOneCode(value), true);
        // Code 24 splits into kind 6 and level (24 - 1) / 9 + 1 = 3. The level is shown only for a
        // task that asks for that higher code; otherwise the copy flies as level 1.
        fruit->setLevel(showLevel ? (value - 1) / 9 + 1 : 1, false);
        fruit->activeEffectLevel({}, {});
        fruit->jump();
        destination.y += fruit->getContentSize().height / 2.0f;
        const int fruitKind = levelOneCode(value);
        playSound(fruitKind == 8 ? std::string("snd_happy_fruit8.mp3")
                                 : formatted("snd_happy_fruit%d_%d.mp3", fruitKind, 1));
        flying = fruit;
    } else if (kind == TASK_COVER) {
        flying = CellSprite::createCell("ig_effect_map%d.png");
        if (!flying) return;
        flying->setID(value, true);
    } else if (kind == TASK_BEE) {
        flying = CellSprite::createCell("ig_bee%d.png");
        if (!flying) return;
        flying->setFlippedX(true);
        playSound("snd_happy_fruit8.mp3");
    } else {
        return;
    }
    // The count goes up only after the last early return, because the landing callback holds the
    // matching decrement. A flight stopped before landing would leave it raised.
    ++taskFlights;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    CellSprite* cell = cellAt(static_cast<int>(pieceCell.x), static_cast<int>(pieceCell.y));
    // The cell's place is preferred to the piece's own, which may differ from it while the piece
    // is in motion.
    const engine::Vec2 onBoard = cell ? cell->getPosition() : (piece ? piece->getPosition() : engine::Vec2::ZERO);
    // Board coordinates have their origin at the screen's centre and are scaled by scaleCenter;
    // this turns them into scene coordinates, 40 units lower.
    const engine::Vec2 start = onBoard * scaleCenter + engine::Vec2(visible.width / 2, visible.height / 2) -
                               engine::Vec2(0.0f, 40.0f);
    if (flying->getParent()) flying->removeFromParent();
    addChild(flying, 11);
    // With the anchor at the bottom centre, the squash and stretch below work upwards from the
    // piece's base.
    flying->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    flying->setScale(scaleCenter);
    flying->setPosition(start);
    if (kind == TASK_BEE) {
        showEffect("ig_bee%d.png", 1, 3, 0.1f, flying->getPosition(), {}, nullptr, false, flying, true, 1);
        flying->setLocalZOrder(11);
    }
    const float s = scaleCenter;
    // The three steps add up to 1.5 s, the length of the jump, so the piece reaches its final size
    // as it lands.
    flying->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.9f * s, s),
                                               engine::ScaleTo::create(0.5f, 1.2f * s, 0.9f * s),
                                               engine::ScaleTo::create(0.9f, 0.8f * scaleTop)));
    if (auto* flyingFruit = dynamic_cast<FruitSprite*>(flying)) {
        FruitSprite* onCell = fruitAt(static_cast<int>(pieceCell.x), static_cast<int>(pieceCell.y));
        flyingFruit->lockFruit(onCell ? onCell->isLock() : false);
    }

    // Spots 0, 1 and 2 lie 15 units left, centred and 15 units right, the middle one 15 higher,
    // all scaled by scaleTop. Pieces thus fan out beside the box instead of covering one another.
    const int spot = engine::Random::shared().uniformInt(0, 2);
    const engine::Vec2 landing =
        destination + engine::Vec2((spot - 1) * 15.0f * scaleTop, 25.0f + (spot % 2) * 15.0f * scaleTop);
    // The jump height is added to the straight line from start to landing, so the middle of that
    // line is subtracted to put the piece 170 above the landing point at half time. From 100 to
    // 800: 970 - 450 = 520, and 450 + 520 = 970.
    const float height = (landing.y + 170.0f) - (start.y + landing.y) / 2.0f;
    // Shortly before landing the piece drops from layer 11 to 9, the layer of the pieces already
    // resting there.
    flying->runAction(engine::Sequence::create(
        engine::DelayTime::create(1.3f), engine::CallFunc::create([flying] { flying->setLocalZOrder(9); })));
    flying->runAction(engine::Sequence::create(
        engine::JumpTo::create(1.5f, landing, height, 1),
        engine::CallFunc::create([this, flying, taskIndex, progress, quantityTotal, doneTotal, spot] {
            --taskFlights;
            playSound("snd_collect_task.mp3");
            refreshTaskProgress(*this, doneTotal, quantityTotal, taskIndex, progress);
            // For task 2 and spot 1 the tag is 777 * 2 + 1 = 1555. The first piece to land on a
            // spot stays there and takes the tag; later ones find it and go back to the pool, so
            // no more than three rest beside a box.
            const int tag = SPOT_TAG_STRIDE * taskIndex + spot;
            if (engine::Node* resting = getChildByTag(tag)) {
                resting->setLocalZOrder(9);
                WPoolManager::getInstance()->privateCleanObject(flying);
            } else {
                flying->setTag(tag);
            }
        })));
}

void GameScene::addScore(int points) {
    // The score is kept at four times the points shown: 25 points add 100 here, and the label
    // divides by 4 again. It is raised even when there is no label.
    score += 4 * points;
    if (!scoreLabel) return;
    // The count-up runs on the label and may outlive the scene that started it (a label kept by
    // its box while the scene is cleaned): it holds only the label it runs on and the text, fixed
    // now, since every later score stops it and starts its own.
    engine::Label* label = scoreLabel;
    const std::string shown = std::to_string(score / 4);
    label->stopAllActions();
    label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f),
                                              engine::CallFunc::create([label, shown] { label->setString(shown); }),
                                              engine::ScaleTo::create(0.2f, 1.0f)));
}

// The result score rises immediately by 400 per unit, while the visible score follows when the
// light reaches the score box. That landing calls addScore with 100 * value, which multiplies by
// 4, so both grow by the same amount: 1200 for a value of 3.
void GameScene::addStarScore(int value) {
    if (helpMode) return;
    resultScore += 400 * value;
    WSprite* light = obtainEffectGame(2);
    if (!light || !scoreBar || !scoreLabel || !scoreLabel->getParent()) return;
    light->setFrame("img_light.png", true);
    if (light->getParent() != scoreBar) {
        // Leaving the old parent may drop the last reference, so the light is held until the bar
        // has taken it.
        engine::RefPtr<WSprite> keep(light);
        if (light->getParent()) light->removeFromParent();
        scoreBar->addChild(light);
    }
    // A reused light may still be spinning or moving from its last use; those actions must end
    // before new ones start.
    light->stopAllActions();
    light->setScale(0.6f);
    // The spin is an action of its own, so it goes on while the sequence below moves the light.
    light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, -360.0f)));
    const engine::Size bar = scoreBar->getContentSize();
    light->setPosition(engine::Vec2(bar.width, bar.height / 2));

    auto* number = dynamic_cast<engine::Label*>(light->getChildByTag(1));
    if (!number) {
        number = engine::Label::createWithBitmapFont("font_quantity.fnt", std::to_string(value));
        if (number) light->addChild(number, 0, 1);
    }
    if (number) {
        // The light is reused: it shows the value of this use, not of its first.
        number->setString(std::to_string(value));
        number->setColor(engine::Color3B(75, 0, 130));
        const engine::Size own = light->getContentSize();
        number->setPosition(engine::Vec2(own.width / 2, own.height / 2));
    }

    engine::Node* scoreBox = scoreLabel->getParent();
    const engine::Size boxSize = scoreBox->getContentSize();
    const engine::Vec2 target = scoreBox->getPosition() +
                                engine::Vec2(boxSize.width * scaleTop * 0.5f, (43.0f - boxSize.height) * scaleTop);
    // The light covers 600 units per second whatever the bar's width; a bar 300 wide takes 0.5 s.
    const float travel = bar.width / 600.0f;
    light->runAction(engine::Sequence::create(
        engine::MoveBy::create(travel, engine::Vec2(-bar.width, 0.0f)),
        engine::CallFunc::create([this, light, target, value] {
            // Over to the scene at the same place on the screen, still spinning.
            const engine::Vec2 onScene = toNodeSpace(light->getParent()->toWorldSpace(light->getPosition()));
            // The position was converted above because that needs the old parent; from here until
            // addChild this reference keeps the light alive.
            engine::RefPtr<WSprite> keep(light);
            // Passing false skips the cleanup, which would otherwise stop the spin and the
            // sequence now running.
            light->removeFromParent(false);
            addChild(light);
            light->setPosition(onScene);
            // The arc grows with the vertical distance and never falls below 20: from 700 to 900
            // it is 200 / 2 + 20 = 120.
            const float height = std::abs(target.y - onScene.y) / 2.0f + 20.0f;
            light->runAction(engine::Sequence::create(
                engine::JumpTo::create(1.0f, target, height, 1), engine::CallFunc::create([this, light, value] {
                    engine::ParticleBurst* burst = engine::ParticleBurst::create("img_star1.png", 0);
                    // The burst is only decoration; without it the light is still hidden and the
                    // points are still added.
                    if (burst) {
                        burst->setSpeed(140.0f);
                        burst->setGravity(engine::Vec2(0.0f, -200.0f));
                        burst->setStartColor(engine::Color4F(1, 1, 1, 1));
                        burst->setEndColor(engine::Color4F(1, 1, 1, 1));
                        burst->setStartColorVariance(engine::Color4F(0, 0, 0, 0));
                        burst->setEndColorVariance(engine::Color4F(0, 0, 0, 0));
                        burst->setAutoRemoveOnFinish(true);
                        burst->setPosition(light->getPosition());
                        addChild(burst, 1);
                        burst->emit(40);
                    }
                    light->stopAllActions();
                    // The light is hidden but remains a child of the scene, which is why the next
                    // use checks its parent and moves it back to the bar.
                    light->setVisible(false);
                    addScore(100 * value);
                })));
        })));
}
