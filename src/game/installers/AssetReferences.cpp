/*
 * Finds asset names that themes, the icon configuration, the template slots and the code refer to
 * but that no library defines. Find walks these sources with one Checker, which looks each name up
 * and appends a miss to the result list under the file set last, so SetFile has to come before the
 * checks of a file. Check runs Find and turns a non-empty list into a single AssetReferenceError
 * that names the first miss and sums up the others.
 */
#include "game/installers/AssetReferences.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "engine/audio/ClipLibrary.h"
#include "engine/render/FontLibrary.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/SpriteLibrary.h"

#include "game/core/board/EntityTemplates.h"
#include "game/effects/EffectLibrary.h"
#include "game/game_ui/UITemplatesConfig.h"
#include "game/game_ui/panels/AdCard.h"
#include "game/game_ui/panels/IconsConfig.h"
#include "game/themes/ThemesConfig.h"

namespace Installers {

namespace {

// Collects the names of one file that nothing defines.
class Checker {
public:
    // Both references must outlive the checker, and every pointer in defined must be set, since
    // the lookups follow them untested; Find checks that first.
    Checker(const AssetReferences::Defined& defined, std::vector<AssetReferences::Missing>& missing)
        : _defined(defined), _missing(missing) {}

    void SetFile(std::string file) { _file = std::move(file); }

    // A UI template (panels, icons, previews, particle templates); empty names nothing.
    void Template(const std::string& member, const std::string& name) {
        if (!name.empty() && !_defined.templates->Contains(name))
            Report(member, "no UI template named \"" + name + "\" (ui/panels/" + name + ".json)");
    }
    void Sprite(const std::string& member, const std::string& name) {
        if (!name.empty() && !_defined.sprites->Contains(name))
            Report(member, "no sprite named \"" + name + "\" in ui/sprites.json");
    }
    void Font(const std::string& member, const std::string& name) {
        if (!name.empty() && !_defined.fonts->Contains(name))
            Report(member, "no font named \"" + name + "\"");
    }
    void Clip(const std::string& member, const std::string& name) {
        if (!name.empty() && !_defined.clips->Contains(name))
            Report(member, "no sound clip named \"" + name + "\"");
    }
    // The index goes into the member name, so a bad third merge sound shows as
    // sounds.mergeSounds[2].
    void Clips(const std::string& member, const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); ++i)
            Clip(member + "[" + std::to_string(i) + "]", names[i]);
    }
    void Effect(const std::string& member, const std::string& name) {
        if (!name.empty() && _defined.effects->FindEffect(name) == nullptr)
            Report(member, "no effect named \"" + name + "\" (effects/" + name + ".json)");
    }
    void Trail(const std::string& member, const std::string& name) {
        if (!name.empty() && _defined.effects->FindTrail(name) == nullptr)
            Report(member, "no move trail named \"" + name + "\" (effects/trails/" + name + ".json)");
    }

    // An empty member means that the report concerns the file as a whole. The file name is copied,
    // not moved, since later reports use it again.
    void Report(const std::string& member, std::string problem) {
        _missing.push_back({_file, member, std::move(problem)});
    }

private:
    const AssetReferences::Defined& _defined;
    std::vector<AssetReferences::Missing>& _missing;
    std::string _file;
};

// The names an animation asset's parameters give (the members the theme animations read).
void CheckAnimation(Checker& check, const std::string& path, const nlohmann::json& parameters) {
    // A key that is absent or not a string yields an empty name, which the checks skip, so an
    // animation may give just the keys it uses. On JSON that is not an object, find returns end(),
    // so null parameters report nothing.
    auto name = [&](const char* key) {
        const auto it = parameters.find(key);
        return it != parameters.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    check.Effect(path + ".effectName", name("effectName"));
    check.Template(path + ".imageTemplate", name("imageTemplate"));
    check.Template(path + ".uiParticle", name("uiParticle"));
    if (const auto sounds = parameters.find("sounds"); sounds != parameters.end() && sounds->is_array()) {
        // Entries that are not strings are passed over but still counted: in ["a", 5, "b"] a miss
        // on the last one is reported as sounds[2].
        for (size_t i = 0; i < sounds->size(); ++i)
            if ((*sounds)[i].is_string())
                check.Clip(path + ".sounds[" + std::to_string(i) + "]", (*sounds)[i].get<std::string>());
    }
}

// Sets the file itself, so themes can be checked one after another. Member paths follow the
// theme's nesting, so a report leads straight to the setting.
void CheckTheme(Checker& check, const Themes::Theme& theme) {
    check.SetFile(theme.source);
    check.Font("blockFont", theme.blockFont);
    const Themes::ThemeUI& ui = theme.ui;
    check.Font("ui.uiFont", ui.uiFont);
    check.Template("ui.playerMazeIcon", ui.playerMazeIcon);
    check.Template("ui.mazeThemeIcon", ui.mazeThemeIcon);
    check.Template("ui.effects.winParticles", ui.effects.winParticles);
    check.Template("ui.effects.mazeParticles", ui.effects.mazeParticles);
    // The pairs point to the theme's own strings, so none is copied. The label is what a report
    // shows, so a new icon needs both its path and its pointer here.
    for (const auto& [member, sprite] : std::initializer_list<std::pair<const char*, const std::string*>>{
             {"ui.settingsIcon", &ui.settingsIcon},
             {"ui.restartIcon", &ui.restartIcon},
             {"ui.soundOnIcon", &ui.soundOnIcon},
             {"ui.soundOffIcon", &ui.soundOffIcon},
             {"ui.vibrationOnIcon", &ui.vibrationOnIcon},
             {"ui.vibrationOffIcon", &ui.vibrationOffIcon},
             {"ui.withdrawConsentIcon", &ui.withdrawConsentIcon},
             {"ui.skipBackground", &ui.skipBackground},
             {"ui.skipStatusLoading", &ui.skipStatusLoading},
             {"ui.skipStatusReady", &ui.skipStatusReady},
             {"ui.debugIcon", &ui.debugIcon}})
        check.Sprite(member, *sprite);
    check.Template("preview", theme.preview);

    const Themes::SoundsGroup& sounds = theme.sounds;
    // Music is optional: an absent value becomes an empty name and passes.
    check.Clip("sounds.music", sounds.music.value_or(""));
    check.Clips("sounds.mergeSounds", sounds.mergeSounds);
    check.Clips("sounds.mathGateSounds", sounds.mathGateSounds);
    check.Clips("sounds.lockSounds", sounds.lockSounds);
    check.Clips("sounds.paintSounds", sounds.paintSounds);
    check.Clips("sounds.winSounds", sounds.winSounds);
    check.Clips("sounds.levelChangeSounds", sounds.levelChangeSounds);
    check.Clips("sounds.movementSounds", sounds.movementSounds);

    const Themes::ThemeAnimatorAssets& animator = theme.animator;
    // The two change animations may be absent and are then skipped; the win effect is held
    // directly and is checked every time.
    if (animator.themeChangeAnimation)
        CheckAnimation(check, "animator.themeChangeAnimation", animator.themeChangeAnimation->parameters);
    if (animator.levelChangeAnimation)
        CheckAnimation(check, "animator.levelChangeAnimation", animator.levelChangeAnimation->parameters);
    CheckAnimation(check, "animator.winEffect", animator.winEffect.parameters);
    for (size_t i = 0; i < animator.themeEffects.size(); ++i)
        CheckAnimation(check, "animator.themeEffects[" + std::to_string(i) + "]",
                       animator.themeEffects[i].parameters);

    check.Trail("effects.moveTrail", theme.effects.moveTrail);
    check.Effect("effects.mergeEffect", theme.effects.mergeEffect);
    check.Effect("effects.bossPaintStep", theme.effects.bossPaintStep);
    check.Effect("effects.bossPaintCollision", theme.effects.bossPaintCollision);
}

// Sets no file, so the caller must name the icons file before the call. The boss lists may have
// any length, and a miss in them is reported with its index.
void CheckIcons(Checker& check, const GameUI::Panels::IconsConfig& icons) {
    const GameUI::Panels::IconsConfig::BonusIcons& bonus = icons.bonusIcons;
    check.Template("bonusIcons.magnetIcon", bonus.magnetIcon);
    check.Template("bonusIcons.movingWallIcon", bonus.movingWallIcon);
    check.Template("bonusIcons.lockIcon", bonus.lockIcon);
    check.Template("bonusIcons.mathGateIcon", bonus.mathGateIcon);
    check.Template("bonusIcons.superIcon", bonus.superIcon);
    for (size_t i = 0; i < icons.mergeBossIcons.size(); ++i)
        check.Template("mergeBossIcons[" + std::to_string(i) + "]", icons.mergeBossIcons[i]);
    for (size_t i = 0; i < icons.paintBossIcons.size(); ++i)
        check.Template("paintBossIcons[" + std::to_string(i) + "]", icons.paintBossIcons[i]);
    check.Template("mergeBossLevelLogo", icons.mergeBossLevelLogo);
    check.Template("paintBossLevelLogo", icons.paintBossLevelLogo);
}

// What the game's code asks for by name, with the file that has to define it.
void CheckCodeNames(Checker& check, const std::filesystem::path& assets,
                    const AssetReferences::Defined& defined) {
    // Code has no asset file to point to, so a miss is reported under the path where the
    // definition belongs, with an empty member. The file is switched just on a miss and stays
    // switched for whatever is checked afterwards; Find calls this last.
    const std::string adCard = GameUI::Panels::AdCard::kTemplate;
    if (!defined.templates->Contains(adCard)) {
        check.SetFile((assets / "ui" / "panels" / (adCard + ".json")).string());
        check.Report("",
                     "missing: the game shows its advertisements with the UI template \"" + adCard + "\"");
    }
    for (const std::string_view effect :
         {CoreMechanic::Entities::kLockOpenEffect, CoreMechanic::Entities::kMagnetIdleEffect,
          CoreMechanic::Entities::kMagnetBurstEffect}) {
        const std::string name(effect);
        if (defined.effects->FindEffect(name) == nullptr) {
            check.SetFile((assets / "effects" / (name + ".json")).string());
            check.Report("", "missing: the board plays the effect \"" + name + "\"");
        }
    }
}

}  // namespace

std::vector<AssetReferences::Missing> AssetReferences::Find(const std::filesystem::path& assetsDirectory,
                                                            const Referrers& referrers,
                                                            const Defined& defined) {
    // A null pointer is the caller's mistake and throws; a name that is not defined is a result
    // and goes into the list.
    if (!referrers.themes || !referrers.icons || !referrers.slots)
        throw std::invalid_argument("AssetReferences: a file to check is missing");
    // Checker follows these five pointers without testing them, so none may be null past this
    // point.
    if (!defined.templates || !defined.sprites || !defined.fonts || !defined.clips || !defined.effects)
        throw std::invalid_argument("AssetReferences: a kind of asset to check against is missing");

    std::vector<Missing> missing;
    // The order of the passes is the order of the list: themes, icons, slots, then code names. It
    // matters to Check, which puts the first entry in the exception's own fields.
    Checker check(defined, missing);
    for (const auto& theme : referrers.themes->themes)
        CheckTheme(check, *theme);
    check.SetFile(referrers.iconsFile.string());
    CheckIcons(check, *referrers.icons);
    check.SetFile(referrers.slotsFile.string());
    for (const auto& [slot, name] : referrers.slots->Slots())
        check.Template(slot, *name);
    CheckCodeNames(check, assetsDirectory, defined);
    return missing;
}

void AssetReferences::Check(const std::filesystem::path& assetsDirectory, const Referrers& referrers,
                            const Defined& defined) {
    const std::vector<Missing> missing = Find(assetsDirectory, referrers, defined);
    if (missing.empty())
        return;
    // One line: the first few, then how many more.
    constexpr size_t kListed = 3;
    // The first entry's file and member go to the exception separately, so the text starts with
    // the problem alone.
    std::string problem = missing.front().problem;
    if (missing.size() > 1)
        problem += "; and " + std::to_string(missing.size() - 1) + " more:";
    // Entries 1 to 3 are spelled out. With 6 missing, the text says 5 more, lists three and ends
    // in an ellipsis; with 4, the other three are all listed and the ellipsis is left out.
    for (size_t i = 1; i < missing.size() && i <= kListed; ++i) {
        const Missing& other = missing[i];
        // An empty member is left out together with its colon, so the text reads file, then
        // problem.
        problem += std::string(i > 1 ? "; " : " ") + other.file +
                   (other.member.empty() ? "" : ": " + other.member) + ": " + other.problem;
    }
    if (missing.size() > kListed + 1)
        problem += "; ...";
    throw AssetReferenceError(missing.front().file, missing.front().member, problem);
}

}  // namespace Installers
