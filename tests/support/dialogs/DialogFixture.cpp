#include "support/dialogs/DialogFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioLog.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/scene/Scene.h"
#include "gameplay/BoardPools.h"
#include "support/engine/EngineFixture.h"
#include "toolkit/WAudioControl.h"
#include "toolkit/WPoolManager.h"
#include "toolkit/WSupport.h"
#include "state/AvatarFacebookManager.h"
#include "state/DownloadImageController.h"
#include "toolkit/WXmlReader.h"

void DialogFixture::SetUp() {
    ServicesFixture::SetUp();
    if (HasFatalFailure()) return;
    const char* demo = std::getenv("GAME_TEST_DATA");
    ASSERT_TRUE(demo && std::filesystem::exists(std::string(demo) + "/Resources_encrytion/strings.data"))
        << "the demo data is not generated";
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->setResourceRoot(demo);
    files->setSearchPaths({"Resources_encrytion/"});
    WXmlReader::getInstance()->clearForTesting();
    WXmlReader::getInstance()->preload("strings.data");
    WSupport::clearTextureChecksForTesting();
    AvatarFacebookManager::resetForTests();
    DownloadImageController::resetForTests();
    // Parked nodes of an earlier test hold listeners of the engine state that test reset.
    WPoolManager::getInstance()->resetForTests();
    registerBoardPools();
    engine::Node* parking = engine::Node::create();
    parking->setVisible(false);
    scene()->addChild(parking, -1);
    WPoolManager::getInstance()->setParent(parking);
    WAudioControl::getInstance()->resetForTests();
    engine::audio::AudioLog::getInstance()->clear();

    stage_ = engine::Node::create();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    stage_->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    scene()->addChild(stage_, 10);
}

void DialogFixture::TearDown() {
    // Objects made since the last frame are still in the autorelease pool.
    testsupport::runFrames(1);
    WXmlReader::getInstance()->clearForTesting();
    // Every pooled node under the boxes goes back (and drops its links) before the pools go.
    // A set-up that failed before making the stage (no demo data) leaves nothing to give back.
    if (stage_ != nullptr) {
        WPoolManager::getInstance()->privateChildrenObject(stage_);
        stage_->removeFromParent();
    }
    AvatarFacebookManager::resetForTests();
    DownloadImageController::resetForTests();
    WSupport::clearTextureChecksForTesting();
    WPoolManager::getInstance()->resetForTests();
    ServicesFixture::TearDown();
}

void DialogFixture::stage(engine::Node* box) { stage_->addChild(box); }

void DialogFixture::wait(double seconds) { testsupport::runFor(seconds); }

int DialogFixture::soundsPlayed(const std::string& name) {
    // One-shot effects go to the simple back end or, with the new engine on, to the mixer.
    int n = 0;
    for (const char* operation : {"playEffect", "play"})
        for (const auto& entry : engine::audio::AudioLog::getInstance()->withOperation(operation))
            if (entry.name == name) ++n;
    return n;
}

void DialogFixture::clearSounds() { engine::audio::AudioLog::getInstance()->clear(); }

void DialogFixture::setText(const std::string& key, const std::string& text) {
    // The table is read again for every test, so the entry lasts for this test only.
    const std::string path = folder_ + "/writable/test_strings.data";
    std::ofstream(path, std::ios::binary) << "test|" << key << "|" << text << "|";
    WXmlReader::getInstance()->preload(path);
}
