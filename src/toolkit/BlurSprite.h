// A sprite drawn with a blur fragment shader of its own. The program state belongs to this
// sprite (not to the base node), with the uniforms "resolution" (the content size), "blurRadius"
// and "sampleNum"; headless nothing is drawn and the uniforms are what a draw would bind.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgramState.h"
#include "engine/sprite/Sprite.h"

class BlurSprite : public engine::Sprite {
public:
    static constexpr float DEFAULT_RADIUS = 10.0f;
    static constexpr float DEFAULT_SAMPLES = 5.0f;

    // Null when the picture cannot be loaded.
    static BlurSprite* create(const std::string& file);

    void setBlurRadius(float radius);
    void setBlurSampleNum(float samples);
    engine::GLProgramState* getBlurProgramState() const { return programState_.get(); }

    static const char* fragmentSource();

protected:
    BlurSprite() = default;
    bool initBlur(const std::string& file);

private:
    engine::RefPtr<engine::GLProgramState> programState_;
};
