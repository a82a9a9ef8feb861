/*
 * Drives real scene objects through activation, reparenting and destruction, and checks which
 * lifecycle hooks fire and in what order. Recorder components write their hooks into one shared
 * log; where setup would add entries of its own, the log is cleared before the step under test.
 * OnHook components run a callback inside a hook, so a test can start another Destroy, or throw,
 * in the middle of a teardown. Handles kept by the tests let them question objects after the scene
 * has let go of them.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneTestSupport.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using Testing::HookLog;
using Testing::Recorder;

// Runs a callback from one of its hooks.
class OnHook : public Component {
public:
    enum class Hook { OnDisable, OnDestroy };
    // The component owns the callback, so whatever the callback captures, such as a handle to
    // another object, lives at least as long as the component does.
    OnHook(Hook hook, std::function<void(GameObject&)> action) : _hook(hook), _action(std::move(action)) {}

protected:
    void OnDisable() override {
        if (_hook == Hook::OnDisable)
            _action(Owner());
    }
    void OnDestroy() override {
        if (_hook == Hook::OnDestroy)
            _action(Owner());
    }

private:
    Hook _hook;
    std::function<void(GameObject&)> _action;
};

TEST(GameObjectTest, ActiveInHierarchyNeedsEveryAncestorActive) {
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto middle = root->CreateChild("middle");
    auto leaf = middle->CreateChild("leaf");
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    // Switching off the middle object leaves the root as it was. The leaf keeps its own flag, so
    // ActiveSelf stays true while ActiveInHierarchy turns false.
    middle->SetActive(false);
    EXPECT_TRUE(root->ActiveInHierarchy());
    EXPECT_FALSE(middle->ActiveSelf());
    EXPECT_FALSE(middle->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    // A child created below an inactive ancestor is inactive in the hierarchy from the start.
    EXPECT_FALSE(leaf->CreateChild("late")->ActiveInHierarchy());

    // The root goes off before the middle comes back on, so the chain reads off, on, on. The
    // leaf's direct parent is on by its own flag, yet the leaf stays inactive, because one
    // inactive ancestor at any height is enough.
    root->SetActive(false);
    middle->SetActive(true);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(middle->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveInHierarchy());
}

TEST(GameObjectTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    Scene scene;
    auto log = std::make_shared<HookLog>();
    auto shelf = scene.CreateGameObject("shelf");
    shelf->SetActive(false);
    auto item = scene.CreateGameObject("item");
    item->AddComponent<Recorder>(log, "item");
    // Drops the hooks fired while the component was added, so the list checked below holds just
    // what the two moves cause.
    log->clear();

    item->Transform().SetParent(&shelf->Transform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    item->Transform().SetParent(nullptr);
    EXPECT_TRUE(item->ActiveInHierarchy());
    // One hook per move, and no second Awake: coming back into an active hierarchy enables a
    // component again but does not wake it again.
    EXPECT_THAT(*log, ElementsAre("item.OnDisable", "item.OnEnable"));
}

TEST(GameObjectTest, DestroyIsChildrenFirstAndFiresEachToken) {
    auto log = std::make_shared<HookLog>();
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto a = root->CreateChild("a");
    auto a1 = a->CreateChild("a1");
    auto b = root->CreateChild("b");
    std::vector<CancellationRegistration> registrations;
    for (const auto& object : {root, a, a1, b}) {
        object->AddComponent<Recorder>(log, object->Name());
        // The callback holds the log and a copy of the name, so it needs nothing from the object
        // being destroyed. The registrations stay in the vector and so are still held when Destroy
        // runs.
        registrations.push_back(object->DestroyToken().Register(
            [log, name = object->Name()] { log->push_back(name + ".token"); }));
    }
    log->clear();
    // Taken before the destroy, to show that a token already handed out sees the cancellation.
    const CancellationToken rootToken = root->DestroyToken();

    root->Destroy();
    // The order is depth first with siblings in creation order: a1, a, b, root. Within one object
    // the token fires after OnDestroy, so token callbacks run when the object's own hooks are
    // done.
    EXPECT_THAT(*log, ElementsAre("a1.OnDisable", "a1.OnDestroy", "a1.token", "a.OnDisable", "a.OnDestroy",
                                  "a.token", "b.OnDisable", "b.OnDestroy", "b.token", "root.OnDisable",
                                  "root.OnDestroy", "root.token"));
    EXPECT_TRUE(rootToken.IsCancellationRequested());
    // The local handles keep all four objects readable here. Each has been cut off from its
    // parent, its children and its scene, so none can lead back into the live tree.
    for (const auto& object : {root, a, a1, b}) {
        EXPECT_TRUE(object->IsDestroyed()) << object->Name();
        EXPECT_FALSE(object->ActiveInHierarchy());
        EXPECT_EQ(object->Parent(), nullptr);
        EXPECT_EQ(object->Scene(), nullptr);
        EXPECT_EQ(object->ChildCount(), 0u);
    }
    EXPECT_EQ(scene.RootCount(), 0u);
    EXPECT_EQ(scene.Find("a1", true), nullptr);

    // A second destroy does nothing; a token asked for afterwards is already cancelled.
    log->clear();
    root->Destroy();
    a1->Destroy();
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(a1->DestroyToken().IsCancellationRequested());
}

TEST(GameObjectTest, DestroyedObjectStaysAnswerableUntilTheLastHandleGoes) {
    Scene scene;
    auto log = std::make_shared<HookLog>();
    auto object = scene.CreateGameObject("block");
    object->Transform().SetLocalScale({0, 0, 0});
    std::shared_ptr<Recorder> component = object->AddComponent<Recorder>(log, "block");
    // A weak pointer reports when the object is freed without keeping it alive itself.
    std::weak_ptr<GameObject> watch = object;

    object->Destroy();
    // With the scene and this handle both out of the picture, the component handle is the last
    // owner.
    object.reset();
    // The component handle keeps its object readable.
    ASSERT_FALSE(watch.expired());
    EXPECT_TRUE(component->Owner().IsDestroyed());
    EXPECT_EQ(component->Owner().Name(), "block");
    EXPECT_FALSE(component->IsActiveAndEnabled());
    component->Owner().Transform().SetLocalScale({1, 1, 1});  // a late tween step is harmless
    // A destroyed object still accepts transform writes but refuses to grow: new components and
    // new children both throw.
    EXPECT_THROW(component->Owner().AddComponent<Recorder>(log, "late"), std::logic_error);
    EXPECT_THROW(component->Owner().CreateChild("late"), std::logic_error);

    // The base class handle shares ownership too, so releasing the Recorder handle frees nothing.
    // The object goes with the last of them.
    std::shared_ptr<Component> base = component->Handle();
    component.reset();
    EXPECT_FALSE(watch.expired());
    base.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(GameObjectTest, ObjectThatWasNeverActiveIsDestroyedWithoutHooks) {
    Scene scene;
    auto log = std::make_shared<HookLog>();
    auto object = scene.CreateGameObject("pooled");
    // Switched off before the component is added, so the component is never woken. Destroy hooks
    // go to woken components, which is why the log stays empty although the object is destroyed.
    object->SetActive(false);
    object->AddComponent<Recorder>(log, "pooled");
    object->Destroy();
    EXPECT_TRUE(log->empty());
    EXPECT_TRUE(object->IsDestroyed());
}

TEST(GameObjectTest, DestroyFromDestroyHooksOfChildrenAndSiblings) {
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto parent = root->CreateChild("parent");
    auto child = parent->CreateChild("child");
    auto sibling = root->CreateChild("sibling");
    std::weak_ptr<GameObject> watchParent = parent;
    // Destroying the child destroys its own parent, which cannot wait for the child to finish.
    child->AddComponent<OnHook>(OnHook::Hook::OnDestroy, [](GameObject& self) { self.Parent()->Destroy(); });
    // Disabling the parent destroys a sibling further down the list.
    parent->AddComponent<OnHook>(OnHook::Hook::OnDisable, [sibling](GameObject&) { sibling->Destroy(); });
    // Gives up the test's own handle, so that the weak pointer can show whether the nested
    // teardown frees the parent.
    parent.reset();

    // One call sets off a chain: the child's OnDestroy destroys the parent, and the parent's
    // OnDisable destroys the sibling. Teardown has to cope with the child being half finished and
    // with the root's child list changing underneath it.
    child->Destroy();
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_TRUE(sibling->IsDestroyed());
    EXPECT_TRUE(watchParent.expired());
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_FALSE(root->IsDestroyed());
}

TEST(GameObjectTest, DestroyRunsEveryStepWhenAHookThrows) {
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto child = root->CreateChild("child");
    child->AddComponent<OnHook>(OnHook::Hook::OnDestroy,
                                [](GameObject&) { throw std::runtime_error("boom"); });
    bool tokenFired = false;
    // Registered on the root, while the throw comes from the child. The token can fire only if the
    // teardown carries on past the failing hook.
    auto registration = root->DestroyToken().Register([&tokenFired] { tokenFired = true; });

    // The exception still reaches the caller, but by then the child, the root, the token and the
    // scene's root list have all been dealt with.
    EXPECT_THROW(root->Destroy(), std::runtime_error);
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_TRUE(root->IsDestroyed());
    EXPECT_TRUE(tokenFired);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST(GameObjectTest, DestroyingTheSceneDestroysObjectsHeldElsewhere) {
    auto log = std::make_shared<HookLog>();
    // Declared outside the block, so the handle and the token outlive the scene.
    std::shared_ptr<GameObject> kept;
    CancellationToken token;
    {
        Scene scene;
        kept = scene.CreateGameObject("root")->CreateChild("kept");
        kept->AddComponent<Recorder>(log, "kept");
        token = kept->DestroyToken();
    }
    EXPECT_TRUE(kept->IsDestroyed());
    // The back pointer is cleared when the scene goes, so a surviving handle does not point at a
    // dead scene.
    EXPECT_EQ(kept->Scene(), nullptr);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_EQ(log->back(), "kept.OnDestroy");
}

TEST(GameObjectTest, ChildrenKeepSiblingOrder) {
    Scene scene;
    auto root = scene.CreateGameObject("root");
    auto first = root->CreateChild("first");
    auto second = root->CreateChild("second");
    auto third = root->CreateChild("third");
    // Removing the second child closes the gap: the order becomes first, third, and then fourth is
    // appended. Hence index 1 is the third child and index 3 is out of range.
    second->Destroy();
    auto fourth = root->CreateChild("fourth");

    ASSERT_EQ(root->ChildCount(), 3u);
    EXPECT_EQ(&root->Child(0), first.get());
    EXPECT_EQ(&root->Child(2), fourth.get());
    EXPECT_EQ(&root->Transform().Child(1), &third->Transform());
    EXPECT_THROW(root->Child(3), std::out_of_range);
    EXPECT_EQ(root->FindChild("third"), third);
    EXPECT_EQ(root->FindChild("second"), nullptr);

    first->Transform().SetParent(&root->Transform());  // already there: stays in place
    first->Transform().SetParent(nullptr);
    first->Transform().SetParent(&root->Transform());  // moved back: now last
    std::vector<std::string> names;
    for (const auto& child : root->Children())
        names.push_back(child->Name());
    EXPECT_THAT(names, ElementsAre("third", "fourth", "first"));
}

}  // namespace
}  // namespace Engine
