// The pooled TrueType label (pool "wlabel"). Its letter children are never pooled.
#pragma once

#include <string>

#include "engine/label/Label.h"
#include "toolkit/WPoolObject.h"

class WLabel : public engine::Label, public WPoolObject {
public:
    // Draws on the pool's LABEL objects, so it returns null when the pool yields no WLabel. The
    // result is autoreleased: add it to a parent or retain it to keep it.
    static WLabel* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                 const engine::Size& dimensions = engine::Size::ZERO,
                                 engine::TextHAlignment hAlignment = engine::TextHAlignment::LEFT,
                                 engine::TextVAlignment vAlignment = engine::TextVAlignment::TOP);

    WLabel();
    ~WLabel() override;

    void onEnter() override;
    void onExit() override;
};
