#include "desktop/GameBoot.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <thread>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/io/FileSystem.h"
#include "engine/platform/GLView.h"
#include "state/AvatarFacebookManager.h"
#include "state/DownloadImageController.h"
#include "state/GameHostStandIn.h"
#include "state/RequestController.h"
#include "state/ServerProtocol.h"
#include "state/StoredSettings.h"
#include "toolkit/ResourceCipher.h"
#include "tools/fake-server/DemoState.h"
#include "tools/fake-server/FakeGameServer.h"
#include "toolkit/WSprite.h"
#include "engine/input/DeviceEvents.h"
#include <vector>

namespace desktop {
namespace {

std::string absoluteFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    return (error ? folder : path.lexically_normal().string());
}

}  // namespace

GameBoot::GameBoot() = default;

GameBoot::~GameBoot() {
    // Transfers in flight end before the server they talk to.
    engine::host::shutdown();
}

void GameBoot::prepare(const BootOptions& options) {
    engine::FileSystem* files = engine::FileSystem::getInstance();
    // The file layer takes absolute folders; a command line may give relative ones.
    if (!options.dataDir.empty()) files->setResourceRoot(absoluteFolder(options.dataDir));
    if (!options.writableDir.empty()) files->setWritablePath(absoluteFolder(options.writableDir));
    // Always seeded, the default seed too: left to itself the engine seeds from the system's random
    // device on its first draw, and a board the game deals itself would differ from run to run.
    engine::Random::shared().seed(options.seed);

    engine::GLView* view = engine::GLView::create("fruitmatch");
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    engine::Director::getInstance()->setGLView(view);

    host_.reset(new GameHostStandIn());
    host_->setNetworked(!options.offline);
    if (!options.loggedInId.empty()) {
        // Written as the game writes it; the launch installs the cipher and the key again.
        ResourceCipher::installHooks();
        files->setKeyResources(GAME_RESOURCE_KEY);
        stored::setString("VL_FACEBOOK_ID", options.loggedInId);
        host_->setLoggedIn(true);
        host_->scriptLogin(options.loggedInId, "Player");
    }
    host_->install();

    if (!options.offline) {
        try {
            server_.reset(new fakeserver::FakeGameServer());
        } catch (const std::exception& e) {
            engine::logTagged("desktop", "host: no fake game server (%s); running offline", e.what());
            host_->setNetworked(false);
        }
    }
    if (server_) {
        fakeserver::addDemoState(*server_);
        ServerProtocol::setServerUrl(server_->baseUrl());
    }
}

bool GameBoot::launch() { return engine::host::launch(); }

void GameBoot::waitForServerReply(bool pictures) const {
    if (!server_) return;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    RequestController* client = RequestController::getInstance();
    AvatarFacebookManager* avatars = AvatarFacebookManager::getInstance();
    DownloadImageController* images = DownloadImageController::getInstance();
    // Waits for the transfers themselves (the client's and the two picture queues'): anything else
    // posted meanwhile (a host callback) must not end the wait early, or a reply would land, and a
    // request reach the server, a frame later in some runs.
    const auto awaiting = [&] {
        return client->isAwaitingReply() ||
               (pictures && (avatars->isAwaitingReply() || images->isAwaitingReply()));
    };
    while (awaiting() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

WSprite* findVisibleSpriteByImage(engine::Node* root, const std::string& image) {
    if (root == nullptr) return nullptr;
    // Depth bounded by an explicit stack: a scene tree is never deep, but no recursion either.
    std::vector<engine::Node*> pending{root};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        auto* sprite = dynamic_cast<WSprite*>(node);
        if (sprite != nullptr && sprite->isVisibleInScene() && sprite->getimageNameNow() == image) return sprite;
        const auto& children = node->getChildren();
        for (size_t i = children.size(); i > 0; --i) pending.push_back(children.at(i - 1));
    }
    return nullptr;
}

void tapAt(float x, float y) {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getGLView();
    if (view == nullptr) return;
    const engine::Vec2 p = director->glToView(engine::Vec2(x, y));
    const std::vector<engine::ViewTouch> one{{0, p.x, p.y}};
    view->touchesBegan(one);
    view->touchesEnded(one);
}

}  // namespace desktop
