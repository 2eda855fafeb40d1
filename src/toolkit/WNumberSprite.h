// An integer shown with one sprite per digit. The pictures follow a pattern with one "%d"
// ("num_%d.png"); the digit frames 0 to 9 are taken through WSupport::checkTextureCache,
// stopping at the first missing one, and a digit without a frame is left out of the number.
// Digits sit side by side, centred on the node; the content size is the sum of their widths by
// the tallest height. Negative numbers show their digits only.
#pragma once

#include <string>

#include "engine/base/RefVector.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

class WNumberSprite : public engine::Node {
public:
    static WNumberSprite* create(const std::string& pattern, int number = 0);

    void setNumber(int number);
    int getNumber() const { return number_; }
    // How many digit frames were found (0 to 10).
    int getFrameCount() const { return static_cast<int>(frames_.size()); }
    // Tints every digit, now and after later numbers.
    void setColor(const engine::Color3B& color) override;
    const engine::RefVector<engine::Sprite>& getDigits() const { return digits_; }

protected:
    WNumberSprite() = default;
    bool initWithPattern(const std::string& pattern);

private:
    engine::RefVector<engine::SpriteFrame> frames_;
    engine::RefVector<engine::Sprite> digits_;
    int number_ = 0;
};
