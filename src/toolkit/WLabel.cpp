/*
 * Gives out text labels from the shared object pool: createWithTTF takes an object, sets its text,
 * font and layout, and returns it autoreleased.
 */
#include "toolkit/WLabel.h"

#include "engine/base/Log.h"
#include "toolkit/WPoolManager.h"

WLabel* WLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const engine::Size& dimensions, engine::TextHAlignment hAlignment,
                              engine::TextVAlignment vAlignment) {
    // The cast turns both a null from the pool and an object of another type into null, which the
    // caller gets back.
    auto* label = dynamic_cast<WLabel*>(WPoolManager::getInstance()->getObject(WPoolManager::LABEL));
    if (label == nullptr) {
        return nullptr;
    }
    label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

WLabel::WLabel() {
    setHorizontalAlignment(engine::TextHAlignment::LEFT);
    setVerticalAlignment(engine::TextVAlignment::TOP);
}

WLabel::~WLabel() {
    engine::log("label delete");
}

void WLabel::onEnter() {
    WPoolObject::onEnter();
}

void WLabel::onExit() {
    WPoolObject::onExit();
}
