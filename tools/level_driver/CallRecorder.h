// One ordered record of everything the level scene asks of the screens above it (the hook
// table) and of the host (the host methods it calls), filled in by recording stand-ins.
// The intro and result boxes hand back one fruit body per mission, so the scene's dressing of
// the pieces can be looked at; the result gate lets every result through unless told otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefVector.h"
#include "gameplay/FruitSprite.h"

namespace engine {
class Node;
namespace host {
class InProcessHost;
}
}  // namespace engine

namespace leveldriver {

class CallRecorder {
public:
    CallRecorder() = default;
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    // Fills every slot of the level's hook table, and answers the host methods the level
    // calls on `host` (when given) by recording them.
    void install(engine::host::InProcessHost* host);
    // Empties the hook table and gives the pieces back.
    void uninstall();

    // "hook <name> <args>" and "host <method> <args>" lines, in call order.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    // Lines starting with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    // What isResultBoxShown answers.
    bool resultBoxShown = false;
    // The result gate: runs (continue when `show`, else cancel) unless a test sets its own.
    std::function<void(bool show, std::function<void()> onContinue, std::function<void()> onCancel, bool check)>
        gate;

    // The callbacks the scene handed over last.
    std::function<void()> pauseResume;
    std::function<void()> pauseQuit;
    std::function<void()> resultClose;
    std::function<void()> resultNext;
    std::function<void()> resultRetry;
    std::function<void()> shopAfterBuy;
    std::function<void()> shopAfterClose;

    // Fruit bodies handed out by the intro and the result box, in mission order.
    const engine::RefVector<FruitSprite>& introPieces() const { return introPieces_; }
    const engine::RefVector<FruitSprite>& resultPieces() const { return resultPieces_; }
    // The help row handed out last (null when none).
    engine::Node* helpRow() const { return helpRow_; }
    // Gives every piece back to its pool.
    void releasePieces();

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }
    std::vector<FruitSprite*> makePieces(size_t count, engine::RefVector<FruitSprite>& into);

    std::vector<std::string> calls_;
    engine::RefVector<FruitSprite> introPieces_;
    engine::RefVector<FruitSprite> resultPieces_;
    engine::Node* helpRow_ = nullptr;
    engine::host::InProcessHost* host_ = nullptr;
};

}  // namespace leveldriver
