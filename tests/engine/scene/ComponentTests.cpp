/*
 * Pins down when component hooks run and what a scene does when its objects change in the middle
 * of a frame. Recorders write each hook to a shared log, and components with a callback change the
 * scene from inside Update; the tests then compare the log with the exact expected sequence.
 * Adding or enabling a component wakes it at once, while Start and Update wait for a scene update.
 * Further tests cover typed lookup through the hierarchy and the storage that components live in.
 */
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using Testing::HookLog;
using Testing::Recorder;

// Runs a callback from its Update.
class OnUpdate : public Component {
public:
    explicit OnUpdate(std::function<void(OnUpdate&)> action) : _action(std::move(action)) {}
    int updates = 0;

protected:
    void Update(float) override {
        // Counted before the callback runs, so the callback sees 1 during its first update.
        ++updates;
        _action(*this);
    }

private:
    std::function<void(OnUpdate&)> _action;
};

struct Marker : Component {
    int id = 0;
    explicit Marker(int id_) : id(id_) {}
};
// Derives from Marker so that lookups by the base type can be shown to find it too.
struct SpecialMarker : Marker {
    using Marker::Marker;
};

class SceneUpdateTest : public ::testing::Test {
protected:
    // Declared before the scene and therefore destroyed after it. Recorders are handed this
    // pointer when they are added.
    std::shared_ptr<HookLog> log = std::make_shared<HookLog>();
    Scene scene;
};

TEST_F(SceneUpdateTest, HooksRunInLifecycleOrder) {
    auto object = scene.CreateGameObject("object");
    auto recorder = object->AddComponent<Recorder>(log, "r");
    // Both hooks have run inside AddComponent, before any frame.
    EXPECT_THAT(*log, ElementsAre("r.Awake", "r.OnEnable"));
    scene.Update(0.016f);
    scene.Update(0.016f);
    recorder->SetEnabled(false);
    scene.Update(0.016f);  // disabled: no update
    recorder->SetEnabled(true);
    scene.Update(0.016f);
    object->SetActive(false);
    scene.Update(0.016f);  // inactive: no update
    // Activated and destroyed with no frame in between: this still gives a full OnEnable and
    // OnDisable pair before OnDestroy, but no Update.
    object->SetActive(true);
    object->Destroy();
    // Start appears once only, in the first frame; enabling or activating the component again does
    // not repeat it.
    EXPECT_THAT(*log, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update", "r.OnDisable",
                                  "r.OnEnable", "r.Update", "r.OnDisable", "r.OnEnable", "r.OnDisable",
                                  "r.OnDestroy"));
}

TEST_F(SceneUpdateTest, ComponentOfAnInactiveObjectWaitsForActivation) {
    auto parent = scene.CreateGameObject("parent");
    parent->SetActive(false);
    auto child = parent->CreateChild("child");
    auto disabled = child->AddComponent<Recorder>(log, "disabled");
    // Disabled while the parent is still inactive, so the flag is already set when the component
    // is finally woken.
    disabled->SetEnabled(false);
    child->AddComponent<Recorder>(log, "enabled");
    scene.Update(0.016f);
    EXPECT_TRUE(log->empty());

    parent->SetActive(true);
    // Awake runs for disabled components too; OnEnable and Start only for enabled ones.
    EXPECT_THAT(*log, ElementsAre("disabled.Awake", "enabled.Awake", "enabled.OnEnable"));
    log->clear();
    scene.Update(0.016f);
    EXPECT_THAT(*log, ElementsAre("enabled.Start", "enabled.Update"));
}

TEST_F(SceneUpdateTest, StartsPrecedeUpdatesAndLateAdditionsStartNextFrame) {
    auto first = scene.CreateGameObject("first");
    first->AddComponent<Recorder>(log, "a");
    auto second = scene.CreateGameObject("second");
    second->AddComponent<Recorder>(log, "b");
    auto adder = scene.CreateGameObject("adder");
    bool added = false;
    adder->AddComponent<OnUpdate>([&](OnUpdate& self) {
        // The additions must happen in the first frame alone, or the second frame's log would
        // contain new ones.
        if (added)
            return;
        added = true;
        self.Owner().AddComponent<Recorder>(log, "late");
        scene.CreateGameObject("fresh")->AddComponent<Recorder>(log, "fresh");
    });
    log->clear();

    scene.Update(0.016f);
    // The adder is the third object, so a and b have been updated by the time it acts. Its
    // additions are awake and enabled within the same frame but neither started nor updated.
    EXPECT_THAT(*log, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "late.Awake", "late.OnEnable",
                                  "fresh.Awake", "fresh.OnEnable"));
    log->clear();
    scene.Update(0.016f);
    // All pending starts come before the first update, even though the new components sit behind a
    // and b.
    EXPECT_THAT(*log, ElementsAre("late.Start", "fresh.Start", "a.Update", "b.Update", "late.Update",
                                  "fresh.Update"));
}

TEST_F(SceneUpdateTest, DestroyDuringUpdateIsSafe) {
    auto victim = scene.CreateGameObject("victim");
    auto killer = scene.CreateGameObject("killer");
    auto bystander = scene.CreateGameObject("bystander");
    victim->AddComponent<Recorder>(log, "victim");
    // Updated after the killer, so it must not be updated once destroyed.
    auto later = scene.CreateGameObject("later");
    // This component is added before the killer's, yet its turn comes later: updates follow the
    // order in which the objects were created, and this object is the last of the four.
    later->AddComponent<Recorder>(log, "later");
    // The callback captures weak pointers' variables rather than owning handles. An owning handle
    // to the killer, kept in its own component, would hold it alive for ever and the expiry checks
    // would fail.
    std::weak_ptr<GameObject> watchLater = later;
    std::weak_ptr<GameObject> watchKiller = killer;
    killer->AddComponent<OnUpdate>([&](OnUpdate& self) {
        // The first frame only gets everything started; the destruction happens in the second,
        // after the log has been cleared.
        if (self.updates < 2)
            return;
        watchLater.lock()->Destroy();
        self.Owner().Destroy();  // itself, from its own update
    });
    bystander->AddComponent<Recorder>(log, "bystander");
    // Gives up the test's own handles, leaving the scene as the owner, so that expiry shows when
    // the scene lets go.
    later.reset();
    killer.reset();
    scene.Update(0.016f);  // starts: victim, bystander, later
    log->clear();

    scene.Update(0.016f);
    // "later" was destroyed before its turn came.
    EXPECT_THAT(*log, ElementsAre("victim.Update", "later.OnDisable", "later.OnDestroy", "bystander.Update"));
    // Freed once the update is over, as nothing else holds them.
    EXPECT_TRUE(watchLater.expired());
    EXPECT_TRUE(watchKiller.expired());
    // The victim and the bystander remain.
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST_F(SceneUpdateTest, HookErrorEndsTheFrameAndTheNextFrameRuns) {
    auto object = scene.CreateGameObject("object");
    int calls = 0;
    object->AddComponent<OnUpdate>([&calls](OnUpdate&) {
        // The counter goes up before the throw, so the second call takes the normal path.
        if (++calls == 1)
            throw std::runtime_error("first frame fails");
    });
    EXPECT_THROW(scene.Update(0.016f), std::runtime_error);
    // The updating state must be cleared even when an exception leaves the frame, or the next
    // Update would be taken for a nested one and refused.
    EXPECT_FALSE(scene.IsUpdating());
    scene.Update(0.016f);
    EXPECT_EQ(calls, 2);

    // An update from within an update is refused with a logic_error, which then passes out through
    // the outer call.
    object->AddComponent<OnUpdate>([this](OnUpdate&) { scene.Update(0.016f); });
    EXPECT_THROW(scene.Update(0.016f), std::logic_error);
    EXPECT_FALSE(scene.IsUpdating());
}

TEST_F(SceneUpdateTest, TypedLookupOverChildren) {
    auto root = scene.CreateGameObject("root");
    auto a = root->CreateChild("a");
    auto a1 = a->CreateChild("a1");
    auto hidden = root->CreateChild("hidden");
    auto b = root->CreateChild("b");
    a1->AddComponent<Marker>(1);
    hidden->AddComponent<SpecialMarker>(2);
    b->AddComponent<Marker>(3);
    b->AddComponent<SpecialMarker>(4);
    hidden->SetActive(false);

    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    // The search goes depth first: a1, nested under a, is reached before b, which is a direct
    // child of the root.
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, 1);
    // The inactive object holding 2 is skipped, so 4 on b is the first match; passing true lets 2
    // win because hidden comes before b.
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>()->id, 4);
    EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true)->id, 2);
    EXPECT_EQ(b->GetComponent<SpecialMarker>()->id, 4);
    // The SpecialMarker counts as a Marker as well.
    EXPECT_EQ(b->GetComponents<Marker>().size(), 2u);
    // Starting the search at an inactive object does not exempt that object from the rule.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);

    auto ids = [](const std::vector<std::shared_ptr<Marker>>& found) {
        std::vector<int> out;
        for (const auto& marker : found)
            out.push_back(marker->id);
        return out;
    };
    EXPECT_THAT(ids(root->GetComponentsInChildren<Marker>()), ElementsAre(1, 3, 4));
    EXPECT_THAT(ids(root->GetComponentsInChildren<Marker>(true)), ElementsAre(1, 2, 3, 4));

    EXPECT_EQ(scene.Find("a1"), a1);
    EXPECT_EQ(scene.Find("hidden"), nullptr);
    EXPECT_EQ(scene.Find("hidden", true), hidden);
    EXPECT_EQ(scene.Find("nobody", true), nullptr);
}

// The alignment and the size are both well above what an ordinary small component needs, so
// storage that assumed a common alignment would fail the address check.
struct alignas(64) Wide : Component {
    std::array<char, 1000> bytes{};
};
struct Refusing : Component {
    Refusing() { throw std::runtime_error("refused"); }
};

TEST(ComponentStorageTest, LargeOverAlignedAndThrowingComponents) {
    Scene scene;
    auto object = scene.CreateGameObject("object");
    auto wide = object->AddComponent<Wide>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.get()) % 64, 0u);
    wide->bytes.fill(7);
    EXPECT_THROW(object->AddComponent<Refusing>(), std::runtime_error);
    // Only the Wide component is left: one whose constructor throws must not leave an entry
    // behind.
    EXPECT_EQ(object->ComponentCount(), 1u);
    EXPECT_EQ(object->GetComponent<Refusing>(), nullptr);
}

TEST(ComponentStorageTest, RecycledObjectsKeepTheirOwnState) {
    Scene scene;
    std::vector<std::shared_ptr<GameObject>> objects;
    // Name and marker id are made from the same number, which lets the final loop detect any
    // mix-up between objects.
    for (int i = 0; i < 300; ++i) {
        objects.push_back(scene.CreateGameObject(std::to_string(i)));
        objects.back()->AddComponent<Marker>(i);
    }
    // Free every other one and fill the gaps with new objects.
    for (int i = 0; i < 300; i += 2) {
        objects[static_cast<size_t>(i)]->Destroy();
        // The old handle is dropped by this assignment, after the new object exists, so a
        // replacement cannot take the place of the very object it replaces, only one freed in an
        // earlier round.
        objects[static_cast<size_t>(i)] = scene.CreateGameObject(std::to_string(1000 + i));
        objects[static_cast<size_t>(i)]->AddComponent<Marker>(1000 + i);
    }
    // Odd positions still hold their first number and even ones 1000 more, for example 1002 at
    // position 2.
    for (const auto& object : objects)
        EXPECT_EQ(std::to_string(object->GetComponent<Marker>()->id), object->Name());
    // 150 objects were destroyed and 150 created, so the count is back at 300 only if the
    // destroyed roots were removed.
    EXPECT_EQ(scene.RootCount(), 300u);
}

}  // namespace
}  // namespace Engine
