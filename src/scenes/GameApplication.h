// The game's application object: the engine's four application hooks (context attributes,
// launch, background, foreground). The launch prepares the file layer and the view and runs
// the one engine scene that holds the root node.
#pragma once

#include "engine/app/Application.h"

class GameApplication : public engine::Application {
public:
    static constexpr float DESIGN_WIDTH = 1080.0f;
    static constexpr float REFRESH_DELAY = 10.0f;

    engine::GLContextAttributes glContextAttributes() override;
    bool didFinishLaunching() override;
    void didEnterBackground() override;
    void willEnterForeground() override;

    // Whether the application has gone to the background since it last came back.
    static bool wentToBackground();
};
