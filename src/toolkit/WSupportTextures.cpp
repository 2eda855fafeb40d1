/*
 * Tests whether pictures can be shown and builds frame animations from numbered ones.
 * checkTextureCache tries the remembered answer, then the sprite frame cache, then loading the
 * picture, and records the outcome. createAnimateFrom relies on it for each number and so shares
 * its answers.
 */
#include "toolkit/WSupport.h"

#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/io/FileSystem.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

#include <map>

namespace {

enum TextureAnswer { kNotTested = 0, kAvailable = 1, kMissing = 2 };

// The map is created on first use, so it is ready whenever the first check runs.
std::map<std::string, int>& textureAnswers() {
    static std::map<std::string, int> answers;
    return answers;
}

}  // namespace

bool WSupport::checkTextureCache(const std::string& name, bool log) {
    if (name.empty()) {
        return false;
    }
    std::map<std::string, int>& answers = textureAnswers();
    const bool download = name.find(engine::FileSystem::getInstance()->writablePath()) != std::string::npos;
    if (!download) {
        const auto known = answers.find(name);
        if (known != answers.end() && known->second != kNotTested) {
            return known->second == kAvailable;
        }
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Frames registered earlier, for instance from an atlas, count as available without a file of
    // that name being loaded.
    if (frames->contains(name)) {
        answers[name] = kAvailable;
        return true;
    }
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->load(name)) {
        const engine::Size size = texture->getContentSize();
        frames->add(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height)), name);
        answers[name] = kAvailable;
        return true;
    }
    // A missing picture outside the writable folder is remembered too, so later calls return false
    // without another load and without logging again.
    answers[name] = kMissing;
    if (log) {
        engine::log("Error 'checkTextureCache': %s", name.c_str());
    }
    return false;
}

bool WSupport::checkTextureFile(const char* name, bool log) {
    if (name == nullptr || name[0] == '\0') {
        return false;
    }
    if (engine::Sprite::create(name) != nullptr) {
        return true;
    }
    if (log) {
        engine::log("Error 'checkTextureFile': %s", name);
    }
    return false;
}

void WSupport::clearTextureChecksForTesting() { textureAnswers().clear(); }

engine::Animate* WSupport::createAnimateFrom(const std::string& pattern, int from, int to, float delay, bool log) {
    const long long span = to > from ? static_cast<long long>(to) - from : static_cast<long long>(from) - to;
    // Equal ends give step 0 and span 0, so the loop runs once and yields a single frame. From 5
    // to 3 it visits 5, 4 and 3.
    const int step = to > from ? 1 : (to < from ? -1 : 0);
    engine::RefVector<engine::SpriteFrame> collected;
    for (long long i = 0; i <= span; ++i) {
        const int number = static_cast<int>(from + i * step);
        const std::string name = formatText(pattern, number);
        if (!checkTextureCache(name, log)) {
            if (log) {
                engine::log("Error 'createAnimateFrom': %s", name.c_str());
            }
            // Frames collected before the gap are kept: with 1, 2 and 4 present, a run from 1 to 4
            // holds two frames.
            break;
        }
        collected.push_back(engine::SpriteFrameCache::getInstance()->find(name));
    }
    return engine::Animate::create(engine::Animation::create(collected, delay, 1));
}
