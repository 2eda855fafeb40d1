// The pooled progress timer (pool "wprogresstimer") over a pooled WSprite.
#pragma once

#include <string>

#include "engine/ui/ProgressTimer.h"

class WSprite;

class WProgressTimer : public engine::ProgressTimer {
public:
    // A timer from the pool over `sprite`; the placeholder it held goes back to the pool.
    static WProgressTimer* create(WSprite* sprite);
    static WProgressTimer* create(const std::string& name);

    WProgressTimer();
};
