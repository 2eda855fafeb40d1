// A shader program's sources and its named uniform values. Nothing is compiled headless: the
// state records what a draw would bind, which is what tests read. A node that draws with its own
// program holds one of these itself.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/base/RefCounted.h"
#include "engine/math/Vec2.h"

namespace engine {

class GLProgramState : public RefCounted {
public:
    using Uniform = std::variant<int, float, Vec2>;

    static GLProgramState* create(const std::string& vertexSource, const std::string& fragmentSource);

    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }

    void setUniformInt(const std::string& name, int value) { uniforms_[name] = value; }
    void setUniformFloat(const std::string& name, float value) { uniforms_[name] = value; }
    void setUniformVec2(const std::string& name, const Vec2& value) { uniforms_[name] = value; }
    bool hasUniform(const std::string& name) const { return uniforms_.count(name) != 0; }
    // Null when not set or of another type.
    const int* getUniformInt(const std::string& name) const;
    const float* getUniformFloat(const std::string& name) const;
    const Vec2* getUniformVec2(const std::string& name) const;
    const std::map<std::string, Uniform>& uniforms() const { return uniforms_; }

private:
    GLProgramState() = default;
    std::string vertex_;
    std::string fragment_;
    std::map<std::string, Uniform> uniforms_;
};

}  // namespace engine
