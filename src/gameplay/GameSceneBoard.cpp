// Board building from the four tile layers of a level, the fruit factory, covers and dirt on
// fruits, and the re-deal behind the curtain.
#include <algorithm>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/tilemap/TmxMap.h"
#include "engine/ui/ClippingNode.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/FruitCode.h"
#include "gameplay/GameScene.h"
#include "gameplay/LevelSource.h"
#include "state/LevelRecordReader.h"
#include "toolkit/WPoolManager.h"

namespace {

// Tags run row by row from here: on a board 8 columns wide, cell (2, 1) gets 100 + 8 + 2 = 110.
constexpr int kFirstCellTag = 100;
constexpr int kCellZ = 100;
// Overlays lie above the cells at 100 and below the fruits, which obtainFruit() puts at 999 and
// 1000. Rivers at 98 lie below the cells.
constexpr int kOverlayZ = 500;
constexpr int kUnderFruitZ = 100;
constexpr int kRiverZ = 98;
// Gid ranges of the layers (first gids 3, 39 and 71 of the fruit, map-effect and cover sets).
constexpr int kFirstFruitGid = 3;
// Gids 3 to 38 are 36 values, read as four levels of nine fruit kinds.
constexpr int kLastFruitGid = 38;
constexpr int kFirstMapEffectGid = 39;
constexpr int kFirstCoverGid = 71;
constexpr int kLastCoverGid = 195;
// Turns a cover gid into a cover id and back: gid 71 is cover 1 and cover 3 is gid 73.
constexpr int kCoverGidOffset = 70;
constexpr int kMapEffectGidOffset = 38;
// These two limits make the random re-deal end even when the spawn list or the board never gives a
// fitting result.
constexpr int kMaxRedealDraws = 100;
constexpr int kMaxResetPasses = 1000;


}  // namespace

int GameScene::tileInt(int gid, const char* key) const {
    if (!levelMap) return 0;
    const engine::ValueMap* properties = levelMap->getTileProperties(static_cast<uint32_t>(gid));
    if (properties == nullptr) return 0;
    const auto found = properties->find(key);
    return found == properties->end() ? 0 : found->second.asInt();
}

void GameScene::logIgnoredGid(const char* layer, int gid) {
    const std::string key = formatName("%s:%d", layer, gid);
    // The key joins layer and value, such as "fruit gid:2", so the same number in another layer is
    // still logged. createMap() empties the list, which starts the count anew for each build.
    if (std::find(loggedGids_.begin(), loggedGids_.end(), key) != loggedGids_.end()) return;
    loggedGids_.push_back(key);
    engine::log("level %d: %s %d places nothing", levelIndex + 1, layer, gid);
}

// Builds the whole board for one level. The extent is measured first, the grids are sized to it,
// and then each position is filled in a fixed order. Without the four layers the grids stay empty,
// yet the rest still runs, so the later steps must cope with a board of 0 by 0.
void GameScene::createMap(int level, engine::Vec2 origin) {
    touchedCell = nullptr;
    if (boardNode == nullptr) {
        boardNode = engine::Node::create();
    }
    boardNode->setPosition(origin);
    boardSize = engine::Size();
    fruitGrid.clear();
    cellGrid.clear();
    loggedGids_.clear();

    // Each level owns four consecutive layers: level index 2 starts at layer 8 and needs at least
    // 12 layers in the map. A negative level is kept from wrapping into a huge index.
    const size_t first = level >= 0 ? static_cast<size_t>(level) * 4 : 0;
    const bool haveLayers = levelMap && level >= 0 && levelMap->getLayers().size() >= first + 4;
    if (levelMap) {
        cellSize = levelMap->getTileSize();
    }
    if (!haveLayers) {
        engine::log("Error: level %d has no four tile layers; the board stays empty", level + 1);
    } else {
        const auto& layers = levelMap->getLayers();
        const engine::TmxLayer& cells = layers[first];
        const engine::TmxLayer& effects = layers[first + 1];
        const engine::TmxLayer& fruits = layers[first + 2];
        const engine::TmxLayer& covers = layers[first + 3];

        int columns = 0;
        int rowCount = 0;
        // The board reaches to the right-most and lowest non-zero cell. Scanning each row from the
        // right stops at its first hit: cells at columns 1 and 4 of row 2 give at least 5 columns
        // and 3 rows. Empty columns on the left and empty rows at the top are kept, so layer and
        // grid indices stay equal.
        for (int r = 0; r < cells.getRows(); ++r) {
            for (int c = cells.getColumns() - 1; c >= 0; --c) {
                if (cells.gidAt(c, r) != 0) {
                    columns = std::max(columns, c + 1);
                    rowCount = r + 1;
                    break;
                }
            }
        }
        boardSize = engine::Size(static_cast<float>(columns), static_cast<float>(rowCount));
        fruitGrid.assign(static_cast<size_t>(columns), std::vector<FruitSprite*>(static_cast<size_t>(rowCount), nullptr));
        cellGrid.assign(static_cast<size_t>(columns), std::vector<CellSprite*>(static_cast<size_t>(rowCount), nullptr));

        int tag = kFirstCellTag;
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < columns; ++c, ++tag) {
                // The order within a position matters. The overlay and the fruit look up the cell,
                // a blocking overlay must mark the cell before buildFruit() checks it, and a cover
                // needs its fruit in the grid.
                buildCell(c, r, tag, static_cast<int>(cells.gidAt(c, r)));
                const int effectGid = static_cast<int>(effects.gidAt(c, r));
                if (effectGid != 0) buildMapOverlay(c, r, effectGid);
                const int fruitGid = static_cast<int>(fruits.gidAt(c, r));
                if (fruitGid != 0) buildFruit(c, r, fruitGid);
                const int coverGid = static_cast<int>(covers.gidAt(c, r));
                if (coverGid != 0) buildCovers(c, r, coverGid);
            }
        }
    }

    // Ends beyond the shorter list stay unpaired: no hole there.
    const std::vector<CellSprite*>& longer = holeEntrances.size() > holeExits.size() ? holeEntrances : holeExits;
    // With three entrances and two exits the loop starts at index 2 and logs just the third
    // entrance.
    for (size_t i = std::min(holeEntrances.size(), holeExits.size()); i < longer.size(); ++i) {
        const engine::Vec2 at = longer[i]->getPostionCell();
        engine::log("level %d: hole end at (%d, %d) has no partner", level + 1, static_cast<int>(at.x),
                    static_cast<int>(at.y));
    }

    touchMark = WSprite::create("ig_focus_fruit.png");
    if (touchMark != nullptr) {
        boardNode->addChild(touchMark, kCellZ);
        touchMark->setVisible(false);
    }
    buildWallsFirstPass();
    buildWallsSecondPass();
    buildGuideOverlay();

    // The wait is set before gravity first runs, and the timers start last, so updateGame() and
    // updateEmo() first see a finished board.
    delay(0.5f);
    resortMap();
    refreshTomato();
    schedule([this](float dt) { updateGame(dt); }, 0.0f, UPDATE_GAME_KEY);
    schedule([this](float dt) { updateEmo(dt); }, 1.0f, UPDATE_EMO_KEY);
}

void GameScene::buildCell(int column, int row, int tag, int cellGid) {
    // A cell already on the board node under this tag is reused. The cast gives null both for a
    // missing child and for one of another class, and either leads to a new cell.
    auto* cell = dynamic_cast<CellSprite*>(boardNode->getChildByTag(tag));
    if (cell == nullptr) {
        // The cells' format "ig_bg_cell%s_%d.png" with "%d" and 1 put in.
        cell = CellSprite::createCell("ig_bg_cell%d_1.png");
        if (cell == nullptr) return;
        boardNode->addChild(cell);
    }
    cell->registerTouch();
    // The position is captured by value, so the reaction keeps reporting the column and row given
    // here even if the grids are turned later.
    cell->setOnTouchFunc([this, cell, column, row] { onCellTouched(cell, column, row); });
    cell->enableSwallow(false);
    cell->enableOneClick(true);
    cell->setID(cellGid, true);
    cell->setPostionCell(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    cell->setPosition(positionOfCell(column, row));
    cell->setTag(tag);
    cell->setLocalZOrder(kCellZ);
    cell->setStack(false);
    // A position with gid 0 still gets a cell, only hidden, so a gap inside the board is no null
    // entry in the grid.
    cell->setVisible(cellGid != 0);
    cellGrid[static_cast<size_t>(column)][static_cast<size_t>(row)] = cell;
}

// Pairs ends by order of arrival: the second entrance belongs to the second exit, whichever is met
// first in the row-by-row build. Both ends then hold each other as an object.
void GameScene::pairHoleEnds(CellSprite* end) {
    const bool entrance = end->getType() == 3;
    std::vector<CellSprite*>& own = entrance ? holeEntrances : holeExits;
    std::vector<CellSprite*>& other = entrance ? holeExits : holeEntrances;
    own.push_back(end);
    // A partner exists just when the other list is at least as long. If this is the second
    // entrance and two exits are known, it takes index 1; with one exit it waits for the later one
    // to do the pairing.
    if (own.size() <= other.size()) {
        CellSprite* partner = other[own.size() - 1];
        end->addObject(partner);
        partner->addObject(end);
    }
}

void GameScene::buildMapOverlay(int column, int row, int gid) {
    if (gid < kFirstMapEffectGid) {
        logIgnoredGid("map effect gid", gid);
        return;
    }
    CellSprite* cell = cellAt(column, row);
    CellSprite* overlay = CellSprite::createCell("ig_effect_map%d.png");
    if (cell == nullptr || overlay == nullptr) return;
    const int type = tileInt(gid, "type");
    // Map-effect gid 39 gives picture id 1, gid 45 gives 7.
    overlay->setID(gid - kMapEffectGidOffset, true);
    overlay->setPosition(cell->getPosition());
    // The overlay needs its parent before showEffect() is called, because a sprite without one
    // plays its sequence once and ignores the loop flag.
    boardNode->addChild(overlay, kOverlayZ);

    if (type == 3 || type == 4) {
        showEffect("ig_hole%d.png", 1, 4, 0.1f, cell->getPosition(), nullptr, nullptr, false, overlay, true, 1);
        overlay->setType(type);
        if (type == 4) overlay->setRotation(180.0f);
        pairHoleEnds(overlay);
    } else if (type == 0 || type == 1 || type == 2 || type == 8) {
        const int hitPoints = tileInt(gid, "level");
        // A level of -1 marks an overlay that lies under the fruit and leaves the cell free. With
        // any other level the cell is stacked, so buildFruit() places nothing there, and the value
        // becomes the overlay's heal.
        if (hitPoints == -1) {
            overlay->setLocalZOrder(kUnderFruitZ);
        } else {
            cell->setStack(true);
            overlay->setHeal(hitPoints);
        }
        overlay->setType(type);
        if (type == 1) {
            const engine::Size tap = overlay->getContentSize();
            const engine::Vec2 centre(tap.width / 2.0f, tap.height / 2.0f);
            if (WSprite* water = WSprite::create("ig_tap_water1.png")) {
                overlay->addChild(water, 0, 2);
                water->setPosition(centre);
                showEffect("ig_tap_water%d.png", 1, 5, 0.1f, centre, nullptr, nullptr, false, water, true, 1);
                // The water's loop is set up now but hidden and paused, so it has to be both shown
                // and resumed before it can be seen running.
                water->setVisible(false);
                water->pause();
            }
            if (WSprite* cap = WSprite::create("ig_cap_tap.png")) {
                overlay->addChild(cap, 1000, 1);
                cap->setPosition(centre);
            }
            // The anchor moves from the centre to the bottom edge, so scaling or turning pivots on
            // the base. Lowering the position by half the height keeps the picture in place: at
            // height 80 it goes down by 40.
            overlay->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            overlay->setPosition(overlay->getPosition().x, overlay->getPosition().y - tap.height / 2.0f);
        }
        const MapOverlayHit hit{cell, overlay, type, hitPoints, column, row, gid};
        // Raw pointers are safe here: a board reset empties the overlay's reactions first.
        overlay->addFuncDestroyEffect([this, hit](int kind) { hitMapOverlay(hit, kind); });
    } else if (type == 5 || type == 6 || type == 7) {
        // The river frame format goes in before the id is set again, so the picture follows the
        // type (5 to 7) and no longer the number derived from the gid.
        overlay->setFrameString("ig_river%d.png");
        overlay->setID(type, true);
        overlay->setType(type);
        overlay->setDirectionRiver(engine::Vec2(static_cast<float>(tileInt(gid, "directionX")),
                                                static_cast<float>(tileInt(gid, "directionY"))));
        overlay->setRotation(static_cast<float>(tileInt(gid, "rotation")));
        overlay->setLocalZOrder(kRiverZ);
        overlay->setOpacity(222);
        riverCells.push_back(overlay);
    } else {
        // A type outside the table: the picture only, no role on the board.
        overlay->setType(type);
        logIgnoredGid("map effect type", type);
    }
    overlay->setPostionCell(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    // Reached by every type, so even an overlay with no role is registered with its cell.
    cell->addEffect(overlay);
}

void GameScene::buildFruit(int column, int row, int gid) {
    if (gid < kFirstFruitGid || gid > kLastFruitGid) {
        logIgnoredGid("fruit gid", gid);
        return;
    }
    CellSprite* cell = cellAt(column, row);
    // A cell stacked by an overlay takes no fruit, even if the fruit layer has one there.
    if (cell == nullptr || cell->isStack()) return;
    // Kinds repeat every nine gids and each further nine is one level up. Gid 14 gives 11 % 9 + 1
    // = kind 3 and 11 / 9 + 1 = level 2.
    FruitSprite* fruit = obtainFruit(((gid - 3) % 9) + 1);
    if (fruit == nullptr) return;
    // obtainFruit() was given a bare kind and so left the fruit at level 1; the level from the gid
    // is set on top.
    fruit->setLevel(((gid - 3) / 9) + 1, true);
    fruit->setPosition(cell->getPosition());
    // The body is a separate child of the board, not of the fruit, so it has to be moved as well.
    if (FruitSprite* body = fruit->getBodyLink()) body->setPosition(cell->getPosition());
    fruit->setPostionCell(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
    fruitGrid[static_cast<size_t>(column)][static_cast<size_t>(row)] = fruit;
    cell->addObject(fruit);
}

void GameScene::buildCovers(int column, int row, int gid) {
    if (gid < kFirstCoverGid || gid > kLastCoverGid) {
        logIgnoredGid("cover gid", gid);
        return;
    }
    FruitSprite* fruit = fruitAt(column, row);
    std::string effect;
    if (levelMap) {
        if (const engine::ValueMap* properties = levelMap->getTileProperties(static_cast<uint32_t>(gid))) {
            const auto found = properties->find("effect");
            if (found != properties->end()) effect = found->second.asString();
        }
    }
    // Without an "effect" property the gid itself names the cover: gid 73 is cover 3. With one,
    // the listed ids replace it and a single tile can put several covers on the fruit.
    if (effect.empty()) {
        addEffectForFruit(gid - kCoverGidOffset, fruit);
        return;
    }
    for (int coverId : levels::parseNumberList(effect)) {
        // The dirt id is the upper bound and is accepted, so a list can also ask for dirt. A bad
        // id is logged and skipped without dropping the rest.
        if (coverId < 1 || coverId > CellSprite::DIRT_ID) {
            logIgnoredGid("cover id", coverId);
            continue;
        }
        addEffectForFruit(coverId, fruit);
    }
}

// Hands out a fruit ready for the board but with no cell: the caller sets its position and grid
// entry. The size of the code gives kind and level, and a negative sign asks for dirt. Null comes
// back if a new fruit or its body can't be created.
FruitSprite* GameScene::obtainFruit(int code) {
    const int a = std::abs(code);
    int kind = a;
    int level = 1;
    // Codes 1 to 9 are plain kinds at level 1. Code 12 gives 11 % 9 + 1 = kind 3 and 11 / 9 + 1 =
    // level 2.
    if (a > 9) {
        kind = ((a - 1) % 9) + 1;
        level = ((a - 1) / 9) + 1;
    }
    FruitSprite* fruit = nullptr;
    // Destroyed fruits wait at the end of the list; live ones found on the way are dropped.
    while (!deadFruits.empty()) {
        FruitSprite* last = deadFruits.back();
        if (last->isDestroy()) {
            fruit = last;
            // The board node holds it while it is taken off the list.
            deadFruits.pop_back();
            break;
        }
        deadFruits.pop_back();
    }
    if (fruit == nullptr) {
        FruitSprite* body = FruitSprite::createFruitBody("fruit%d");
        fruit = FruitSprite::createFruit();
        if (fruit == nullptr || body == nullptr) return nullptr;
        boardNode->addChild(body);
        boardNode->addChild(fruit);
        fruit->setBody(body);
    }
    // The reset comes before the setters, because a reused fruit still carries the state of its
    // last use and a later reset could undo what is set here.
    fruit->resetFruit();
    // The body is drawn just below its fruit.
    if (FruitSprite* body = fruit->getBodyLink()) body->setLocalZOrder(999);
    fruit->setLocalZOrder(1000);
    fruit->setIndexCheck(frameStamp);
    fruit->setID(kind, true);
    fruit->setMoving(true);
    fruit->setSpeed(0.0f);
    fruit->setLevel(level, false);
    fruit->setUserObject(nullptr);
    // Dirt comes after kind and level because it reads the kind and overwrites the level: code -12
    // ends as a dirty fruit of kind 3 at level 1.
    if (code < 0) {
        addEffectForFruit(CellSprite::DIRT_ID, fruit);
    }
    // The lock of a fruit kind not yet unlocked has no effect in this game (lockFruit does
    // nothing), so it is not worked out here.
    return fruit;
}

// Puts a cover or dirt on a fruit and returns the new cover. Null is also the normal answer for
// dirt, which is a state of the fruit and has no sprite here, so callers can't take null as a
// failure.
CellSprite* GameScene::addEffectForFruit(int coverId, FruitSprite* fruit) {
    bool dirt = coverId == CellSprite::DIRT_ID;
    // A cover whose tile has type 3 counts as dirt too, whatever its id.
    if (!dirt && tileInt(coverId + kCoverGidOffset, "type") == 3) {
        dirt = true;
    }
    if (fruit == nullptr) {
        // A cover or dirt needs a fruit to sit on.
        return nullptr;
    }
    if (dirt) {
        // Kind 8 takes no dirt and keeps its quantity and level. Any other kind drops to quantity
        // 1 and level 1.
        if (fruit->getID() != 8) {
            fruit->setQuantity(1, false);
            fruit->setLevel(1, false);
            fruit->setDirtyy(true);
        }
        return nullptr;
    }
    CellSprite* cover = CellSprite::createCell("ig_effect_fruit%d.png");
    if (cover == nullptr) return nullptr;
    cover->setID(coverId, true);
    cover->setHeal(tileInt(coverId + kCoverGidOffset, "level"));
    cover->setType(tileInt(coverId + kCoverGidOffset, "type"));
    // The reaction hangs on the fruit's last body, while the cover itself is registered with the
    // fruit.
    if (FruitSprite* body = fruit->lastBody()) {
        body->addFuncDestroyEffect([this, fruit, cover](int kind) { hitFruitCover(fruit, cover, kind); });
    }
    fruit->addEffect(cover);
    // A cover of type 2 leaves the fruit unstacked. Any other type stacks it, and the re-deal then
    // passes it over.
    if (cover->getType() != 2) {
        fruit->setStack(true);
    }
    return cover;
}

// Works in two ways. A normal level gives its plain fruits new random kinds, while help mode puts
// the fruits of the map back as they were drawn, so the guide meets the board it expects.
void GameScene::resetMap(int level) {
    if (!helpMode) {
        // Only real fruit codes are dealt; anything else in the list is drawn again.
        bool anyValid = false;
        // With no valid code every draw would fail and the passes below would run to their limit
        // for nothing. This test also rules out an empty list, for which the index range in
        // drawKind would be 0 to -1.
        for (int code : spawnKinds) anyValid = anyValid || fruitcode::isFruit(code);
        if (!anyValid) {
            engine::log("level %d: no fruit code to deal from, the board is not re-dealt", levelIndex + 1);
            boardDirty = true;
            return;
        }
        auto drawKind = [this]() {
            for (int attempt = 0; attempt < kMaxRedealDraws; ++attempt) {
                const int index = engine::Random::shared().uniformInt(0, static_cast<int>(spawnKinds.size()) - 1);
                const int kind = fruitcode::kindOf(spawnKinds[static_cast<size_t>(index)]);
                if (kind != 0) return kind;
            }
            // Kind 0 tells redeal to leave the fruit as it is.
            return 0;
        };
        auto redeal = [&](FruitSprite* fruit) {
            // Just unstacked fruits of level 1 change. Covered and higher-level fruits keep their
            // kind and place, so a re-deal costs the player none of them.
            if (fruit == nullptr || fruit->isStack() || fruit->getLevel() != 1) return;
            const int kind = drawKind();
            if (kind == 0) return;
            fruit->setID(kind, true);
            fruit->jump();
            // The fruit's own dirt state is applied again after its kind has changed.
            fruit->setDirtyy(fruit->iisDirty());
        };
        std::vector<engine::Vec2> group;
        for (int pass = 0; pass < kMaxResetPasses; ++pass) {
            // The first pass deals the whole board. Later passes touch just the positions
            // getGroupMap() reported, which keeps the rest of the deal. If it reported none but
            // the loop still runs, findGroupMap() refused the board, and everything is dealt
            // again.
            if (pass == 0 || group.empty()) {
                for (int n = rows() - 1; n >= 0; --n) {
                    for (int i = columns() - 1; i >= 0; --i) redeal(fruitAt(i, n));
                }
            } else {
                for (const engine::Vec2& p : group) redeal(fruitAt(static_cast<int>(p.x), static_cast<int>(p.y)));
            }
            group = getGroupMap();
            // Both tests must hold: no group left on the board and an answer of 1 from
            // findGroupMap(). If no pass manages this, the last deal stays after 1000 passes.
            if (group.empty() && findGroupMap() == 1) break;
        }
        boardDirty = true;
        return;
    }

    const StructInformationGamePlay record = LevelSource::current().record(level, true);
    // The drop list is read again from the level record, so entries used up so far are back.
    dropList = record.drop;
    touchedCell = nullptr;
    const size_t first = level >= 0 ? static_cast<size_t>(level) * 4 : 0;
    if (levelMap && level >= 0 && levelMap->getLayers().size() >= first + 4) {
        const engine::TmxLayer& fruits = levelMap->getLayers()[first + 2];
        for (int r = 0; r < rows(); ++r) {
            for (int c = 0; c < columns(); ++c) {
                const int gid = static_cast<int>(fruits.gidAt(c, r));
                // A position with no fruit in the map is passed over, so a fruit standing there
                // now stays.
                if (gid == 0) continue;
                if (gid < kFirstFruitGid || gid > kLastFruitGid) {
                    logIgnoredGid("fruit gid", gid);
                    continue;
                }
                CellSprite* cell = cellAt(c, r);
                FruitSprite* fruit = fruitAt(c, r);
                // A fruit still in place is reused, and one is obtained just for an empty
                // position. Both then get the same kind, level, rate and quantity, so no trace of
                // play remains.
                if (fruit == nullptr) {
                    fruit = obtainFruit(((gid - 3) % 9) + 1);
                    if (fruit == nullptr) continue;
                    fruit->setPosition(positionOfCell(c, r));
                    fruitGrid[static_cast<size_t>(c)][static_cast<size_t>(r)] = fruit;
                }
                fruit->setID(((gid - 3) % 9) + 1, true);
                fruit->setLevel(((gid - 3) / 9) + 1, true);
                fruit->setRate(0);
                fruit->setQuantity(1, true);
                fruit->setMoving(true);
                fruit->setPostionCell(engine::Vec2(static_cast<float>(c), static_cast<float>(r)));
                if (cell != nullptr) cell->addObject(fruit);
                fruit->activeEffectLevel([] {}, nullptr);
            }
        }
    }
    for (const auto& column : cellGrid) {
        for (CellSprite* cell : column) {
            // Cells with id 3 go back to id 1, and their children are handed to the pool manager.
            if (cell != nullptr && cell->getID() == 3) {
                cell->setID(1, true);
                WPoolManager::getInstance()->privateChildrenObject(cell);
            }
        }
    }
}

// Swaps columns and rows of both grids, so a board of 8 by 6 becomes 6 by 8 and the entry at
// [5][2] moves to [2][5]. A second call restores the layout. The positions stored in the pieces
// are not touched here.
void GameScene::changeSideMap(bool sideways) {
    auto transpose = [](const auto& grid) {
        std::decay_t<decltype(grid)> turned;
        if (grid.empty()) return turned;
        // The first column's height sets the new column count, so the grid has to be rectangular.
        turned.assign(grid.front().size(), typename std::decay_t<decltype(grid)>::value_type(grid.size(), nullptr));
        for (size_t c = 0; c < grid.size(); ++c) {
            for (size_t r = 0; r < grid[c].size(); ++r) turned[r][c] = grid[c][r];
        }
        return turned;
    };
    fruitGrid = transpose(fruitGrid);
    cellGrid = transpose(cellGrid);
    // The size has to turn with the grids, since columns(), rows() and positionOfCell() read it.
    boardSize = engine::Size(boardSize.height, boardSize.width);
    boardSideways = sideways;
}

// Builds the guide's dark layer, which is clipped by a stencil, and leaves it hidden. The stencil
// starts empty; whatever shapes are added to it later become openings in the dark.
void GameScene::buildGuideOverlay() {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const float rowsHeight = boardSize.height * cellSize.height;
    // Dividing by the scale cancels it: a visible width of 640 at scale 0.8 needs 800 units to
    // fill the screen.
    const float dimWidth = width / scaleCenter;
    guideDim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 155), dimWidth, rowsHeight + 80.0f);
    guideLayer = engine::Node::create();
    guideStrokes = engine::Node::create();
    guideStencil = engine::Node::create();
    engine::ClippingNode* clip = engine::ClippingNode::create(guideStencil);
    if (guideDim == nullptr || guideLayer == nullptr || guideStrokes == nullptr || clip == nullptr) return;
    guideDim->setVisible(false);
    // The layer starts at its lower left corner. For rows 640 high it begins at -380 and is 720
    // high, so it ends at 340: 60 beyond the board's lower edge and 20 beyond the upper.
    guideLayer->setPosition(engine::Vec2(-dimWidth / 2.0f, -(rowsHeight + 120.0f) / 2.0f));
    clip->setContentSize(guideDim->getContentSize());
    // Inverted clipping draws the dark everywhere except where the stencil has shapes.
    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    clip->addChild(guideDim);
    guideLayer->addChild(clip, 9);
    guideLayer->addChild(guideStrokes);
    // At 10000 the guide lies above the fruits, whose z is 1000.
    boardNode->addChild(guideLayer, 10000);
    guideLayer->setVisible(false);
}
