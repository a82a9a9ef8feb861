/*
 * Checks how scopes of random state share one global generator, and how the list shuffle draws
 * from it. Opening a scope puts the current global state at the back of a queue and installs the
 * scope's own; closing one takes back the state at the front. Scopes that don't overlap therefore
 * restore what they replaced, while nested ones swap states, and two tests pin down that order.
 * The fixture gives each test a known global state and puts the real one back afterwards.
 */
#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

#include "game/tools/ListExtensions.h"
#include "game/tools/RandomStates.h"

using Engine::Random;
using Engine::RandomState;
using Tools::Utils;

namespace {

const RandomState kGlobal{1, 2, 3, 4};
const RandomState kA{11, 12, 13, 14};
const RandomState kB{21, 22, 23, 24};

class RandomStatesTest : public testing::Test {
protected:
    // TearDown restores this with SetState and not through the scope queue, so a test that ends on
    // another state, as the nested one does, still leaves the generator as it was found.
    void SetUp() override {
        _saved = Random::Global().State();
        Random::Global().SetState(kGlobal);
    }
    void TearDown() override { Random::Global().SetState(_saved); }

private:
    RandomState _saved;
};

// Works on a local generator, so computing an expected state never moves the global one.
RandomState Advanced(RandomState state, int draws) {
    Random random(state);
    for (int i = 0; i < draws; ++i)
        random.NextUInt();
    return random.State();
}

TEST_F(RandomStatesTest, AScopeDrawsFromItsOwnStateAndHandsTheGlobalOneBack) {
    RandomState state = kA;
    Utils::SetRandomState(state);
    EXPECT_EQ(Random::Global().State(), kA);
    Random::Global().NextUInt();
    // With true the current state is written to the argument before the saved one returns; in the
    // other order the argument would receive kGlobal.
    Utils::ResetRandomState(state, true);
    EXPECT_EQ(state, Advanced(kA, 1));
    EXPECT_EQ(Random::Global().State(), kGlobal);

    RandomState unsaved = kB;
    Utils::SetRandomState(unsaved);
    Random::Global().NextUInt();
    // With false the draw is discarded and the argument keeps its value.
    Utils::ResetRandomState(unsaved, false);
    EXPECT_EQ(unsaved, kB);
    EXPECT_EQ(Utils::SavedStates(), 0u);
}

TEST_F(RandomStatesTest, NestedScopesRestoreTheOldestSavedStateFirst) {
    RandomState outer = kA;
    RandomState inner = kB;
    Utils::SetRandomState(outer);  // queue: global
    Random::Global().NextUInt();   // outer advanced once
    Utils::SetRandomState(inner);  // queue: global, outer+1
    Utils::ResetRandomState(inner, true);
    // The front of the queue is the global state, not the outer scope's.
    EXPECT_EQ(Random::Global().State(), kGlobal);
    // The global state is kGlobal by now, so that is what gets stored in outer, while the last
    // queued state, kA advanced once, becomes the global one.
    Utils::ResetRandomState(outer, true);
    EXPECT_EQ(outer, kGlobal);
    EXPECT_EQ(Random::Global().State(), Advanced(kA, 1));
}

// The first inner scope queues kA behind kGlobal and closes to kGlobal; the second queues kGlobal
// behind kA and closes to kA. After each pair the global state is kA again with kGlobal queued,
// which is what the outer scope needs to close on kA. An odd number of inner scopes would break
// this.
TEST_F(RandomStatesTest, PairsOfInnerScopesLeaveTheOuterStateUnadvanced) {
    RandomState state = kA;
    {
        Tools::RandomStateScope outer(state);
        for (int pair = 0; pair < 3; ++pair) {
            for (int scope = 0; scope < 2; ++scope) {
                Tools::RandomStateScope inner(state);
                Random::Global().NextUInt();
            }
        }
    }
    EXPECT_EQ(state, kA);
    EXPECT_EQ(Random::Global().State(), kGlobal);
    EXPECT_EQ(Utils::SavedStates(), 0u);
}

TEST_F(RandomStatesTest, ResettingWithoutAnOpenScopeFails) {
    RandomState state = kA;
    EXPECT_THROW(Utils::ResetRandomState(state, true), std::logic_error);
}

TEST_F(RandomStatesTest, ShuffleSwapsEachIndexWithADrawFromTheRestOfTheList) {
    std::vector<int> list(6);
    std::iota(list.begin(), list.end(), 0);
    Random::Global().SetState(kA);
    Tools::ListExtensions::Shuffle(list);

    std::vector<int> expected(6);
    std::iota(expected.begin(), expected.end(), 0);
    Random reference(kA);
    for (int i = 0; i < 6; ++i)
        std::swap(expected[i], expected[reference.Range(i, 6)]);
    EXPECT_EQ(list, expected);
    // Equal states show that the shuffle made the same draws as the reference and no extra ones.
    EXPECT_EQ(Random::Global().State(), reference.State());
    EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), expected.begin()));

    std::vector<int> values{1, 2, 3};
    Tools::ListExtensions::Modify(values, [](int v) { return v * 10; });
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
}

}  // namespace
