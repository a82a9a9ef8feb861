/*
 * Writes small JSON templates into a temporary directory, loads them through UITemplates into a
 * registry and checks either the objects built from them or the error. Loading reads and checks
 * the fields, so mistakes show up there as UITemplateError with the path of the faulty member.
 * Instantiate then builds the objects, and references between them are filled in by deferred steps
 * once their targets exist. The registered component types must be known before a template that
 * uses them is loaded.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/scene/TemplateRegistry.h"
#include "engine/store/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFixture.h"
#include "engine/ui/UITemplates.h"

namespace Engine::UI {
namespace {

// A component of the test's own, with a reference to a label.
class Caption : public Component {
public:
    // Not owned, and null until the deferred step of the build has run.
    Text* label = nullptr;
    std::string greeting;
};

// Gives each test its own scene, registry and directory, so template names and files do not meet
// between tests.
class UITemplatesTest : public ::testing::Test {
protected:
    UITemplatesTest() {
        // Works in two stages: the outer function reads and checks the fields, and the function it
        // returns adds the component to an object.
        templates.RegisterComponent("Caption", [](ComponentFields& fields) -> UITemplates::Build {
            // The path must lead to an object that has a Text component. A missing object and one
            // without Text are both refused.
            const std::string label = fields.Reference("label", {"Text"});
            const std::string greeting = fields.String("greeting", "hi");
            // Copies the two strings, because the build runs later, when the local variables here
            // are gone.
            return [=](GameObject& object, UIReferences& references) {
                auto caption = object.AddComponent<Caption>();
                caption->greeting = greeting;
                Caption* raw = caption.get();
                // The label can belong to a child that is not built yet, so the lookup waits. The
                // raw pointer stays good because the object owns the component; references is
                // captured by reference and must outlive the deferred call.
                references.Defer([raw, &references, label] { raw->label = references.Get<Text>(label); });
            };
        });
    }

    // Replaces an earlier file of the same name. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = temp.Path() / (name + ".json");
        std::ofstream(file) << text;
        return file;
    }

    // Declared first because the registry and the templates are constructed from its scene and UI;
    // it is also destroyed after them.
    Testing::UIFixture fixture;
    TemplateRegistry registry{fixture.scene};
    UITemplates templates{fixture.ui};
    TempDirectory temp;
};

TEST_F(UITemplatesTest, BuildsTheTreeWithComponentsAndReferences) {
    // The JSON gives the top object no name, so it takes the one passed to Load. Reference paths
    // such as "row/label" start below the template's top object.
    templates.Load(Write("panel", R"({
      "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 200]},
      "components": [{"type": "Caption", "label": "row/label", "greeting": "hello"}, {"type": "Image", "sprite": "pill"}],
      "children": [
        {"name": "row", "children": [{"name": "label", "components": [{"type": "Text", "text": "关卡 1", "font": "WenQuanYiMicroHei"}]}]},
        {"name": "ok", "active": false, "rect": {"position": [10, 20], "rotation": 45},
         "components": [{"type": "Image", "sprite": "check", "color": "#FF000080"}, {"type": "Toggle", "isOn": false, "targetGraphic": "ok"}]}
      ]})"),
                   "panel", registry);
    auto panel = registry.Instantiate("panel", &fixture.root->Transform());
    EXPECT_EQ(panel->Name(), "panel");
    auto caption = panel->GetComponent<Caption>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->greeting, "hello");
    // The deferred references are resolved by the time Instantiate returns.
    ASSERT_NE(caption->label, nullptr);
    EXPECT_EQ(caption->label->GetText(), "关卡 1");
    EXPECT_EQ(panel->GetComponent<RectTransform>()->AnchorMin(), (Vector2{0, 1}));
    auto ok = panel->FindChild("ok");
    // An inactive child is still built in full, with its components and references.
    EXPECT_FALSE(ok->ActiveSelf());
    EXPECT_NEAR(ok->Transform().LocalEulerAngles().z, 45, 0.01f);
    // The last two hex digits are alpha: 80 is 128, so 128 / 255.
    EXPECT_EQ(ok->GetComponent<Image>()->Color(), (Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_FALSE(ok->GetComponent<Toggle>()->IsOn());
    // The target "ok" is looked up from the top of the template even though the toggle sits on
    // that very object.
    EXPECT_EQ(ok->GetComponent<Toggle>()->TargetGraphic(), ok->GetComponent<Image>().get());
}

TEST_F(UITemplatesTest, RefusesBadTemplatesNamingTheMember) {
    struct Case {
        const char* text;
        // Path of the faulty member inside the JSON. It is empty when the document as a whole is
        // wrong, such as an array at the top or a text that breaks off.
        const char* member;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Imag"}]})", "components[0].type"},
        {R"({"components": [{"type": "Image", "sprite": "gearz"}]})", "components[0].sprite"},
        {R"({"children": [{"name": "a", "components": [{"type": "Text", "font": "Nope"}]}]})",
         "children[0].components[0].font"},
        {R"({"components": [{"type": "Image", "colour": "#FFFFFF"}]})", "components[0].colour"},
        {R"({"components": [{"type": "Image", "color": "white"}]})", "components[0].color"},
        {R"({"components": [{"type": "Caption", "label": "missing"}]})", "components[0].label"},
        {R"({"components": [{"type": "Caption", "label": "a"}], "children": [{"name": "a"}]})",
         "components[0].label"},
        {R"({"children": [{"name": "a"}, {"name": "a"}]})", "children[1].name"},
        {R"({"children": [{}]})", "children[0].name"},
        {R"({"rect": {"size": [1]}})", "rect.size"},
        {R"({"rect": {"sise": [1, 2]}})", "rect.sise"},
        {R"({"components": [{"type": "Image", "imageType": "tiled"}]})", "components[0].imageType"},
        {R"({"colour": 1})", "colour"},
        {R"([1, 2])", ""},
        {R"({"components": )", ""},
    };
    for (const Case& c : cases) {
        try {
            templates.Load(Write("bad", c.text), "bad", registry);
            // Reached when Load did not throw. It records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const UITemplateError& error) {
            EXPECT_EQ(error.Member(), c.member) << c.text << ": " << error.what();
            // The message must also name the file, so that a mistake can be found among many
            // templates.
            EXPECT_NE(std::string(error.what()).find("bad.json"), std::string::npos) << error.what();
        }
    }
    // None of the refused loads may leave a template behind under the name they share.
    EXPECT_FALSE(registry.Contains("bad"));
}

TEST_F(UITemplatesTest, DirectoriesCheckTheTemplatesTheyName) {
    templates.RegisterComponent("Spawner", [](ComponentFields& fields) -> UITemplates::Build {
        // Marks the field as the name of another template so that loading can check it. The value
        // is not kept, and the build below does nothing.
        fields.TemplateName("item");
        return [](GameObject&, UIReferences&) {};
    });
    std::filesystem::create_directories(temp.Path() / "set");
    // This template names "row", which comes from the other file of the directory, so the check
    // has to take the whole set into account.
    std::ofstream(temp.Path() / "set" / "list.json")
        << R"({"components": [{"type": "Spawner", "item": "row"}]})";
    std::ofstream(temp.Path() / "set" / "row.json") << R"({"components": [{"type": "Image"}]})";
    templates.LoadDirectory(temp.Path() / "set", registry);
    EXPECT_TRUE(registry.Contains("list"));
    EXPECT_TRUE(registry.Contains("row"));

    std::filesystem::create_directories(temp.Path() / "broken");
    std::ofstream(temp.Path() / "broken" / "other.json")
        << R"({"components": [{"type": "Spawner", "item": "nothing"}]})";
    try {
        templates.LoadDirectory(temp.Path() / "broken", registry);
        ADD_FAILURE() << "a missing template was accepted";
    } catch (const UITemplateError& error) {
        // A name that no template answers to is reported at the field that holds it, like other
        // faults.
        EXPECT_EQ(error.Member(), "components[0].item");
    }
}

TEST_F(UITemplatesTest, SpritesFilesAddNamesAndRefuseUnknownOnes) {
    fixture.ui.Sprites().LoadFile(
        Write("sprites", R"({"icon_settings": {"icon": "gear"}, "panel": {"shape": "roundedRect"}})"));
    // An icon entry is a second name for an existing icon, so both lead to the same codepoint.
    EXPECT_EQ(fixture.ui.Sprites().Find("icon_settings")->codepoint,
              fixture.ui.Sprites().Find("gear")->codepoint);
    EXPECT_TRUE(fixture.ui.Sprites().Contains("panel"));
    try {
        // The first entry is good and the second is not. The whole file is refused, which is why
        // "a" must be absent afterwards.
        fixture.ui.Sprites().LoadFile(Write("sprites", R"({"a": {"icon": "gear"}, "b": {"icon": "nope"}})"));
        ADD_FAILURE() << "an unknown icon was accepted";
    } catch (const UITemplateError& error) {
        EXPECT_EQ(error.Member(), "b.icon");
    }
    EXPECT_FALSE(fixture.ui.Sprites().Contains("a"));
}

}  // namespace
}  // namespace Engine::UI
