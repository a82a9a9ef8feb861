// The board's effects on the real engine components: a block's trail on the TrailRenderer, a magnet's
// particle systems, and the lock and merge effects through the real effect manager.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"

#include "game/core/board/Block.h"
#include "game/core/board/EntitiesConfig.h"
#include "game/core/board/EntityTemplates.h"
#include "game/core/board/Key.h"
#include "game/core/board/Lock.h"
#include "game/core/board/Magnet.h"
#include "game/effects/EffectLibrary.h"
#include "game/effects/EffectManager.h"
#include "game/effects/Effects.h"
#include "game/effects/ParticlePlayer.h"
#include "game/effects/TrailMoveEffect.h"
#include "game/themes/ThemesConfig.h"

#include "EffectsTestSupport.h"

namespace EffectsTests {
namespace {

using CoreMechanic::Entities::Block;

// Runs board entities against a real effect pool and checks what they make it play. The
// constructor loads the shipped effects, registers their templates, builds the pool and its
// manager, and then registers the entity templates, which play through that manager. Tests create
// entities with Make, call the board events on them directly and look at the engine components or
// at the playing instances of the pool. Time passes only when a test runs the scene.
class BoardEffects : public ::testing::Test {
protected:
    // The order matters: the pool creates its instances from the effect templates, the manager
    // refers to the pool, and the entity templates take the manager.
    BoardEffects() {
        library.RegisterTemplates(world.templates);
        pool = world.scene.CreateGameObject("Effects")->AddComponent<Effects::Effects>(world.templates,
                                                                                       library.Properties());
        manager = std::make_unique<Effects::EffectManager>(*pool);
        CoreMechanic::Entities::RegisterEntityTemplates(world.templates, config, *manager);
        theme =
            Themes::ThemesConfig::Load(std::filesystem::path(MERGEWAY_ASSETS_DIR) / "themes").Find("Sunrise");
    }

    template <typename T>
    std::shared_ptr<T> Make(const std::string& name) {
        return world.templates.Instantiate(name)->GetComponent<T>();
    }

    // The active instances of the effect pool that play this effect.
    std::vector<Effects::EffectPlayer*> Playing(const std::string& name) const {
        // The pool also lists its idle instances, so they are filtered out here. The pointers do
        // not own the players.
        std::vector<Effects::EffectPlayer*> playing;
        for (Effects::EffectPlayer* player : pool->Instances(name)) {
            if (player->IsPlaying())
                playing.push_back(player);
        }
        return playing;
    }

    // Destroyed last, because it is declared first. The manager likewise goes before the pool it
    // refers to.
    EffectsScene world;
    Effects::EffectLibrary library =
        Effects::EffectLibrary::LoadFolder(Effects::EffectLibrary::DefaultPath());
    std::shared_ptr<Effects::Effects> pool;
    std::unique_ptr<Effects::EffectManager> manager;
    CoreMechanic::Entities::EntitiesConfig config;
    std::shared_ptr<Themes::Theme> theme;
};

TEST_F(BoardEffects, ABlocksTrailFollowsItsSwitchAndItsColour) {
    ASSERT_NE(theme, nullptr);
    auto block = Make<Block>("Block");
    block->SetTheme(*theme);
    // The block returns its move effect by a base type. The cast gives null when the theme names
    // another kind of effect, and the assertion below then prints that name.
    auto* trail = dynamic_cast<Effects::TrailMoveEffect*>(block->GetMoveEffect());
    ASSERT_NE(trail, nullptr) << "the theme's " << theme->effects.moveTrail;
    std::shared_ptr<Engine::TrailRenderer> ribbon = trail->Trail();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(ribbon->IsActiveAndEnabled()) << "a new trail starts off";

    // The value's colour reaches every key of the ribbon; the authored alphas stay.
    block->SetValue(3);
    // Values start at 1 and the materials at index 0, so value 3 uses material 2.
    const Engine::Color colour = theme->blockMaterials[2]->MainColor();
    // Alphas are compared with the library's description, since the ribbon's own keys have been
    // recoloured by now.
    const auto& authored = library.FindTrail(theme->effects.moveTrail)->trail->colors.Keys();
    const auto& keys = ribbon->Colors().Keys();
    ASSERT_EQ(keys.size(), authored.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].color, colour.WithAlpha(authored[i].color.a)) << "key " << i;
    // The value becomes 5 without a notification, so the ribbon must still show the colour of
    // value 3.
    block->SetValueWithoutNotify(5, false);
    EXPECT_EQ(ribbon->Colors().Keys()[0].color, colour.WithAlpha(authored[0].color.a))
        << "a silent set keeps it";

    // On while it slides: the ribbon records where the block goes; off: gone at once.
    block->SetTrailActive(true);
    EXPECT_TRUE(ribbon->IsActiveAndEnabled());
    // Six frames move the block from x 0.2 to 1.2. Asking for five points leaves room for one that
    // is not recorded.
    for (int i = 1; i <= 6; ++i) {
        block->Transform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        world.RunSeconds(1.0f / 60);
    }
    EXPECT_GE(ribbon->Points().size(), 5u);
    block->SetTrailActive(false);
    EXPECT_TRUE(ribbon->Points().empty());
    EXPECT_FALSE(ribbon->IsActiveAndEnabled());
    block->SetTrailActive(true);
    // One point may be set down at the current place at once. More would mean that the old path
    // came back.
    EXPECT_LE(ribbon->Points().size(), 1u) << "switched on again it starts afresh";
}

TEST_F(BoardEffects, AMagnetSwitchesFromItsShimmerToItsBurst) {
    auto magnet = Make<CoreMechanic::Entities::Magnet>("Magnet");
    auto idle = magnet->idleParticles->Systems();
    auto burst = magnet->activeParticles->Systems();
    ASSERT_FALSE(idle.empty());
    ASSERT_FALSE(burst.empty());
    world.RunSeconds(0.5f);
    for (const auto& system : idle) {
        EXPECT_TRUE(system->IsEmitting());
        EXPECT_FALSE(system->Particles().empty());
    }
    for (const auto& system : burst)
        EXPECT_FALSE(system->IsEmitting());

    auto key = Make<CoreMechanic::Entities::Key>("Key");
    // Called directly, so no key has to travel over the board.
    magnet->OnPenetrated(*key);
    for (const auto& system : idle) {
        EXPECT_FALSE(system->IsEmitting());
        EXPECT_FALSE(system->Particles().empty()) << "the shimmer fades out";
    }
    world.RunSeconds(0.05f);
    // The particles are summed over the systems, because a single one need not have emitted after
    // 0.05 s.
    size_t flying = 0;
    for (const auto& system : burst)
        flying += system->Particles().size();
    EXPECT_GT(flying, 0u);
}

TEST_F(BoardEffects, LockAndMergeEffectsPlayFromThePool) {
    auto lock = Make<CoreMechanic::Entities::Lock>("Lock");
    // A place away from the origin shows that the effect takes the lock's position and not a
    // default one.
    lock->Transform().SetPosition({2, 0, 1});
    auto key = Make<CoreMechanic::Entities::Key>("Key");
    lock->OnPenetrated(*key);
    const auto opened = Playing(std::string(CoreMechanic::Entities::kLockOpenEffect));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->Transform().Position(), Engine::Vector3(2, 0, 1));

    auto block = Make<Block>("Block");
    block->SetTheme(*theme);
    block->SetValue(2);
    block->Merge(1);
    auto merges = Playing(theme->MergeEffect());
    ASSERT_EQ(merges.size(), 1u);
    // As a child of the block, the effect moves along with it.
    EXPECT_EQ(merges[0]->Transform().Parent(), &block->Transform());

    // The coloured merge takes the block's colour and is white again once it has ended.
    block->PlayMergeEffectColored();
    merges = Playing(theme->MergeEffect());
    ASSERT_EQ(merges.size(), 2u);
    // The plain merge still plays and keeps the first place, so the second entry is the coloured
    // one. The size check above guards this index.
    auto* coloured = dynamic_cast<Effects::ParticlePlayer*>(merges[1]);
    ASSERT_NE(coloured, nullptr);
    const Engine::Color colour = block->BlockColor();
    for (const auto& system : coloured->Particles())
        EXPECT_EQ(system->GetSettings().startColor.min.WithAlpha(1), colour);
    world.RunSeconds(2.0f);
    EXPECT_TRUE(Playing(theme->MergeEffect()).empty());
    // The pointer stays valid because the pool keeps ended instances. The white matters since a
    // later plain merge may get this same instance.
    for (const auto& system : coloured->Particles())
        EXPECT_EQ(system->GetSettings().startColor.min.WithAlpha(1), Engine::Color::White());
}

}  // namespace
}  // namespace EffectsTests
