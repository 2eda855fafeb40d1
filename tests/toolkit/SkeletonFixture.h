// A tiny skeleton on the search path: "walk" (0.5 s, loops), "jump" (0.5 s, event "hit" at
// 0.25 s), "idle" (1 s), the skins "default", "skin1" and "skin2"; a second JSON and atlas.
#pragma once

#include <string>

#include "engine/io/FileSystem.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tools/testsupport/ScratchFolder.h"
#include "support/engine/EngineFixture.h"

namespace testsupport {

// Each animation's length is the time of its last key: "walk" and "jump" end at 0.5 and "idle" at
// its single colour key at 1.0. The slot asks for the attachment "body", which the default skin
// has, while "skin1" offers only "dirty" and "skin2" nothing.
inline const char* kFruitJson = R"({
  "skeleton": { "width": 100, "height": 120 },
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "body" } ],
  "skins": { "default": { "body": { "body": {} } }, "skin1": { "body": { "dirty": {} } }, "skin2": {} },
  "events": { "hit": { "int": 3 } },
  "animations": {
    "walk": { "bones": { "root": { "rotate": [ { "time": 0 }, { "time": 0.5 } ] } } },
    "jump": { "events": [ { "time": 0.25, "name": "hit" } ],
              "bones": { "root": { "translate": [ { "time": 0 }, { "time": 0.5 } ] } } },
    "idle": { "slots": { "body": { "color": [ { "time": 1.0 } ] } } }
  }
})";

// Shares no animation name with kFruitJson, so finding "fly" tells a test which of the two was
// loaded. Its only key, at time 2, sets its length.
inline const char* kOtherJson = R"({
  "skins": { "default": {} },
  "animations": { "fly": { "bones": { "root": { "rotate": [ { "time": 2 } ] } } } }
})";

inline const char* kAtlas = "fruit.png\nsize: 4, 4\nbody\n  xy: 0, 0\n  size: 4, 4\n";

class SkeletonFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        folder_.write("fruit.json", kFruitJson);
        folder_.write("fruit.atlas", kAtlas);
        folder_.write("other.json", kOtherJson);
        folder_.write("other.atlas", kAtlas);
        // The array and the object are never closed, so the JSON can't be parsed. The atlas beside
        // it is intact, which leaves the JSON as the only cause of a failed load.
        folder_.write("broken.json", "{ \"animations\": [ ");
        folder_.write("broken.atlas", kAtlas);
        engine::FileSystem::getInstance()->resetForTesting();
        engine::FileSystem::getInstance()->setSearchPaths({folder_.path()});
        // Data loaded by an earlier test under the same file names must not answer for the files
        // just written.
        engine::clearSkeletonDataCache();
    }
    void TearDown() override {
        // folder_ is a member, so its files outlive this whole method and go only with the fixture
        // object.
        engine::clearSkeletonDataCache();
        engine::FileSystem::getInstance()->resetForTesting();
        EngineFixture::TearDown();
    }

private:
    testsupport::ScratchFolder folder_{"skeletons"};
};

}  // namespace testsupport
