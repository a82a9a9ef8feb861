/*
 * Checks that a material files each value under a name and a kind, and that reading an absent name
 * gives a fallback instead of failing. A texture slot carries its own scale and offset beside the
 * path, so tiling can be set before the texture and survives it. The main colour and main texture
 * calls are shorthands that read and write the same entries as the named calls. Copying a material
 * duplicates its entries, and equality compares them by content.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"

using Engine::Color;
using Engine::Material;
using Engine::Vector2;
using Engine::Vector4;

TEST(Material, StoresEachKindOfPropertyByNameAndFallsBackWhenAbsent) {
    Material material("blockLit");
    material.SetColor("_Tint", {0.5f, 0.25f, 1.0f, 0.75f});
    material.SetFloat("_TileOpacity", 0.4f);
    material.SetVector("_TilingOffset", {1, 2, 3, 4});
    material.SetTexture("_AddTex", "textures/stars.png");

    EXPECT_EQ(material.Shader(), "blockLit");
    EXPECT_EQ(material.GetColor("_Tint"), (Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_FLOAT_EQ(material.GetFloat("_TileOpacity"), 0.4f);
    EXPECT_EQ(material.GetVector("_TilingOffset"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(material.GetTexture("_AddTex"), "textures/stars.png");
    for (const char* name : {"_Tint", "_TileOpacity", "_TilingOffset", "_AddTex"})
        EXPECT_TRUE(material.HasProperty(name)) << name;

    // Overwriting replaces the value under the same name rather than adding a second entry.
    material.SetFloat("_TileOpacity", 1.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_TileOpacity"), 1.0f);
    // Four properties are set by now but the count is 1, so each kind has its own container and
    // Floats() lists just the float entries.
    EXPECT_EQ(material.Floats().size(), 1u);

    EXPECT_FALSE(material.HasProperty("_Missing"));
    // Without an explicit fallback a colour reads as white and, further down, a texture scale
    // reads as 1, so an unset tint or tiling leaves a multiplication unchanged.
    EXPECT_EQ(material.GetColor("_Missing"), Color::White());
    EXPECT_EQ(material.GetColor("_Missing", Color::Clear()), Color::Clear());
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(material.GetVector("_Missing"), Vector4{});
    EXPECT_EQ(material.GetTexture("_Missing"), "");
    EXPECT_EQ(material.GetTextureScale("_Missing"), (Vector2{1, 1}));
    EXPECT_EQ(material.GetTextureOffset("_Missing"), (Vector2{0, 0}));
    // A name used for one kind is not readable as another kind.
    EXPECT_EQ(material.GetColor("_TileOpacity", Color::Clear()), Color::Clear());
}

TEST(Material, TextureTilingIsKeptPerSlotWhetherSetBeforeOrAfterTheTexture) {
    Material material;
    material.SetTextureScale("_AddTex", {4, 5});
    material.SetTextureOffset("_AddTex", {0.5f, 0.25f});
    // Tiling alone creates the slot, so the name counts as present before it has been given a
    // texture.
    EXPECT_TRUE(material.HasProperty("_AddTex"));
    EXPECT_EQ(material.GetTexture("_AddTex"), "");

    material.SetTexture("_AddTex", "grass.png");
    EXPECT_EQ(material.GetTexture("_AddTex"), "grass.png");
    // Assigning the texture must change the path alone; replacing the whole slot would put the
    // scale back to {1, 1}.
    EXPECT_EQ(material.GetTextureScale("_AddTex"), (Vector2{4, 5}));
    EXPECT_EQ(material.GetTextureOffset("_AddTex"), (Vector2{0.5f, 0.25f}));

    // Other slots, including the main texture, keep their own tiling.
    EXPECT_EQ(material.MainTextureScale(), (Vector2{1, 1}));
    material.SetMainTextureScale({3, 3});
    EXPECT_EQ(material.GetTextureScale("_AddTex"), (Vector2{4, 5}));
}

TEST(Material, MainShorthandsAreTheNamedMainProperties) {
    Material material;
    material.SetMainColor({1, 0, 0, 1});
    material.SetMainTexture("floor.png");
    material.SetMainTextureScale({6, 7});
    material.SetMainTextureOffset({0.1f, 0.2f});

    EXPECT_EQ(material.GetColor(Material::MainColorProperty), (Color{1, 0, 0, 1}));
    EXPECT_EQ(material.GetTexture(Material::MainTextureProperty), "floor.png");
    EXPECT_EQ(material.GetTextureScale(Material::MainTextureProperty), (Vector2{6, 7}));
    EXPECT_EQ(material.GetTextureOffset(Material::MainTextureProperty), (Vector2{0.1f, 0.2f}));

    // The opposite direction: a write through the name has to show in the shorthand, which rules
    // out a separate field for the main colour.
    material.SetColor(Material::MainColorProperty, {0, 1, 0, 1});
    EXPECT_EQ(material.MainColor(), (Color{0, 1, 0, 1}));
}

TEST(Material, CopyIsIndependentOfTheOriginal) {
    Material shared("maze");
    shared.SetMainColor({0.2f, 0.2f, 0.2f, 1});
    shared.SetTextureScale("_AddTex", {2, 2});

    Material copy = shared;
    EXPECT_EQ(copy, shared);
    copy.SetMainColor({1, 1, 1, 1});
    // This slot exists in both materials, so the write would reach the original if the two shared
    // slot storage. The new float below tests the same for an added name.
    copy.SetTextureScale("_AddTex", {9, 9});
    copy.SetFloat("_Progress", 0.5f);

    EXPECT_EQ(shared.MainColor(), (Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_EQ(shared.GetTextureScale("_AddTex"), (Vector2{2, 2}));
    EXPECT_FALSE(shared.HasProperty("_Progress"));
    EXPECT_NE(copy, shared);
}
