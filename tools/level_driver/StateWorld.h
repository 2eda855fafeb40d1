// A fresh game state in a scratch folder of its own: the file layer on a resource root with the
// launch's search path and the resource cipher, and a settings store in the scratch folder. The
// folder is made by begin() and removed by end() (or the destructor).
#pragma once

#include <string>

namespace leveldriver {

class StateWorld {
public:
    StateWorld() = default;
    ~StateWorld();
    StateWorld(const StateWorld&) = delete;
    StateWorld& operator=(const StateWorld&) = delete;

    // `resourceRoot` is the folder holding "Resources_encrytion/"; empty makes one inside the
    // scratch folder. False when no scratch folder could be made.
    bool begin(const std::string& resourceRoot = std::string());
    // Resets the store and the file layer and removes the scratch folder.
    void end();

    const std::string& folder() const { return folder_; }
    const std::string& resourceRoot() const { return resourceRoot_; }
    // The folder the file layer searches ("<root>/Resources_encrytion/").
    std::string resourceFolder() const { return resourceRoot_ + "/Resources_encrytion/"; }

    // The demo data set written by the build (GAME_TEST_DATA when set).
    static std::string demoDataRoot();

private:
    std::string folder_;
    std::string resourceRoot_;
    bool active_ = false;
};

}  // namespace leveldriver
