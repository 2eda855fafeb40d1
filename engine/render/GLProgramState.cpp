/*
 * Builds the record of shader sources and looks up uniforms by name and exact type.
 */
#include "engine/render/GLProgramState.h"
#include "engine/base/Creation.h"

namespace engine {

GLProgramState* GLProgramState::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* state = new (std::nothrow) GLProgramState();
    if (state) {
        state->vertex_ = vertexSource;
        state->fragment_ = fragmentSource;
    }
    return autoreleasedOrNull(state, state != nullptr);
}

namespace {
template <typename T>
const T* find(const std::map<std::string, GLProgramState::Uniform>& uniforms, const std::string& name) {
    auto it = uniforms.find(name);
    // No conversion takes place: a value set as int reads as null through the float getter. The
    // pointer leads into the map's own storage, so it must not be used after the uniform is set to
    // another type or the state is destroyed.
    return it == uniforms.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

const int* GLProgramState::getUniformInt(const std::string& name) const { return find<int>(uniforms_, name); }
const float* GLProgramState::getUniformFloat(const std::string& name) const { return find<float>(uniforms_, name); }
const Vec2* GLProgramState::getUniformVec2(const std::string& name) const { return find<Vec2>(uniforms_, name); }

}  // namespace engine
