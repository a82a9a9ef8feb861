/*
 * Checks how a catalogue lookup turns a JSON list of hash codes into level groups, and how such
 * lists are written to text and read back. The lookup gives a value when some group is left, none
 * when nothing is, and throws ConfigFormatError when the text is malformed. The groups point at
 * the catalogue's own level objects, so reading a text also changes the random flag on those
 * levels.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "ConfigTestContent.h"
#include "game/configs/AllContentConfig.h"
#include "game/configs/ConfigFormatError.h"
#include "game/configs/LevelGroupJson.h"
#include "game/configs/SerializableList.h"

using Configs::AllContentConfig;
using Configs::ConfigFormatError;
using Configs::LevelGroup;
using ConfigTestContent::MakeLevel;

namespace {

// An empty slot comes out as 0, the same code that marks it in the text, so results compare
// directly with the input lists.
std::vector<int32_t> Hashes(const LevelGroup& group) {
    std::vector<int32_t> hashes;
    for (const auto& level : group.Levels())
        hashes.push_back(level ? level->HashCode() : 0);
    return hashes;
}

}  // namespace

TEST(JsonToLevelGroup, KeepsEmptySlotsAndDropsUnknownHashes) {
    auto first = MakeLevel(101, true), second = MakeLevel(-202), third = MakeLevel(303);
    AllContentConfig content({first, second, third}, {});

    auto slots = content.JsonToLevelGroup(R"({"list":[{"useInRandom":false,"hashCodes":[0,0]}]})");
    ASSERT_TRUE(slots.has_value());
    ASSERT_EQ(slots->size(), 1u);
    EXPECT_EQ(Hashes((*slots)[0]), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ((*slots)[0][1], nullptr);

    auto groups = content.JsonToLevelGroup(R"({"list":[
        {"useInRandom":true,"hashCodes":[-202,999,0,101]},
        {"useInRandom":true,"hashCodes":[404,505]},
        {"useInRandom":false,"hashCodes":[101,303],"extra":"ignored"}]})");
    ASSERT_TRUE(groups.has_value());
    // Group {404,505} is gone because both of its codes are unknown, while {0,0} above stays:
    // empty slots count as content and unknown codes do not.
    ASSERT_EQ(groups->size(), 2u);
    EXPECT_EQ(Hashes((*groups)[0]), (std::vector<int32_t>{-202, 0, 101}));
    EXPECT_TRUE((*groups)[0].UseInRandom());
    EXPECT_EQ(Hashes((*groups)[1]), (std::vector<int32_t>{101, 303}));
    EXPECT_FALSE((*groups)[1].UseInRandom());
    // The shared levels carry the flag of the last group that lists them.
    EXPECT_TRUE(second->UseInRandom());
    EXPECT_FALSE(first->UseInRandom());
    EXPECT_EQ((*groups)[0][0], second);
    // Code 999 leaves no gap, so the group has three slots and index 3 is already past the end.
    EXPECT_THROW((*groups)[0][3], std::out_of_range);
    EXPECT_THROW((*groups)[0][-1], std::out_of_range);
}

TEST(JsonToLevelGroup, GivesNoneWhenNothingRemains) {
    AllContentConfig content({MakeLevel(7)}, {});
    const char* nothing[] = {"", "  \n\t", R"({"list":[]})", "{}", "null",
                             R"({"list":[{"useInRandom":true,"hashCodes":[8,9]},{"hashCodes":[]}]})"};
    for (const char* text : nothing)
        EXPECT_FALSE(content.JsonToLevelGroup(text).has_value()) << "'" << text << "'";

    // The last number is 2^32; cut to 32 bits it would become 0 and pass for an empty slot, so it
    // has to be refused.
    const char* malformed[] = {"{\"list\":[", R"({"list":{}})", R"({"list":[{"hashCodes":["7"]}]})",
                               R"({"list":[{"useInRandom":"yes"}]})", R"({"list":[{"hashCodes":[4294967296]}]})"};
    for (const char* text : malformed)
        EXPECT_THROW(content.JsonToLevelGroup(text), ConfigFormatError) << text;
}

TEST(SerializableList, RoundTripsHashListsAndGroups) {
    Configs::SerializableList<int32_t> hashes{{3, -4, 0}};
    EXPECT_EQ(hashes.ToText(), R"({"list":[3,-4,0]})");
    EXPECT_EQ(Configs::SerializableList<int32_t>::FromText(hashes.ToText()).list, hashes.list);

    Configs::SerializableList<Configs::LevelGroupJson> groups;
    groups.list.push_back({true, {1, 0, 2}});
    auto read = Configs::SerializableList<Configs::LevelGroupJson>::FromText(groups.ToText());
    ASSERT_EQ(read.list.size(), 1u);
    EXPECT_TRUE(read.list[0].useInRandom);
    EXPECT_EQ(read.list[0].hashCodes, (std::vector<int32_t>{1, 0, 2}));
    // Caught by hand since the test also reads Member(), which counts from 0: the string is the
    // second entry, hence list[1].
    try {
        Configs::SerializableList<int32_t>::FromText(R"({"list":[1,"2"]})");
        ADD_FAILURE() << "accepted a string in a hash list";
    } catch (const ConfigFormatError& error) {
        EXPECT_EQ(error.Member(), "list[1]");
    }
}
