// The level's only way into the top bar, the dialogs, the notification layer and the root
// node. Each slot is filled by its owner when the root node is built; an empty slot does
// nothing (or answers as noted), which is what the level does until then.
#pragma once

#include <functional>
#include <vector>

#include "gameplay/SceneType.h"
#include "gameplay/StructMission.h"
#include "state/ItemType.h"
#include "state/StateHooks.h"

class FruitSprite;
struct StructHelp;
namespace engine {
class Node;
}

struct GameSceneHooks {
    using Callback = std::function<void()>;

    // Root node.
    std::function<void(SceneType type)> changeScene;
    std::function<void()> popScene;
    // Top bar.
    std::function<void(bool visible, float delay)> setVisibleShowHealth;
    std::function<void(bool visible, bool keepOthers)> setVisibleIntroGame;
    std::function<void(bool visible, bool keepOthers)> setVisiblePauseGame;
    std::function<void(bool visible, bool keepOthers)> setVisibleResult;
    std::function<void(bool visible, bool keepOthers)> setVisibleBoosterItem;
    // Empty: false.
    std::function<bool()> isResultBoxShown;
    // Intro box: hands back one fruit piece per mission (empty: none).
    std::function<std::vector<FruitSprite*>(const std::vector<StructMission>& missions)> introSetMission;
    // Pause box: its close (resume) and quit callbacks.
    std::function<void(Callback onResume, Callback onQuit)> setPauseCallbacks;
    // Result box.
    std::function<void(float delay, int stars, bool won)> resultShowStar;
    std::function<void(int score)> resultSetScore;
    std::function<void(int reward)> resultSetReward;
    std::function<void(int percent)> resultSetPercent;
    std::function<std::vector<FruitSprite*>(const std::vector<StructMission>& missions)> resultSetMissionFailed;
    std::function<void(Callback onClose, Callback onNext, Callback onRetry)> resultSetCallbacks;
    // Booster shop.
    std::function<void(ItemType type)> boosterShopSetType;
    std::function<void(Callback onAfterBuy, Callback onAfterClose)> boosterShopSetCallbacks;
    // Notification layer: the gate in front of a result.
    std::function<void(bool show, Callback onContinue, Callback onCancel, bool check)> processShowResult;
    // Missions box row for the help page (empty: no row); `mission` may be null.
    std::function<engine::Node*(const StructHelp* mission)> makeHelpRow;

    static GameSceneHooks& get();
    // Empties every slot.
    void clear();
};

// The answers of the slots that return something, with the table's empty answers.
inline bool hookIsResultBoxShown() {
    const auto& fn = GameSceneHooks::get().isResultBoxShown;
    return fn ? fn() : false;
}
