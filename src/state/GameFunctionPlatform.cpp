// The parts of GameFunction that read the engine: key digests, the digit file, the shared
// random engine and the wall clock.
#include "state/GameFunction.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/io/FileSystem.h"
#include "toolkit/WEncrypt.h"

std::string GameFunction::_getKey(std::string name) { return WEncrypt::Md5::md5(name); }

void GameFunction::readRandom() {
    // Replaces the whole map, so earlier draws and lists given to setRandom are lost. The position
    // index is left as it was.
    _lstRandomContent = parseRandomDigits(engine::FileSystem::getInstance()->readString("data1.txt"));
}

double GameFunction::nowMilliseconds() { return static_cast<double>(engine::WallClock::nowMilliseconds()); }

int GameFunction::drawUniform(int min, int max) { return engine::Random::shared().uniformInt(min, max); }

int GameFunction::randomIntegerForLevelGame(const int& levelIndex, const int& min, const int& max) {
    // A level without a line in the file gets an empty list here, and all its values are then
    // drawn.
    std::vector<int>& list = _lstRandomContent[levelIndex + 1];
    if (_indexRandom == 0) {
        std::string all;
        for (const int v : list) all += std::to_string(v);
        engine::log("%s", all.c_str());
    }
    if (_indexRandom < list.size()) {
        // Listed values are returned as they are, without applying min and max. With {4, 7} the
        // first two calls give 4 and 7, and the third draws and appends. After resetRandom the
        // same three values come again.
        return list[_indexRandom++];
    }
    const int value = drawUniform(min, max);
    list.push_back(value);
    ++_indexRandom;
    saveRandom();
    return value;
}

std::string GameFunction::countDownTime(const double& target, const bool& withUnits) {
    const double rest = target - nowMilliseconds();
    // Written as a negation so that a NaN target also counts as reached.
    if (!(rest > 0)) return withUnits ? "00h:00m:00s" : "00:00:00";
    return convertIntToTime(rest, withUnits);
}

