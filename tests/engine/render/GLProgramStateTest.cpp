// Shader program state keeps each uniform with its type.
#include <gtest/gtest.h>

#include "engine/render/GLProgramState.h"
#include "support/engine/EngineFixture.h"

namespace engine {
namespace {

class GLProgramStateTest : public testsupport::EngineFixture {};

TEST_F(GLProgramStateTest, ProgramStateKeepsTypedUniforms) {
    GLProgramState* state = GLProgramState::create("v", "f");
    state->setUniformFloat("radius", 2.5f);
    state->setUniformVec2("size", Vec2(3, 4));
    state->setUniformInt("count", 7);
    // The check is fatal because the next line dereferences the pointer.
    ASSERT_NE(state->getUniformFloat("radius"), nullptr);
    EXPECT_FLOAT_EQ(*state->getUniformFloat("radius"), 2.5f);
    EXPECT_EQ(*state->getUniformVec2("size"), Vec2(3, 4));
    EXPECT_EQ(*state->getUniformInt("count"), 7);
    // Asking for a uniform under another type gives null, just as an unknown name does, so a
    // caller must test the pointer before reading through it.
    EXPECT_EQ(state->getUniformInt("radius"), nullptr) << "wrong type";
    EXPECT_EQ(state->getUniformFloat("none"), nullptr);
    // A name may be set again with a different type; the int lookup that gave null above now finds
    // 1.
    state->setUniformInt("radius", 1);
    EXPECT_EQ(*state->getUniformInt("radius"), 1);
    EXPECT_EQ(state->getFragmentSource(), "f");
}

}  // namespace
}  // namespace engine
