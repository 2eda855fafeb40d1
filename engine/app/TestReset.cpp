/*
 * Has each engine singleton and static cache drop its own state, one after another, and keeps
 * nothing itself. A subsystem that gains state outliving a test needs a call here, or one test's
 * leftovers reach the next.
 */
#include "engine/app/TestReset.h"

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SimpleAudio.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/image/TextureCache.h"
#include "engine/image/TextureParameters.h"
#include "engine/input/DeviceEvents.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/RenderPass.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

void resetEngineForTests() {
    // The scene goes first: its nodes hold textures, bodies and listeners the rest then drops.
    Director::getInstance()->resetForTests();
    DeviceEvents::getInstance()->resetForTests();
    audio::SimpleAudio::getInstance()->resetForTests();
    audio::AudioMixer::getInstance()->resetForTests();
    // Cleared after both back ends, so anything their resets may log goes too.
    audio::AudioLog::getInstance()->clear();
    SpriteFrameCache::getInstance()->removeAll();
    AnimationCache::getInstance()->removeAll();
    TextureCache::getInstance()->removeAll();
    TextureParameters::resetForTests();
    PhysicsBody::resetForTests();
    BitmapFont::purgeCache();
    TrueTypeFont::purgeCache();
    clearSkeletonDataCache();
    RenderPass::getInstance().resetForTests();
    // A source installed by one test would otherwise go on feeding the next.
    Random::shared().setRawSourceForTests(nullptr);
    WallClock::clearOverrides();
}

}  // namespace engine
