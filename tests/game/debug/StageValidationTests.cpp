// The developer window's stage values: what the level file carries beside what validation derives.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/core/map/LevelFile.h"
#include "game/debug/StageValidation.h"

namespace {

using DebugTools::StageValidation;

// Loads a level from the assets folder and compares the values stored in its grid with those
// StageValidation derives from it. Each test takes a fresh grid, passes it to StageValidation::Of
// and reads the problem text or the named rows. Changes therefore stay inside one test.
CoreMechanic::Map::LevelGrid ShippedStage() {
    return CoreMechanic::Map::LevelFile::Load(std::string(MERGEWAY_ASSETS_DIR) + "/levels/Level_017.json")
        ->Grids()
        .at(1);
}

// The reference points into validation.rows, so the caller keeps the validation in a local for as
// long as it reads the row.
const StageValidation::Row& RowOf(const StageValidation& validation, const std::string& name) {
    const auto found = std::find_if(validation.rows.begin(), validation.rows.end(),
                                    [&](const StageValidation::Row& row) { return row.name == name; });
    EXPECT_NE(found, validation.rows.end()) << name;
    return *found;
}

TEST(StageValidation, AShippedStageMatchesWhatValidationDerives) {
    const StageValidation validation = StageValidation::Of(ShippedStage());
    EXPECT_TRUE(validation.problem.empty()) << validation.problem;
    for (const StageValidation::Row& row : validation.rows)
        EXPECT_TRUE(row.matches) << row.name << ": " << row.stored << " vs " << row.derived;
    EXPECT_EQ(RowOf(validation, "hashCode").stored, std::to_string(ShippedStage().HashCode()));
}

TEST(StageValidation, AStaleValueAndABoardThatCannotBePlayedShow) {
    CoreMechanic::Map::LevelGrid stale = ShippedStage();
    // Shifts the stored minimum alone by 5. The derived one no longer agrees with it, while
    // maxValue still has to match.
    stale.SetMinValue(stale.MinValue() + 5);
    const StageValidation validation = StageValidation::Of(stale);
    const StageValidation::Row& minValue = RowOf(validation, "minValue");
    EXPECT_FALSE(minValue.matches);
    EXPECT_EQ(minValue.stored, std::to_string(stale.MinValue()));
    EXPECT_TRUE(RowOf(validation, "maxValue").matches);

    CoreMechanic::Map::LevelGrid huge = ShippedStage();
    // One past kMaxSide is the smallest width that breaks the limit.
    huge.SetSize({CoreMechanic::Map::LevelGrid::kMaxSide + 1, 3});
    EXPECT_FALSE(StageValidation::Of(huge).problem.empty());
}

}  // namespace
