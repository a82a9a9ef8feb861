#pragma once
// The entity configuration: the object template of every entity kind (names in the scene's
// TemplateRegistry) and the timings and easings of stepping, hiding and showing. Shipped as
// assets/entities.json; FromJson reads that form (members it does not name keep their defaults).

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/tween/Easing.h"

namespace CoreMechanic::Entities {

class EntitiesConfig {
public:
    // Templates named after their kinds and timings that suit a phone board.
    EntitiesConfig() = default;

    // Reads the JSON form. Throws std::invalid_argument naming the member when a member has the wrong
    // type, a timing is negative or not finite, or an easing has no such name.
    static EntitiesConfig FromJson(const nlohmann::json& json);
    // Reads a file; std::invalid_argument naming the file when it cannot be read or is not valid.
    static EntitiesConfig Load(const std::filesystem::path& path);
    // assets/entities.json of the shipped data.
    static std::filesystem::path DefaultPath();

    const std::string& BlockTemplate() const { return _blockTemplate; }
    const std::string& WallTemplate() const { return _wallTemplate; }
    const std::string& MagnetTemplate() const { return _magnetTemplate; }
    const std::string& MovingWallTemplate() const { return _movingWallTemplate; }
    const std::string& LockTemplate() const { return _lockTemplate; }
    const std::string& KeyTemplate() const { return _keyTemplate; }
    const std::string& MathGateTemplate() const { return _mathGateTemplate; }
    const std::string& BossMergeTargetTemplate() const { return _bossMergeTargetTemplate; }
    const std::string& BossPaintTemplate() const { return _bossPaintTemplate; }
    const std::string& BossStickyTemplate() const { return _bossStickyTemplate; }
    const std::string& BossSleepyTemplate() const { return _bossSleepyTemplate; }

    // Seconds of one step of one cell.
    float TimePerCell() const { return _timePerCell; }
    // Longest time a slide across the whole board may take.
    float MaxMoveTime() const { return _maxMoveTime; }
    // Base duration of a hide, and the wait after hiding and after showing a board on restart.
    float HideDuration() const { return _hideDuration; }
    Engine::Ease HideEase() const { return _hideEase; }
    // Base duration of a show (restart, and blocks spawned during play).
    float ShowDuration() const { return _showDuration; }
    Engine::Ease ShowEase() const { return _showEase; }

    // For tools and tests that run the board at another pace (the simulator runs it with zero steps).
    void SetTimePerCell(float seconds) { _timePerCell = seconds; }
    void SetMaxMoveTime(float seconds) { _maxMoveTime = seconds; }
    void SetHideDuration(float seconds) { _hideDuration = seconds; }
    void SetShowDuration(float seconds) { _showDuration = seconds; }

private:
    std::string _blockTemplate = "Block";
    std::string _wallTemplate = "Wall";
    std::string _magnetTemplate = "Magnet";
    std::string _movingWallTemplate = "MovingWall";
    std::string _lockTemplate = "Lock";
    std::string _keyTemplate = "Key";
    std::string _mathGateTemplate = "MathGate";
    std::string _bossMergeTargetTemplate = "BossMergeTarget";
    std::string _bossPaintTemplate = "BossPaint";
    std::string _bossStickyTemplate = "BossSticky";
    std::string _bossSleepyTemplate = "BossSleepy";

    float _timePerCell = 0.07f;
    float _maxMoveTime = 0.35f;
    float _hideDuration = 0.25f;
    Engine::Ease _hideEase = Engine::Ease::InBack;
    float _showDuration = 0.3f;
    Engine::Ease _showEase = Engine::Ease::OutBack;
};

}  // namespace CoreMechanic::Entities
