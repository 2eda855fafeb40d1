// Walls along the board's edges, drawn from picture names alone: a wall or corner exists only
// where its picture does. Sides are numbered 1 left, 2 top, 3 right, 4 bottom; corner k lies
// between side k and the next one (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left).
#include <array>

#include "gameplay/BoardSupport.h"
#include "gameplay/GameScene.h"
#include "toolkit/WProgressTimer.h"
#include "toolkit/WSupport.h"

namespace {

// Neighbour offsets (column, row) of sides 1 to 4 and of the diagonal of corners 1 to 4.
constexpr int kSide[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
constexpr int kDiagonal[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// How the midpoint of a side's wall moves when a corner takes half of it.
const engine::Vec2 kShift[4] = {engine::Vec2(0.0f, 0.5f), engine::Vec2(0.5f, 0.0f), engine::Vec2(0.0f, -0.5f),
                                engine::Vec2(-0.5f, 0.0f)};

// Index 0..3 of side k + 1 (cyclic).
int nextSide(int k) { return (k + 1) % 4; }

// Keeps the half of `wall` away from a corner: shifted by `shift` (side k + 1) or by its
// opposite (side k).
void shorten(WProgressTimer* wall, engine::Vec2 shift) {
    if (wall == nullptr) return;
    wall->setPercentage(wall->getPercentage() - 50.0f);
    wall->setMidpoint(wall->getMidpoint() + shift);
}

}  // namespace

void GameScene::buildWallsFirstPass() {
    auto visibleAt = [this](int c, int r) {
        const CellSprite* cell = cellAt(c, r);
        return cell != nullptr && cell->isVisible();
    };
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            CellSprite* cell = cellAt(c, r);
            if (cell == nullptr || !cell->isVisible()) continue;
            std::array<int, 4> n{};
            std::array<int, 4> d{};
            for (int k = 0; k < 4; ++k) {
                n[k] = visibleAt(c + kSide[k][0], r + kSide[k][1]) ? 1 : 0;
                d[k] = visibleAt(c + kDiagonal[k][0], r + kDiagonal[k][1]) ? 1 : 0;
            }
            std::array<WProgressTimer*, 4> walls{};
            for (int k = 0; k < 4; ++k) {
                const std::string name = formatName("ig_wall%d_%d.png", k + 1, n[k]);
                WProgressTimer* wall = nullptr;
                if (WSupport::checkTextureCache(name, true)) {
                    wall = WProgressTimer::create(name);
                }
                if (wall != nullptr) {
                    wall->setType(engine::ProgressTimer::Type::BAR);
                    wall->setBarChangeRate(k % 2 == 0 ? engine::Vec2(0.0f, 1.0f) : engine::Vec2(1.0f, 0.0f));
                    wall->setMidpoint(engine::Vec2(0.5f, 0.5f));
                    wall->setPercentage(100.0f);
                    wall->setPosition(cell->getPosition());
                    boardNode->addChild(wall, cell->getLocalZOrder());
                }
                walls[static_cast<size_t>(k)] = wall;
                cell->addWall(wall);
            }
            for (int k = 0; k < 4; ++k) {
                const int next = nextSide(k);
                const std::string name = formatName("ig_wall_angle%d_%d.png", k + 1, n[k] + d[k] + n[next]);
                if (!WSupport::checkTextureCache(name, true)) continue;
                if (WSprite* corner = WSprite::create(name)) {
                    corner->setPosition(cell->getPosition());
                    boardNode->addChild(corner, cell->getLocalZOrder());
                }
                shorten(walls[static_cast<size_t>(next)], kShift[next]);
                shorten(walls[static_cast<size_t>(k)], engine::Vec2() - kShift[k]);
            }
        }
    }
}

void GameScene::buildWallsSecondPass() {
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            CellSprite* empty = cellAt(c, r);
            if (empty == nullptr || empty->isVisible()) continue;
            std::array<int, 4> m{};
            std::array<WProgressTimer*, 4> w{};
            for (int k = 0; k < 4; ++k) {
                const CellSprite* neighbour = cellAt(c + kSide[k][0], r + kSide[k][1]);
                if (neighbour == nullptr || !neighbour->isVisible()) continue;
                m[static_cast<size_t>(k)] = 1;
                const std::vector<WProgressTimer*> theirs = neighbour->getListWall();
                const size_t opposite = static_cast<size_t>((k + 2) % 4);
                w[static_cast<size_t>(k)] = opposite < theirs.size() ? theirs[opposite] : nullptr;
            }
            for (int k = 0; k < 4; ++k) {
                const int next = nextSide(k);
                const std::string name = formatName("ig_wall_angle_%d_%d.png", k + 1, m[static_cast<size_t>(k)] + m[static_cast<size_t>(next)]);
                if (!WSupport::checkTextureCache(name, true)) continue;
                if (WSprite* corner = WSprite::create(name)) {
                    corner->setPosition(empty->getPosition());
                    boardNode->addChild(corner, empty->getLocalZOrder());
                }
                // The empty position's own numbering keeps the half away from its corner.
                shorten(w[static_cast<size_t>(next)], kShift[next]);
                shorten(w[static_cast<size_t>(k)], engine::Vec2() - kShift[k]);
            }
        }
    }
}
