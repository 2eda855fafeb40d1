// Notation, one token per board position, suffixes in this order:
//   "_"  no cell at the position (hidden, held, never a fruit); "." a cell without a fruit;
//   "<kind>[/<level>]" a fruit (level shown from 2 on), "q<n>" its quantity when not 1,
//   "d" dirty, "c<id>" each cover on it, bottom first;
//   overlays on the cell, bottom first: "h<n>" a cover with n hit points, "u" an overlay under
//   the fruits, "t" a water tap, "s" a spreading cover, "m" a dirt-spreading overlay,
//   "i"/"e" a hole entrance/exit, "r>" "rv" "r<" "r^" a river by its flow, "o<type>" any other;
//   "!" the cell is held.
#include "gameplay/BoardDump.h"

#include <cmath>
#include <string>

#include "gameplay/CellSprite.h"
#include "gameplay/FruitSprite.h"
#include "gameplay/GameScene.h"

namespace {

std::string overlayToken(const CellSprite* overlay) {
    switch (overlay->getType()) {
        case 0: return overlay->getHeal() > 0 ? "h" + std::to_string(overlay->getHeal()) : "u";
        case 1: return "t";
        case 2: return "s";
        case 8: return "m";
        case 3: return "i";
        case 4: return "e";
        case 5:
        case 6:
        case 7: {
            const engine::Vec2 flow = overlay->getDirectionRiver();
            const int dx = static_cast<int>(std::lround(flow.x));
            const int dy = static_cast<int>(std::lround(flow.y));
            if (dx > 0) return "r>";
            if (dx < 0) return "r<";
            if (dy > 0) return "rv";
            if (dy < 0) return "r^";
            return "r";
        }
        default: return "o" + std::to_string(overlay->getType());
    }
}

}  // namespace

std::string dumpCell(const CellSprite* cell, const FruitSprite* fruit) {
    if (cell == nullptr) {
        return "?";
    }
    std::string token;
    if (cell->getID() == 0) {
        token += "_";
    }
    if (fruit != nullptr) {
        token += std::to_string(fruit->getID());
        if (fruit->getLevel() != 1) token += "/" + std::to_string(fruit->getLevel());
        if (fruit->getQuantity() != 1) token += "q" + std::to_string(fruit->getQuantity());
        if (fruit->iisDirty()) token += "d";
        for (const CellSprite* cover : fruit->getCovers()) {
            if (cover->getID() != CellSprite::DIRT_ID) token += "c" + std::to_string(cover->getID());
        }
    } else if (cell->getID() != 0) {
        token += ".";
    }
    for (const CellSprite* overlay : cell->getOverlays()) {
        token += overlayToken(overlay);
    }
    if (cell->getID() != 0 && cell->isStack()) {
        token += "!";
    }
    return token;
}

std::string dumpBoard(const GameScene& scene) {
    std::string out = std::to_string(scene.columns()) + "x" + std::to_string(scene.rows()) + "\n";
    for (int r = 0; r < scene.rows(); ++r) {
        for (int c = 0; c < scene.columns(); ++c) {
            if (c > 0) out += " ";
            out += dumpCell(scene.cellAt(c, r), scene.fruitAt(c, r));
        }
        out += "\n";
    }
    return out;
}
