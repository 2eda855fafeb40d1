/*
 * Records what a level asks of its surroundings by filling the hook table and a host's methods
 * with answers that each write one text line into a single list, so hook and host calls keep their
 * order relative to one another. Hooks that receive callbacks also keep them for a caller to fire,
 * and hooks that must return something hand back a flag, fruit bodies or a new node. The installed
 * lambdas hold a plain pointer to the recorder, so it must outlive the filling, and its destructor
 * uninstalls for that reason. Uninstalling drops callbacks and pieces but leaves the recorded
 * lines readable.
 */
#include "level_driver/CallRecorder.h"

#include <cstdio>
#include <utility>

#include "engine/bridge/InProcessHost.h"
#include "engine/scene/Node.h"
#include "gameplay/BoardSupport.h"
#include "gameplay/GameSceneHooks.h"
#include "state/StructHelp.h"

namespace leveldriver {

namespace {

std::string flag(bool value) { return value ? "true" : "false"; }

// %g drops trailing zeros and keeps six significant digits, so 2.0f prints as "2" and 0.1f as
// "0.1", although its double value is not exactly that.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Two missions give, for example, "a,0,10,1,3;b,2,5,1,4". An empty list gives an empty text, so
// the recorded line then ends with the space after the hook's name.
std::string missionsText(const std::vector<StructMission>& missions) {
    std::string out;
    for (const StructMission& m : missions) {
        if (!out.empty()) out += ";";
        out += formatName("%s,%d,%d,%d,%d", m.name.c_str(), m.done, m.target, m.kind, m.id);
    }
    return out;
}

// The host methods the level calls; each is answered by a recording script.
const char* const kHostMethods[] = {"preloadAdmob", "preloadVideo", "sendActionForGaming", "sendActionForTutorial",
                                    "actionType"};

}  // namespace

CallRecorder::~CallRecorder() { uninstall(); }

void CallRecorder::install(engine::host::InProcessHost* host) {
    GameSceneHooks& hooks = GameSceneHooks::get();
    // Cleared first so that no slot keeps an earlier filling. Lines already recorded stay, and new
    // ones are added after them.
    hooks.clear();
    hooks.changeScene = [this](SceneType type) { record(formatName("hook changeScene %d", static_cast<int>(type))); };
    hooks.popScene = [this] { record("hook popScene"); };
    hooks.setVisibleShowHealth = [this](bool visible, float delay) {
        record("hook setVisibleShowHealth " + flag(visible) + " " + number(delay));
    };
    hooks.setVisibleIntroGame = [this](bool visible, bool keep) {
        record("hook setVisibleIntroGame " + flag(visible) + " " + flag(keep));
    };
    hooks.setVisiblePauseGame = [this](bool visible, bool keep) {
        record("hook setVisiblePauseGame " + flag(visible) + " " + flag(keep));
    };
    hooks.setVisibleResult = [this](bool visible, bool keep) {
        record("hook setVisibleResult " + flag(visible) + " " + flag(keep));
    };
    hooks.setVisibleBoosterItem = [this](bool visible, bool keep) {
        record("hook setVisibleBoosterItem " + flag(visible) + " " + flag(keep));
    };
    hooks.isResultBoxShown = [this] {
        record("hook isResultBoxShown");
        return resultBoxShown;
    };
    hooks.introSetMission = [this](const std::vector<StructMission>& missions) {
        record("hook introSetMission " + missionsText(missions));
        return makePieces(missions.size(), introPieces_);
    };
    hooks.setPauseCallbacks = [this](std::function<void()> onResume, std::function<void()> onQuit) {
        // Nothing runs here: the callbacks wait in public members until a caller fires them, and a
        // second hand-over replaces the first.
        record("hook setPauseCallbacks");
        pauseResume = std::move(onResume);
        pauseQuit = std::move(onQuit);
    };
    hooks.resultShowStar = [this](float delay, int stars, bool won) {
        record(formatName("hook resultShowStar %s %d %s", number(delay).c_str(), stars, flag(won).c_str()));
    };
    hooks.resultSetScore = [this](int score) { record(formatName("hook resultSetScore %d", score)); };
    hooks.resultSetReward = [this](int reward) { record(formatName("hook resultSetReward %d", reward)); };
    hooks.resultSetPercent = [this](int percent) { record(formatName("hook resultSetPercent %d", percent)); };
    hooks.resultSetMissionFailed = [this](const std::vector<StructMission>& missions) {
        record("hook resultSetMissionFailed " + missionsText(missions));
        return makePieces(missions.size(), resultPieces_);
    };
    hooks.resultSetCallbacks = [this](std::function<void()> onClose, std::function<void()> onNext,
                                      std::function<void()> onRetry) {
        record("hook resultSetCallbacks");
        resultClose = std::move(onClose);
        resultNext = std::move(onNext);
        resultRetry = std::move(onRetry);
    };
    hooks.boosterShopSetType = [this](ItemType type) {
        record(formatName("hook boosterShopSetType %d", static_cast<int>(type)));
    };
    hooks.boosterShopSetCallbacks = [this](std::function<void()> onAfterBuy, std::function<void()> onAfterClose) {
        record("hook boosterShopSetCallbacks");
        shopAfterBuy = std::move(onAfterBuy);
        shopAfterClose = std::move(onAfterClose);
    };
    hooks.processShowResult = [this](bool show, std::function<void()> onContinue, std::function<void()> onCancel,
                                     bool check) {
        record("hook processShowResult " + flag(show) + " " + flag(check));
        // A gate that is set decides alone. Both callbacks are moved into it, so the return keeps
        // the default below from using emptied functions.
        if (gate) {
            gate(show, std::move(onContinue), std::move(onCancel), check);
            return;
        }
        // Without a gate one callback at most runs, at once and inside the hook call: onContinue
        // for true, onCancel for false. An empty one is skipped, and `check` is recorded but has
        // no part in the choice.
        const std::function<void()> run = show ? onContinue : onCancel;
        if (run) run();
    };
    hooks.makeHelpRow = [this](const StructHelp* mission) {
        record(mission != nullptr ? formatName("hook makeHelpRow %d", mission->id) : std::string("hook makeHelpRow none"));
        // Only a plain pointer is kept, so the recorder does not keep the node alive for a later
        // helpRow() call.
        helpRow_ = engine::Node::create();
        return helpRow_;
    };

    host_ = host;
    if (host_ != nullptr) {
        for (const char* method : kHostMethods) {
            const std::string name = method;
            // `name` is captured by value, so each handler keeps its own method name. Arguments
            // are joined with single spaces, which means an argument that contains a space reads
            // like two.
            host_->on(name, [this, name](const std::vector<std::string>& args) {
                std::string line = "host " + name;
                for (const std::string& arg : args) line += " " + arg;
                record(line);
                return std::string();
            });
        }
    }
}

// Can be called again at any time, as host_ is null after the first call. The host must still
// exist here when one was given, since its handlers are taken off through the kept pointer.
void CallRecorder::uninstall() {
    GameSceneHooks::get().clear();
    if (host_ != nullptr) {
        for (const char* method : kHostMethods) host_->forget(method);
        host_ = nullptr;
    }
    // The callbacks came from the scene and must not be held past it. The gate is dropped as well,
    // so a caller that wants its own sets it again for the next run.
    pauseResume = nullptr;
    pauseQuit = nullptr;
    resultClose = nullptr;
    resultNext = nullptr;
    resultRetry = nullptr;
    shopAfterBuy = nullptr;
    shopAfterClose = nullptr;
    gate = nullptr;
    helpRow_ = nullptr;
    releasePieces();
}

std::vector<std::string> CallRecorder::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : calls_) {
        // An empty prefix matches every line, and a prefix longer than the line matches none.
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
}

// `into` gathers the pieces of all calls until releasePieces, while the returned list holds only
// those made by this call.
std::vector<FruitSprite*> CallRecorder::makePieces(size_t count, engine::RefVector<FruitSprite>& into) {
    std::vector<FruitSprite*> pieces;
    for (size_t i = 0; i < count; ++i) {
        FruitSprite* piece = FruitSprite::createFruitBody("fruit%d");
        // A piece that could not be made is left out, so the list can be shorter than `count` and
        // its later entries then no longer line up with the missions.
        if (piece == nullptr) continue;
        into.push_back(piece);
        pieces.push_back(piece);
    }
    return pieces;
}

void CallRecorder::releasePieces() {
    // The loops run over copies with the members already emptied, so a second call finds nothing
    // and gives no piece back twice.
    const engine::RefVector<FruitSprite> intro = introPieces_;
    const engine::RefVector<FruitSprite> result = resultPieces_;
    introPieces_.clear();
    resultPieces_.clear();
    for (FruitSprite* piece : intro) giveBackToPool(piece);
    for (FruitSprite* piece : result) giveBackToPool(piece);
}

}  // namespace leveldriver
