/*
 * Builds a sprite whose blur is driven by three uniforms in one program state. Creation loads the
 * picture, pairs the two shaders and sets the texture size and the default blur. The setters later
 * overwrite single uniforms in that same state, so it must exist first; `create` sees to this by
 * handing out a sprite only after initBlur has succeeded.
 */
#include "toolkit/BlurSprite.h"

#include <new>

namespace {

const char* kVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform mat4 u_MVPMatrix;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Averages a square of sampleNum x sampleNum taps spread over blurRadius pixels, weighted towards
// the centre.
const char* kFragment = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 resolution;
uniform float blurRadius;
uniform float sampleNum;
vec4 blur(vec2 p) {
    if (blurRadius <= 0.0 || sampleNum <= 1.0) return texture2D(u_texture, p);
    vec4 sum = vec4(0.0);
    float count = 0.0;
    vec2 unit = vec2(1.0) / resolution;
    float r = blurRadius;
    float step = r / sampleNum;
    for (float x = -r; x < r; x += step) {
        for (float y = -r; y < r; y += step) {
            float weight = (r - abs(x)) * (r - abs(y));
            sum += texture2D(u_texture, p + vec2(x, y) * unit) * weight;
            count += weight;
        }
    }
    return sum / count;
}
void main() {
    gl_FragColor = blur(v_texCoord) * v_fragmentColor;
}
)";

}  // namespace

const char* BlurSprite::fragmentSource() {
    return kFragment;
}

BlurSprite* BlurSprite::create(const std::string& file) {
    auto* sprite = new (std::nothrow) BlurSprite();
    if (!sprite) return nullptr;
    if (!sprite->initBlur(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool BlurSprite::initBlur(const std::string& file) {
    if (!initWithFile(file)) return false;
    programState_ = engine::GLProgramState::create(kVertex, kFragment);
    // The shader divides pixel offsets by this size, so it has to be the size the texture
    // coordinates span: in a texture 200 wide, 10 pixels become 0.05.
    const engine::Size size = getTexture() ? getTexture()->getContentSize() : getContentSize();
    programState_->setUniformVec2("resolution", engine::Vec2(size.width, size.height));
    programState_->setUniformFloat("blurRadius", DEFAULT_RADIUS);
    programState_->setUniformFloat("sampleNum", DEFAULT_SAMPLES);
    return true;
}

void BlurSprite::setBlurRadius(float radius) {
    programState_->setUniformFloat("blurRadius", radius);
}

// The shader steps by radius / samples from -radius up to +radius, so the cost grows with the
// square: radius 10 with 5 samples steps by 2 and makes 10 x 10 = 100 reads a pixel, 10 samples
// make 400. At 1 or less the texel is read once, unblurred.
void BlurSprite::setBlurSampleNum(float samples) {
    programState_->setUniformFloat("sampleNum", samples);
}
