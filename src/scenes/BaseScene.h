// The root node: lives for the whole run under the one engine scene and holds everything the
// player sees in a fixed z order (parking node, current screen, top bar, notification layer,
// help-mode overlay, curtain). Every screen change goes through it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefVector.h"
#include "gameplay/SceneType.h"
#include "toolkit/WScene.h"

namespace engine {
class ColorLayer;
}

class BaseScene : public WScene {
public:
    static constexpr int ROOT_TAG = 999;
    static constexpr int MAIL_POLL_TAG = 5555;
    static constexpr int POKE_POLL_TAG = 5554;
    static constexpr int REFRESH_TAG = 929;
    // Z orders of the root's children.
    static constexpr int Z_PARKING = -1;
    static constexpr int Z_SCREEN = 1;
    static constexpr int Z_TOP_LAYER = 49;
    static constexpr int Z_NOTIFICATION = 50;
    static constexpr int Z_OVERLAY = 51;
    static constexpr int Z_CURTAIN = 52;
    static constexpr int Z_SPLASH = 999;

    // One host callback waiting in the queued path.
    struct QueuedCallback {
        int code = 0;
        std::string s[5];
    };

    // Built on first use; the singleton is stored before the initialiser runs, so code reached
    // from the initialiser that asks for the root gets it. Never released.
    static BaseScene* getInstance();
    // The root when the running engine scene holds it (child with the root's tag), else null.
    static BaseScene* onRunningScene();

    bool init() override;

    // The normal change, behind the curtain; the last request wins.
    void changeScene(const SceneType& type);
    // The immediate swap (no curtain).
    void attackChangeScene(const SceneType& type);
    // Help mode: a screen in the overlay over the current one, and back.
    void pushScene(const SceneType& type);
    void popScene();

    void updateMail();
    void updatePoke();
    void startEffect();
    void updateMoney();
    void reloadContent();
    void updateMap();
    void updateForNumberMap();
    void setListStar(std::string digits);
    void setListFriend(std::string list);
    // The top bar calls it around every dialog show and hide; it has nothing to do.
    void setSleep(const bool& sleep);

    // The queued host-callback path: appended on the GL thread, dispatched one per frame.
    void callbackRequest(int code, std::string s1, std::string s2, std::string s3, std::string s4, std::string s5);
    void update(float dt) override;

    // Pops the running engine scene and resumes the root.
    void backScene();
    void captureBefore();
    void captureNow();
    void captureAfter();

    engine::Node* getCurrentScreen() const { return currentScreen; }
    engine::Node* getOverlay() const { return overlay; }
    engine::ColorLayer* getCurtain() const { return curtain; }
    const std::vector<QueuedCallback>& getCallbackQueue() const { return callbackQueue; }

    // The cleaned-nodes hook: forgets pending picture downloads of every node given back.
    static void onPoolCleaned(const engine::RefVector<engine::Node>& nodes);

private:
    BaseScene();
    // Gives back every screen the overlay holds, through the pools.
    void clearOverlay();
    // Fills the state's and the level's hook rows that lead to the root.
    void installHooks();

    engine::ColorLayer* curtain = nullptr;
    engine::Node* currentScreen = nullptr;
    engine::Node* overlay = nullptr;
    std::vector<QueuedCallback> callbackQueue;
};
