/*
 * Registers factories under names and checks what instantiating them does to a live scene. A
 * factory fills in an object by adding components and children; hooks are held back until it
 * returns, so Awake can rely on the whole template being there. The fixture's shared log shows
 * when hooks run, and the scene's root count shows whether an object was left behind.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/scene/TemplateRegistry.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::HookLog;
using Testing::Recorder;

struct Label : Component {
    std::string text;
};

// Looks up a part of its template in Awake, as board pieces do with their model and label.
struct Piece : Component {
    // Null until Awake has run, and still null afterwards if no Label was found.
    std::shared_ptr<Label> label;
    void Awake() override { label = Owner().GetComponentInChildren<Label>(true); }
};

class TemplateRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Piece is added before the child carrying the Label exists. If Awake ran as soon as the
        // component was added, its search would find nothing, so this order is what puts the delay
        // to the test.
        registry.Register("Piece", [this](GameObject& object) {
            object.AddComponent<Recorder>(log, "piece");
            object.AddComponent<Piece>();
            auto model = object.CreateChild("Model");
            model->AddComponent<Recorder>(log, "model");
            model->AddComponent<Label>()->text = "+3";
            object.Transform().SetLocalScale({0, 0, 0});
        });
        registry.Register("Pooled", [this](GameObject& object) {
            object.AddComponent<Recorder>(log, "pooled");
            // Switched off after the Recorder is added, yet no hook may run, because the object is
            // already inactive when the factory returns.
            object.SetActive(false);
        });
    }

    std::shared_ptr<HookLog> log = std::make_shared<HookLog>();
    Scene scene;
    // Must stay below the scene: members are built in declaration order and destroyed in reverse,
    // so the scene exists before the registry and outlasts it.
    TemplateRegistry registry{scene};
};

TEST_F(TemplateRegistryTest, InstantiateBuildsTheWholeTemplateBeforeAnyHook) {
    auto board = scene.CreateGameObject("Board");
    auto piece = registry.Instantiate("Piece", &board->Transform());
    EXPECT_EQ(piece->Name(), "Piece");
    EXPECT_EQ(piece->Parent(), board.get());
    EXPECT_TRUE(piece->ActiveInHierarchy());
    EXPECT_EQ(piece->Transform().LocalScale(), Vector3(0, 0, 0));
    // Objects wake from parent to child, and each gets both Awake and OnEnable before the next one
    // starts.
    EXPECT_THAT(*log, ElementsAre("piece.Awake", "piece.OnEnable", "model.Awake", "model.OnEnable"));
    ASSERT_NE(piece->GetComponent<Piece>()->label, nullptr);
    EXPECT_EQ(piece->GetComponent<Piece>()->label->text, "+3");

    // Every instance is a fresh object.
    auto another = registry.Instantiate("Piece");
    EXPECT_NE(another, piece);
    EXPECT_EQ(another->Parent(), nullptr);
    // The two roots are the board and the second instance; the first instance hangs under the
    // board.
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST_F(TemplateRegistryTest, FactoryCanLeaveTheInstanceInactive) {
    auto pooled = registry.Instantiate("Pooled");
    EXPECT_FALSE(pooled->ActiveSelf());
    EXPECT_TRUE(log->empty());
    // The first activation delivers the postponed Awake along with OnEnable.
    pooled->SetActive(true);
    EXPECT_THAT(*log, ElementsAre("pooled.Awake", "pooled.OnEnable"));
}

TEST_F(TemplateRegistryTest, UnknownNamesAndBadRegistrations) {
    // A plain try block, since the error's name and message are checked as well as its type. FAIL
    // covers the case where nothing is thrown.
    try {
        registry.Instantiate("Prefabs/Effects/Confetti");
        FAIL() << "expected TemplateNotFoundError";
    } catch (const TemplateNotFoundError& error) {
        EXPECT_EQ(error.Name(), "Prefabs/Effects/Confetti");
        EXPECT_THAT(error.what(), HasSubstr("\"Prefabs/Effects/Confetti\""));
    }
    // The Try variant reports an unknown name as null instead of throwing.
    EXPECT_EQ(registry.TryInstantiate("Prefabs/Effects/Confetti"), nullptr);
    EXPECT_NE(registry.TryInstantiate("Pooled"), nullptr);
    EXPECT_TRUE(registry.Contains("Piece"));
    EXPECT_FALSE(registry.Contains("piece"));

    // A name can be registered once; a repeat is refused rather than replacing the factory. An
    // empty name or an empty factory is refused at registration, before anything tries to
    // instantiate it.
    EXPECT_THROW(registry.Register("Piece", [](GameObject&) {}), std::invalid_argument);
    EXPECT_THROW(registry.Register("", [](GameObject&) {}), std::invalid_argument);
    EXPECT_THROW(registry.Register("Empty", nullptr), std::invalid_argument);
}

TEST_F(TemplateRegistryTest, FailingFactoryLeavesNothingBehind) {
    registry.Register("Broken", [this](GameObject& object) {
        object.AddComponent<Recorder>(log, "broken");
        object.CreateChild("part");
        throw std::runtime_error("missing mesh");
    });
    // The factory's own exception passes through to the caller, and the half-built object and its
    // child are taken out of the scene again.
    EXPECT_THROW(registry.Instantiate("Broken"), std::runtime_error);
    EXPECT_EQ(scene.RootCount(), 0u);
    EXPECT_TRUE(log->empty());  // never woke, so no destroy hooks either
}

}  // namespace
}  // namespace Engine
