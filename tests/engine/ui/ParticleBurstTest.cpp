/*
 * Runs particle bursts and checks how long they live, how they move and how their start directions
 * spread. The first test lets the harness advance whole frames until the burst has removed itself
 * from its parent; the second calls update directly, so that one step of known length can be
 * compared with a calculation.
 */
#include "engine/ui/ParticleBurst.h"

#include "engine/base/Random.h"
#include "engine/fixtures/ResourceFolderFixture.h"
#include "support/engine/RenderHarness.h"

#include <gtest/gtest.h>

namespace {

using engine::ParticleBurst;

class ParticleBurstTest : public testsupport::ResourceFolderFixture {};

TEST_F(ParticleBurstTest, AutoRemoveLeavesTheParentInTheFrameTheLastParticleDies) {
    writePicture("img_star1.png", 16, 16);
    engine::Node* parent = engine::Node::create();
    scene()->addChild(parent);
    ParticleBurst* burst = ParticleBurst::create("img_star1.png", 40);
    ASSERT_NE(burst, nullptr);
    burst->setName("stars");
    burst->setAutoRemoveOnFinish(true);
    burst->setGravity(engine::Vec2(0, -500));
    parent->addChild(burst);
    // Leaving the parent drops the parent's reference; this one keeps the burst valid for the
    // checks after the loop and is given back by the release at the end.
    burst->retain();  // to look at it after it left

    float longest = 0;
    for (const ParticleBurst::Particle& p : burst->getParticles()) {
        EXPECT_GE(p.life, 0.5f);
        EXPECT_LE(p.life, 1.5f);
        EXPECT_NEAR(p.velocity.length(), 100.f, 1e-3);  // speed 100, no variance
        longest = std::max(longest, p.life);
    }
    EXPECT_EQ(burst->liveCount(), 40);

    testsupport::runFrames(1);
    const engine::DrawRecord* record = testsupport::findRecord("stars");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->particleCount, 40);

    // One frame has already run, so the time and the frame count both start at one.
    double time = 1.f / 60;
    int frames = 1;
    // The longest life allowed is 1.5 s, or 90 frames; the limit of 200 only ends the loop if the
    // burst never leaves.
    while (burst->getParent() != nullptr && frames < 200) {
        const int aliveBefore = burst->liveCount();
        testsupport::runFrames(1);
        time += 1.f / 60;
        ++frames;
        if (burst->getParent() == nullptr) {
            EXPECT_GT(aliveBefore, 0);  // removed in the very update its last particle died
            EXPECT_EQ(burst->liveCount(), 0);
        }
    }
    EXPECT_EQ(burst->getParent(), nullptr);
    // Removal can happen only on a frame boundary, so it may come up to one frame after the
    // longest life has run out.
    EXPECT_NEAR(time, longest, 1.f / 60 + 1e-4);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    burst->release();
}

TEST_F(ParticleBurstTest, MotionFollowsGravityAndTheSharedRandomSequenceIsUntouched) {
    engine::Random::shared().seed(77);
    // Takes the first number for this seed and then seeds again. Had the burst drawn from the
    // shared generator, the draw after it would no longer give this number.
    const std::uint32_t first = engine::Random::shared().nextRaw();
    engine::Random::shared().seed(77);

    ParticleBurst* burst = ParticleBurst::create("", 10);
    burst->setGravity(engine::Vec2(0, -100));
    scene()->addChild(burst);
    // A copy, because the update changes the burst's own particles and the starting velocities are
    // needed afterwards.
    std::vector<ParticleBurst::Particle> start = burst->getParticles();
    burst->update(0.5f);
    for (size_t i = 0; i < start.size(); ++i) {
        const ParticleBurst::Particle& p = burst->getParticles()[i];
        if (!p.alive()) continue;
        // Gravity of -100 over 0.5 s takes 50 from the vertical speed. The position then uses the
        // new speed: a start of 80 becomes 30, and the particle rises 15, not 40.
        EXPECT_NEAR(p.velocity.y, start[i].velocity.y - 50, 1e-3);
        EXPECT_NEAR(p.position.x, start[i].velocity.x * 0.5f, 1e-3);
        EXPECT_NEAR(p.position.y, (start[i].velocity.y - 50) * 0.5f, 1e-3);
    }
    EXPECT_EQ(engine::Random::shared().nextRaw(), first);

    // Directions cover the circle.
    ParticleBurst* many = ParticleBurst::create("", 400);
    int quadrants[4] = {0, 0, 0, 0};
    for (const ParticleBurst::Particle& p : many->getParticles()) {
        // The signs of x and y choose one of four counters. An even spread puts about 100 of the
        // 400 in each, so more than 60 allows for chance.
        quadrants[(p.velocity.x >= 0 ? 0 : 1) + (p.velocity.y >= 0 ? 0 : 2)]++;
    }
    for (int q : quadrants) EXPECT_GT(q, 60);
}

}  // namespace
