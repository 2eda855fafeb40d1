// Base of the game's application object: the one instance the host's lifecycle calls reach.
#pragma once

#include <string>
#include <vector>

#include "engine/director/Director.h"

namespace engine {

class Application {
public:
    // Registers this object as the instance (the last one constructed wins).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Handed to the director at launch, which gives them to every GL view it gets.
    virtual GLContextAttributes glContextAttributes() { return GLContextAttributes(); }
    virtual bool didFinishLaunching() { return true; }
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    // The system browser: false for an address that is not a plain http(s) page. This build
    // starts no browser; it records the addresses it was asked to open.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

namespace host {

// Called by the host on the GL thread between frames. launch() runs the entry hook if needed,
// gives the application's context attributes to the director, and returns didFinishLaunching();
// a second launch is refused (false).
bool launch();
bool hasLaunched();
void enterBackground();
void enterForeground();
// Stops the frame loop, every transfer (joining the network worker) and both audio back ends,
// and releases the running scene. The desktop host calls it before leaving main.
void shutdown();

}  // namespace host
}  // namespace engine
