// Where the level scene gets its level record and the tile map holding its layers. The default
// reads the game state's level files (the tutorial file on a help page); tests and the level
// driver install a source of their own.
#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "state/StructInformationGamePlay.h"

namespace engine {
class TmxMap;
}

class LevelSource {
public:
    virtual ~LevelSource() = default;
    // The record of the 0-based level; the tutorial record on a help page.
    virtual StructInformationGamePlay record(int levelIndex, bool helpMode) const;
    // The tile map holding the level's four layers; the tutorial map on a help page.
    virtual engine::TmxMap* tileMap(bool helpMode) const;

    // The source the scene reads now (the default one when none is installed).
    static const LevelSource& current();
    // Installs `source`; null goes back to the default.
    static void install(std::shared_ptr<LevelSource> source);
};

// A source holding one record and one tile map, used whatever level is asked for.
class FixedLevelSource : public LevelSource {
public:
    FixedLevelSource(StructInformationGamePlay record, engine::TmxMap* map);
    StructInformationGamePlay record(int levelIndex, bool helpMode) const override;
    engine::TmxMap* tileMap(bool helpMode) const override;

private:
    StructInformationGamePlay record_;
    engine::RefPtr<engine::TmxMap> map_;
};
