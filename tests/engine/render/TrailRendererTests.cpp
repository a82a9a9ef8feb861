/*
 * Drives a trail by hand through a small fixture that moves an object and then simulates its
 * trail, without running scene frames. The tests follow the recorded points from creation through
 * ageing to expiry, and check how emission, activation and age affect what is left to draw.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using Engine::TrailRenderer;

namespace {

// The members are built in the order they are declared, and each initializer uses the one before
// it, so that order must stay.
struct Mover {
    Engine::Scene scene;
    std::shared_ptr<Engine::GameObject> object = scene.CreateGameObject("Block");
    std::shared_ptr<TrailRenderer> trail = object->AddComponent<TrailRenderer>();

    Mover() {
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.1f);
        trail->SetWidth(0.4f, 0.0f);
        trail->SetColors(Engine::ColorGradient::Between({1, 1, 1, 1}, {1, 1, 1, 0}));
    }
    // The position is set first because Simulate samples where the object stands at that moment.
    void MoveTo(float x, float dt) {
        object->Transform().SetPosition({x, 0, 0});
        trail->Simulate(dt);
    }
};

}  // namespace

TEST(TrailRenderer, RecordsPositionsAsTheObjectMovesAndDropsThemWhenTheyExpire) {
    Mover mover;
    mover.MoveTo(0, 0.1f);
    mover.MoveTo(0.05f, 0.1f);  // closer than the minimum distance: no new point
    mover.MoveTo(0.2f, 0.1f);
    mover.MoveTo(0.4f, 0.1f);
    // Points were recorded at x = 0, 0.2 and 0.4. The first has aged through three later steps of
    // 0.1, hence 0.3.
    ASSERT_EQ(mover.trail->Points().size(), 3u);
    EXPECT_FLOAT_EQ(mover.trail->Points().front().position.x, 0.0f);
    EXPECT_NEAR(mover.trail->Points().front().age, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(mover.trail->Points().back().position.x, 0.4f);

    // Standing still, the oldest points expire one by one; once all have, the trail starts again
    // from where the object stands.
    mover.MoveTo(0.4f, 0.25f);
    // The ages 0.3, 0.1 and 0 grow by 0.25 to 0.55, 0.35 and 0.25; only the first exceeds the
    // lifetime of 0.5.
    EXPECT_EQ(mover.trail->Points().size(), 2u);
    mover.MoveTo(0.4f, 0.5f);
    ASSERT_EQ(mover.trail->Points().size(), 1u);
    EXPECT_FLOAT_EQ(mover.trail->Points().front().age, 0.0f);
    EXPECT_FLOAT_EQ(mover.trail->Points().front().position.x, 0.4f);
}

TEST(TrailRenderer, StopsRecordingWhenNotEmittingAndStartsAfreshWhenReEnabled) {
    Mover mover;
    mover.MoveTo(0, 0.1f);
    mover.trail->SetEmitting(false);
    mover.MoveTo(1, 0.1f);
    mover.MoveTo(2, 0.1f);
    // The remaining point is 0.3 old by now, so it has not expired yet; moving adds none while
    // emission is off.
    EXPECT_EQ(mover.trail->Points().size(), 1u);
    mover.trail->SetEmitting(true);
    mover.MoveTo(3, 0.1f);
    EXPECT_EQ(mover.trail->Points().size(), 2u);

    mover.object->SetActive(false);
    mover.object->SetActive(true);
    EXPECT_TRUE(mover.trail->Points().empty()) << "a reused object must not streak from its old place";
}

TEST(TrailRenderer, WidthAndColourFadeWithAge) {
    Mover mover;
    EXPECT_FLOAT_EQ(mover.trail->WidthAt(0), 0.4f);
    // Half of the 0.5 lifetime has passed, so the width is halfway from 0.4 to 0. Likewise an age
    // of 0.125 is a quarter of it and leaves an alpha of 0.75.
    EXPECT_FLOAT_EQ(mover.trail->WidthAt(0.25f), 0.2f);
    EXPECT_FLOAT_EQ(mover.trail->WidthAt(2.0f), 0.0f) << "past its time it stays at the end width";
    EXPECT_FLOAT_EQ(mover.trail->ColorAt(0.125f).a, 0.75f);
    // Age is read as a share of the lifetime, which a lifetime of zero cannot give.
    EXPECT_THROW(mover.trail->SetTime(0), std::invalid_argument);
}
