/*
 * Turns UI templates written in JSON into functions that build trees of GameObjects. Load reads a
 * file in two passes: ParseNode checks the structure and makes a Node tree, then the reader
 * registered for each component type takes its members through ComponentFields and returns a Build
 * closure, kept on the Node. The TemplateRegistry receives a function that replays the tree on an
 * object with BuildNode and afterwards runs the deferred links between elements. Mistakes found in
 * a file are thrown as UITemplateError while loading, so component types, sprites and fonts must
 * be registered before the files that name them.
 */
#include "engine/ui/UITemplates.h"

#include <set>
#include <stdexcept>

#include "engine/core/JsonText.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/TemplateRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

using nlohmann::json;

// One parsed element, shared by the instances built from its template. The initial values are what
// an element gets when its rect, or that member of it, is absent: a size of 100 by 100, anchors
// and pivot at 0.5, no scaling, active.
struct ComponentFields::Node {
    std::string name;
    // Known from the first pass on, so CheckReference can ask what an element will carry before
    // its components are read.
    std::vector<std::string> types;
    std::vector<Node> children;
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position, size{100, 100};
    Vector2 scale{1, 1};
    float rotation = 0;
    bool active = true;
    // One entry per component in file order, filled by the second pass in Load. They run again for
    // each instance, so a Build must hold its own values and leave them unchanged.
    std::vector<UITemplates::Build> builds;
};

using Node = ComponentFields::Node;

namespace {

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}
// The root's path is empty, so its members stand without a leading dot: "rect" at the root,
// "children[1].rect" below it.
std::string MemberOf(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Walks down by names split at '/', starting below the root, so an empty path gives the root
// itself. For "panel/title" the first turn takes "panel" and leaves "title"; the second takes
// "title" and leaves nothing. A name without a match sets at to null, which ends the loop.
const Node* FindNode(const Node& root, std::string_view path) {
    const Node* at = &root;
    while (at != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Node* next = nullptr;
        for (const Node& child : at->children) {
            if (child.name == name)
                next = &child;
        }
        at = next;
    }
    return at;
}

bool ReadVector(const json& value, Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

// Builds depth first: the rectangle, then the element's components, then its children. A Build
// thus runs before the children exist, which is why links to other elements go through
// UIReferences::Defer. The caller makes the object, so the root Node's name plays no part here.
void BuildNode(const Node& node, GameObject& object, UIReferences& references) {
    auto rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(node.anchorMin, node.anchorMax);
    rect->SetPivot(node.pivot);
    rect->SetSizeDelta(node.size);
    object.Transform().SetLocalPosition({node.position.x, node.position.y, 0});
    object.Transform().SetLocalEulerAngles({0, 0, node.rotation});
    object.Transform().SetLocalScale({node.scale.x, node.scale.y, 1});
    for (const UITemplates::Build& build : node.builds)
        build(object, references);
    for (const Node& childNode : node.children) {
        std::shared_ptr<GameObject> child = object.CreateChild(childNode.name);
        BuildNode(childNode, *child, references);
    }
    // Done last, so components and children are in place before the object goes inactive.
    if (!node.active)
        object.SetActive(false);
}

}  // namespace

// ---- UIReferences ----------------------------------------------------------------------------------

GameObject& UIReferences::Object(const std::string& path) const {
    // The same walk as FindNode, but over the built objects, so paths mean the same in both. A
    // miss is a logic_error and not a UITemplateError, because it concerns the built tree and not
    // the text of a file.
    GameObject* at = &_root;
    std::string_view rest = path;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        std::shared_ptr<GameObject> child = at->FindChild(name);
        if (!child)
            throw std::logic_error("UI template has no element '" + path + "'");
        at = child.get();
    }
    return *at;
}

// Has to run once the whole tree stands; the registered function calls it after BuildNode. The
// actions run in the order they were deferred, and clearing the list keeps a second call from
// repeating them.
void UIReferences::RunDeferred() {
    for (std::size_t i = 0; i < _deferred.size(); ++i)
        _deferred[i]();
    _deferred.clear();
}

// ---- ComponentFields -------------------------------------------------------------------------------

ComponentFields::ComponentFields(const json& object, std::string path, const std::string& file,
                                 const UITemplates& templates, const Node& root)
    : _object(object), _path(std::move(path)), _file(file), _templates(templates), _root(root) {}

// Notes the name as read, which lets Finish tell known members from misspelt ones. A member
// present with the value null is still found, so the typed readers reject it instead of using
// their fallback.
const json* ComponentFields::Find(std::string_view name) {
    const auto found = _object.find(name);
    if (found == _object.end())
        return nullptr;
    _read.emplace_back(name);
    return &*found;
}

// Throws on every call, so callers can use the value right after a failed check without another
// branch. An empty member blames the component as a whole.
void ComponentFields::Fail(std::string_view member, const std::string& problem) const {
    throw UITemplateError(_file, member.empty() ? _path : Member(member), problem);
}

// Called after the component's reader has returned, to reject members that were not asked for. A
// reader must therefore ask for each member it supports, even where another setting makes it
// irrelevant: Image reads fillAmount for a simple image too, or such a file would be refused.
void ComponentFields::Finish() const {
    for (const auto& [key, value] : _object.items()) {
        if (key != "type" && std::find(_read.begin(), _read.end(), key) == _read.end())
            Fail(key, "unknown member of a " + _object.value("type", std::string("component")));
    }
}

// The typed readers share one pattern: an absent member gives the fallback, a present one of the
// wrong type fails. Ranges are left to the component readers, such as the check that fontSize is
// positive.
float ComponentFields::Float(std::string_view name, float fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    if (!value->is_number())
        Fail(name, "expected a number");
    return value->get<float>();
}

int ComponentFields::Int(std::string_view name, int fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    // The JSON library holds a number written with a decimal point as a float, so 3 passes and 3.0
    // fails.
    if (!value->is_number_integer())
        Fail(name, "expected a whole number");
    return value->get<int>();
}

bool ComponentFields::Bool(std::string_view name, bool fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    if (!value->is_boolean())
        Fail(name, "expected true or false");
    return value->get<bool>();
}

std::string ComponentFields::String(std::string_view name, const std::string& fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    if (!value->is_string())
        Fail(name, "expected a string");
    return value->get<std::string>();
}

Vector2 ComponentFields::Vec2(std::string_view name, Vector2 fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    Vector2 result;
    if (!ReadVector(*value, result))
        Fail(name, "expected [x, y]");
    return result;
}

Color ComponentFields::Color(std::string_view name, Engine::Color fallback) {
    const json* value = Find(name);
    if (value == nullptr)
        return fallback;
    std::optional<Engine::Color> color;
    // A value that is not a string leaves color empty, so it ends in the same error as text that
    // FromHex cannot read.
    if (value->is_string())
        color = Engine::Color::FromHex(value->get<std::string>());
    if (!color)
        Fail(name, R"(expected a colour "#RRGGBB" or "#RRGGBBAA")");
    return *color;
}

// The fallback goes through the same checks as a value from the file. The sprite library must be
// filled before templates load, since an unknown name is refused here and not when the element is
// drawn.
std::string ComponentFields::Sprite(std::string_view name, const std::string& fallback, bool allowEmpty) {
    const std::string sprite = String(name, fallback);
    if (sprite.empty()) {
        if (!allowEmpty)
            Fail(name, "a sprite is required");
        return sprite;
    }
    if (!_templates.System().Sprites().Contains(sprite))
        Fail(name, "no sprite named \"" + sprite + "\"");
    return sprite;
}

std::string ComponentFields::Font(std::string_view name, const std::string& fallback) {
    const std::string font = String(name, fallback);
    // An empty name passes unchecked and is handed on as it is.
    if (!font.empty() && !_templates.System().Assets().Fonts().Contains(font))
        Fail(name, "no font named \"" + font + "\"");
    return font;
}

// Checks a reference against the parsed Node tree, since no objects exist at load time. The member
// comes as a full path because a list entry carries its index, as in "targets[2]"; Fail takes a
// bare name, so the errors are thrown directly.
std::string ComponentFields::CheckReference(const json& value, const std::string& member,
                                            std::initializer_list<std::string_view> types) const {
    if (!value.is_string())
        throw UITemplateError(_file, member, "expected the path of an element of this template");
    const std::string path = value.get<std::string>();
    const Node* node = FindNode(_root, path);
    if (node == nullptr)
        throw UITemplateError(_file, member, "this template has no element \"" + path + "\"");
    // An empty list of types accepts an element of whatever kind. Otherwise one component that
    // matches one wanted kind is enough: an element with Image and Button satisfies "Graphic"
    // through its Image.
    if (types.size() > 0) {
        bool matches = false;
        for (const std::string& type : node->types) {
            for (std::string_view wanted : types)
                matches = matches || _templates.IsOfKind(type, wanted);
        }
        if (!matches) {
            std::string names;
            for (std::string_view wanted : types)
                names += (names.empty() ? "" : " or ") + std::string(wanted);
            throw UITemplateError(_file, member, "element \"" + path + "\" has no " + names);
        }
    }
    return path;
}

// Gives "" for an absent optional reference. ApplySelectable and the Toggle builder then skip the
// link, while the Slider builder hands it on to GetOptional.
std::string ComponentFields::Reference(std::string_view name, std::initializer_list<std::string_view> types,
                                       bool required) {
    const json* value = Find(name);
    if (value == nullptr) {
        if (required)
            Fail(name, "missing");
        return "";
    }
    return CheckReference(*value, Member(name), types);
}

// The result keeps the length and order of the list in the file, so an index means the same in
// both. An absent list gives an empty one.
std::vector<std::string> ComponentFields::ReferenceList(std::string_view name,
                                                        std::initializer_list<std::string_view> types) {
    std::vector<std::string> paths;
    const json* value = Find(name);
    if (value == nullptr)
        return paths;
    if (!value->is_array())
        Fail(name, "expected a list of element paths");
    // "" stands for no element at that place of the list.
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        // Tested before CheckReference, which would take an empty path as the root.
        paths.push_back(entry.is_string() && entry.get<std::string>().empty()
                            ? std::string()
                            : CheckReference(entry, Element(Member(name), i), types));
    }
    return paths;
}

// Checks just the form of the name, as the template it names may sit in a file that loads later.
// The name is queued with the file and member it came from, and LoadDirectory looks it up after
// its last file.
std::string ComponentFields::TemplateName(std::string_view name, bool required) {
    const json* value = Find(name);
    if (value == nullptr) {
        if (required)
            Fail(name, "missing");
        return "";
    }
    if (!value->is_string() || value->get<std::string>().empty())
        Fail(name, "expected a template name");
    _templates._templateNames.push_back({_file, Member(name), value->get<std::string>()});
    return value->get<std::string>();
}

// ---- built-in components ---------------------------------------------------------------------------

namespace {

// The caller picks the default for pointerTarget. Image passes true; Text reads its own with
// false, so a label takes no presses unless the file asks for it.
template <typename T>
void ReadGraphic(ComponentFields& fields, T& graphic, bool pointerTarget) {
    graphic.SetColor(fields.Color("color", Color::White()));
    graphic.SetPointerTarget(fields.Bool("pointerTarget", pointerTarget));
}

// tints must have room for three colours, in the order normal, pressed, disabled, which
// ApplySelectable hands to SetTints. The target must have a component of kind "Graphic", to match
// the Get<Graphic> made when the link is resolved.
void ReadSelectable(ComponentFields& fields, bool& interactable, std::string& target, Color tints[3]) {
    interactable = fields.Bool("interactable", true);
    target = fields.Reference("targetGraphic", {"Graphic"}, false);
    tints[0] = fields.Color("normalTint", Color::White());
    tints[1] = fields.Color("pressedTint", {0.78f, 0.78f, 0.78f, 1});
    tints[2] = fields.Color("disabledTint", {0.78f, 0.78f, 0.78f, 0.5f});
}

// Sets at once what needs no other element and defers the target graphic, which may be a child or
// a later sibling not built yet. The deferred action holds control and references by reference;
// both outlive it because RunDeferred is called within the same build. The tints are used during
// this call and need not live longer.
template <typename T>
void ApplySelectable(T& control, UIReferences& references, bool interactable, const std::string& target,
                     const Color* tints) {
    control.SetInteractable(interactable);
    control.SetTints(tints[0], tints[1], tints[2]);
    if (!target.empty()) {
        references.Defer(
            [&control, &references, target] { control.SetTargetGraphic(references.Get<Graphic>(target)); });
    }
}

// Most members left out keep the defaults of ParticleSystem::Settings; the others get the
// fallbacks written here. The simulation space is not a member of the file: it is set to Local.
ParticleSystem::Settings ReadParticles(ComponentFields& fields) {
    ParticleSystem::Settings settings;
    settings.space = ParticleSystem::SimulationSpace::Local;
    settings.duration = fields.Float("duration", settings.duration);
    settings.looping = fields.Bool("looping", settings.looping);
    settings.playOnAwake = fields.Bool("playOnAwake", settings.playOnAwake);
    settings.maxParticles = fields.Int("maxParticles", settings.maxParticles);
    settings.rateOverTime = fields.Float("rate", settings.rateOverTime);
    // Reads a pair as minimum and maximum: "lifetime": [0.5, 2] gives min 0.5 and max 2.
    auto range = [&](std::string_view name, ParticleSystem::FloatRange fallback) {
        const Vector2 value = fields.Vec2(name, {fallback.min, fallback.max});
        return ParticleSystem::FloatRange{value.x, value.y};
    };
    settings.startLifetime = range("lifetime", settings.startLifetime);
    settings.startSpeed = range("speed", settings.startSpeed);
    settings.startSize = range("size", settings.startSize);
    settings.startRotation = range("rotation", settings.startRotation);
    settings.startColor.min = fields.Color("colorMin", Color::White());
    // Falls back to the colour just read, so a file that gives colorMin alone gets one colour at
    // both ends. This needs colorMin to be read first.
    settings.startColor.max = fields.Color("colorMax", settings.startColor.min);
    const Vector2 gravity = fields.Vec2("gravity", {0, 0});
    settings.gravity = {gravity.x, gravity.y, 0};
    settings.shapeRadius = fields.Float("shapeRadius", settings.shapeRadius);
    settings.coneAngle = fields.Float("coneAngle", settings.coneAngle);
    settings.texture = fields.String("texture", settings.texture);
    if (const json* bursts = fields.Find("bursts")) {
        if (!bursts->is_array())
            fields.Fail("bursts", "expected a list of [time, count]");
        for (const json& burst : *bursts) {
            // The count has to be a whole number while the time may have a fraction: [0.5, 20] is
            // taken, [0.5, 20.5] is not. Errors name the list and not the entry.
            if (!burst.is_array() || burst.size() != 2 || !burst[0].is_number() ||
                !burst[1].is_number_integer())
                fields.Fail("bursts", "expected a list of [time, count]");
            settings.bursts.push_back({burst[0].get<float>(), burst[1].get<int>()});
        }
    }
    // On unless the file says false. Opaque white at 0 and again at 0.7 holds the colour steady,
    // and the last key takes alpha to 0 at 1, so the fade is confined to the final stretch.
    if (fields.Bool("fadeOut", true)) {
        settings.colorOverLifetime.AddKey(0, Color::White());
        settings.colorOverLifetime.AddKey(0.7f, Color::White());
        settings.colorOverLifetime.AddKey(1, {1, 1, 1, 0});
    }
    return settings;
}

// A reader runs once per component in a file and checks it; the Build it returns runs once per
// instance. A Build captures values, because the ComponentFields and the JSON behind it are gone
// by the time an instance is made. The trailing list names the kinds under which references may
// ask for the type.
void RegisterBuiltIns(UITemplates& templates) {
    templates.RegisterComponent(
        "Image",
        [](ComponentFields& fields) -> UITemplates::Build {
            // An Image attached to no object stores the values read. The Build copies it property
            // by property onto the real one, so a new property needs a line in both places.
            auto image = std::make_shared<Image>();
            ReadGraphic(fields, *image, true);
            image->SetSprite(fields.Sprite("sprite"));
            image->SetType(fields.Enum("imageType", Image::Type::Simple,
                                       {{"simple", Image::Type::Simple}, {"filled", Image::Type::Filled}}));
            image->SetFillMethod(fields.Enum("fillMethod", Image::FillMethod::Horizontal,
                                             {{"horizontal", Image::FillMethod::Horizontal},
                                              {"vertical", Image::FillMethod::Vertical},
                                              {"radial360", Image::FillMethod::Radial360}}));
            image->SetFillOrigin(fields.Int("fillOrigin", 0));
            image->SetFillClockwise(fields.Bool("fillClockwise", true));
            image->SetFillAmount(fields.Float("fillAmount", 1));
            image->SetPreserveAspect(fields.Bool("preserveAspect", false));
            image->SetCornerRadius(fields.Float("cornerRadius", -1));
            return [image](GameObject& object, UIReferences&) {
                auto made = object.AddComponent<Image>();
                made->SetColor(image->Color());
                made->SetPointerTarget(image->PointerTarget());
                made->SetSprite(image->SpriteName());
                made->SetType(image->GetType());
                made->SetFillMethod(image->GetFillMethod());
                made->SetFillOrigin(image->FillOriginIndex());
                made->SetFillClockwise(image->FillClockwise());
                made->SetFillAmount(image->FillAmount());
                made->SetPreserveAspect(image->PreserveAspect());
                made->SetCornerRadius(image->CornerRadius());
            };
        },
        {"Graphic"});

    templates.RegisterComponent("Text",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    const std::string text = fields.String("text");
                                    const std::string font = fields.Font("font");
                                    const float size = fields.Float("fontSize", 40);
                                    // The negated form refuses NaN as well as 0 and negative
                                    // sizes.
                                    if (!(size > 0))
                                        fields.Fail("fontSize", "must be positive");
                                    const Color color = fields.Color("color", Color::White());
                                    const bool pointerTarget = fields.Bool("pointerTarget", false);
                                    const bool wrap = fields.Bool("wrap", false);
                                    const bool shrink = fields.Bool("shrinkToFit", true);
                                    const Text::Alignment alignment =
                                        fields.Enum("alignment", Text::Alignment::MiddleCenter,
                                                    {{"topLeft", Text::Alignment::TopLeft},
                                                     {"topCenter", Text::Alignment::TopCenter},
                                                     {"topRight", Text::Alignment::TopRight},
                                                     {"middleLeft", Text::Alignment::MiddleLeft},
                                                     {"middleCenter", Text::Alignment::MiddleCenter},
                                                     {"middleRight", Text::Alignment::MiddleRight},
                                                     {"bottomLeft", Text::Alignment::BottomLeft},
                                                     {"bottomCenter", Text::Alignment::BottomCenter},
                                                     {"bottomRight", Text::Alignment::BottomRight}});
                                    return [=](GameObject& object, UIReferences&) {
                                        auto label = object.AddComponent<Text>(text);
                                        label->SetFont(font);
                                        label->SetFontSize(size);
                                        label->SetColor(color);
                                        label->SetPointerTarget(pointerTarget);
                                        label->SetWrap(wrap);
                                        label->SetShrinkToFit(shrink);
                                        label->SetAlignment(alignment);
                                    };
                                },
                                {"Graphic"});

    templates.RegisterComponent("Button",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    bool interactable;
                                    std::string target;
                                    std::array<Color, 3> tints;
                                    ReadSelectable(fields, interactable, target, tints.data());
                                    // The closure has its own copy of the tints, so the pointer
                                    // from data() is valid for the call to ApplySelectable.
                                    return [=](GameObject& object, UIReferences& references) {
                                        auto button = object.AddComponent<Button>();
                                        ApplySelectable(*button, references, interactable, target,
                                                        tints.data());
                                    };
                                },
                                {"Selectable"});

    templates.RegisterComponent(
        "Toggle",
        [](ComponentFields& fields) -> UITemplates::Build {
            bool interactable;
            std::string target;
            std::array<Color, 3> tints;
            ReadSelectable(fields, interactable, target, tints.data());
            const bool isOn = fields.Bool("isOn", true);
            const std::string check = fields.Reference("checkGraphic", {"Graphic"}, false);
            return [=](GameObject& object, UIReferences& references) {
                auto toggle = object.AddComponent<Toggle>();
                ApplySelectable(*toggle, references, interactable, target, tints.data());
                toggle->SetIsOnWithoutNotify(isOn);
                // The state is set now and the check graphic linked later, so SetCheckGraphic
                // meets a toggle that already has its isOn value. A raw pointer is enough, as the
                // object holds the component and the action runs before the build ends.
                if (!check.empty()) {
                    Toggle* raw = toggle.get();
                    references.Defer(
                        [raw, &references, check] { raw->SetCheckGraphic(references.Get<Graphic>(check)); });
                }
            };
        },
        {"Selectable"});

    templates.RegisterComponent("Slider",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    bool interactable;
                                    std::string target;
                                    std::array<Color, 3> tints;
                                    ReadSelectable(fields, interactable, target, tints.data());
                                    const float min = fields.Float("minValue", 0);
                                    const float max = fields.Float("maxValue", 1);
                                    // Equal limits are allowed. minValue 2 without a maxValue
                                    // fails, because it is compared with the default of 1.
                                    if (!(min <= max))
                                        fields.Fail("maxValue", "must not be below minValue");
                                    // Defaults to the lower limit, so a file that moves the range
                                    // needs no value: with a range of 5 to 10 it is 5.
                                    const float value = fields.Float("value", min);
                                    const bool whole = fields.Bool("wholeNumbers", false);
                                    // No kinds are asked for, because BuildNode gives each element
                                    // a RectTransform and so any element will do.
                                    const std::string fill = fields.Reference("fillRect", {}, false);
                                    const std::string handle = fields.Reference("handleRect", {}, false);
                                    return [=](GameObject& object, UIReferences& references) {
                                        auto slider = object.AddComponent<Slider>();
                                        ApplySelectable(*slider, references, interactable, target,
                                                        tints.data());
                                        // Range and whole-number mode go in before the value, so
                                        // the value is set with its limits in place.
                                        slider->SetRange(min, max);
                                        slider->SetWholeNumbers(whole);
                                        slider->SetValueWithoutNotify(value);
                                        Slider* raw = slider.get();
                                        // Fill and handle may be children of the slider, which are
                                        // built after its components, so the lookup has to wait. A
                                        // path the file left out arrives here as "".
                                        references.Defer([raw, &references, fill, handle] {
                                            raw->SetFillRect(references.GetOptional<RectTransform>(fill));
                                            raw->SetHandleRect(references.GetOptional<RectTransform>(handle));
                                        });
                                    };
                                },
                                {"Selectable"});

    templates.RegisterComponent("CanvasGroup", [](ComponentFields& fields) -> UITemplates::Build {
        const float alpha = fields.Float("alpha", 1);
        const bool interactable = fields.Bool("interactable", true);
        const bool blocks = fields.Bool("blocksPointer", true);
        return [=](GameObject& object, UIReferences&) {
            auto group = object.AddComponent<CanvasGroup>();
            group->SetAlpha(alpha);
            group->SetInteractable(interactable);
            group->SetBlocksPointer(blocks);
        };
    });

    templates.RegisterComponent("Canvas", [](ComponentFields& fields) -> UITemplates::Build {
        const float factor = fields.Float("scaleFactor", 1);
        if (!(factor > 0))
            fields.Fail("scaleFactor", "must be positive");
        const float reference = fields.Float("referenceHeight", 0);
        // Unlike the scale factor, 0 is allowed here and is the default.
        if (!(reference >= 0))
            fields.Fail("referenceHeight", "must not be negative");
        const int order = fields.Int("sortingOrder", 0);
        return [=](GameObject& object, UIReferences&) {
            auto canvas = object.AddComponent<Canvas>();
            canvas->SetScaleFactor(factor);
            canvas->SetReferenceHeight(reference);
            canvas->SetSortingOrder(order);
        };
    });

    templates.RegisterComponent("UIParticles",
                                [](ComponentFields& fields) -> UITemplates::Build {
                                    const float scale = fields.Float("scale", 100);
                                    if (!(scale > 0))
                                        fields.Fail("scale", "must be positive");
                                    const Color color = fields.Color("color", Color::White());
                                    const ParticleSystem::Settings settings = ReadParticles(fields);
                                    return [=](GameObject& object, UIReferences&) {
                                        // One component of the file becomes two on the object: a
                                        // ParticleSystem with the settings, taken out of world
                                        // drawing, and a UIParticles with scale and color. As the
                                        // type is registered under "Graphic", a control can name
                                        // it as its target.
                                        auto system = object.AddComponent<ParticleSystem>(settings);
                                        system->SetDrawnInWorld(false);
                                        auto particles = object.AddComponent<UIParticles>();
                                        particles->SetScale(scale);
                                        particles->SetColor(color);
                                    };
                                },
                                {"Graphic"});
}

}  // namespace

// ---- UITemplates -----------------------------------------------------------------------------------

UITemplates::UITemplates(UISystem& ui) : _ui(ui) {
    // Built-in types go in first, so a later registration under one of their names is refused as a
    // duplicate.
    RegisterBuiltIns(*this);
}

// Kinds are further names the type answers to in references, such as "Graphic" for Image. A type
// has to be registered before a file that uses it loads, since ParseNode refuses unknown ones.
// Registering a name twice throws and keeps the first entry.
void UITemplates::RegisterComponent(std::string type, Reader reader, std::vector<std::string> kinds) {
    if (type.empty() || !reader)
        throw std::invalid_argument("a UI component type needs a name and a reader");
    if (_readers.contains(type))
        throw std::invalid_argument("UI component type \"" + type + "\" is registered already");
    _readers.emplace(std::move(type), Entry{std::move(reader), std::move(kinds)});
}

// A type matches its own name and the kinds in its list; kinds of kinds are not followed. An
// unregistered type matches its own name alone.
bool UITemplates::IsOfKind(std::string_view type, std::string_view kind) const {
    if (type == kind)
        return true;
    const auto found = _readers.find(type);
    if (found == _readers.end())
        return false;
    return std::find(found->second.kinds.begin(), found->second.kinds.end(), kind) !=
           found->second.kinds.end();
}

namespace {

// The structure of one element: names, rectangle, children; components are read afterwards.
Node ParseNode(const json& value, const std::string& path, const std::string& file,
               const UITemplates& templates, bool isRoot) {
    if (!value.is_object())
        throw UITemplateError(file, path, "an element must be an object");
    Node node;
    // Unknown keys are refused, so a misspelt member is an error and not a silent default.
    for (const auto& [key, member] : value.items()) {
        if (key != "name" && key != "rect" && key != "active" && key != "components" && key != "children")
            throw UITemplateError(file, MemberOf(path, key), "unknown member of an element");
    }
    // Names are the steps of a reference path, so a '/' inside one would split it in two and an
    // empty one could not be addressed.
    if (const auto name = value.find("name"); name != value.end()) {
        if (!name->is_string() || name->get<std::string>().empty() ||
            name->get<std::string>().find('/') != std::string::npos)
            throw UITemplateError(file, MemberOf(path, "name"), "expected a name without '/'");
        node.name = name->get<std::string>();
    } else if (!isRoot) {
        // The root may go without a name: paths start below it, and the object it is built on
        // comes from the caller.
        throw UITemplateError(file, MemberOf(path, "name"), "missing");
    }
    if (const auto active = value.find("active"); active != value.end()) {
        if (!active->is_boolean())
            throw UITemplateError(file, MemberOf(path, "active"), "expected true or false");
        node.active = active->get<bool>();
    }
    if (const auto rect = value.find("rect"); rect != value.end()) {
        const std::string rectPath = MemberOf(path, "rect");
        if (!rect->is_object())
            throw UITemplateError(file, rectPath, "expected an object");
        for (const auto& [key, member] : rect->items()) {
            // Picks the field the key fills. Null stands both for an unknown key and for rotation,
            // a single number, which is why rotation is tested first.
            Vector2* target = key == "anchorMin"   ? &node.anchorMin
                              : key == "anchorMax" ? &node.anchorMax
                              : key == "pivot"     ? &node.pivot
                              : key == "position"  ? &node.position
                              : key == "size"      ? &node.size
                              : key == "scale"     ? &node.scale
                                                   : nullptr;
            if (key == "rotation") {
                if (!member.is_number())
                    throw UITemplateError(file, MemberOf(rectPath, key), "expected degrees");
                node.rotation = member.get<float>();
            } else if (target == nullptr) {
                throw UITemplateError(file, MemberOf(rectPath, key), "unknown member of a rect");
            } else if (!ReadVector(member, *target)) {
                throw UITemplateError(file, MemberOf(rectPath, key), "expected [x, y]");
            }
        }
    }
    if (const auto components = value.find("components"); components != value.end()) {
        const std::string listPath = MemberOf(path, "components");
        if (!components->is_array())
            throw UITemplateError(file, listPath, "expected a list of components");
        // Checks and keeps just the types; the other members wait for the second pass in Load,
        // which relies on these checks when it looks up the reader.
        for (std::size_t i = 0; i < components->size(); ++i) {
            const json& component = (*components)[i];
            const std::string at = Element(listPath, i);
            if (!component.is_object())
                throw UITemplateError(file, at, "a component must be an object");
            const auto type = component.find("type");
            if (type == component.end() || !type->is_string())
                throw UITemplateError(file, MemberOf(at, "type"), "missing component type");
            if (!templates.HasComponent(type->get<std::string>()))
                throw UITemplateError(file, MemberOf(at, "type"),
                                      "unknown component \"" + type->get<std::string>() + "\"");
            node.types.push_back(type->get<std::string>());
        }
    }
    if (const auto children = value.find("children"); children != value.end()) {
        const std::string listPath = MemberOf(path, "children");
        if (!children->is_array())
            throw UITemplateError(file, listPath, "expected a list of elements");
        std::set<std::string> names;
        for (std::size_t i = 0; i < children->size(); ++i) {
            // An entry either becomes a child or throws, so node.children has the same indexes as
            // the JSON list. The second pass walks the two side by side and needs this.
            Node child = ParseNode((*children)[i], Element(listPath, i), file, templates, false);
            // insert reports false when the name is already there. Uniqueness holds among siblings
            // alone: "left/icon" and "right/icon" can both exist, as their paths differ.
            if (!names.insert(child.name).second)
                throw UITemplateError(file, MemberOf(Element(listPath, i), "name"),
                                      "another child is named \"" + child.name + "\"");
            node.children.push_back(std::move(child));
        }
    }
    return node;
}

}  // namespace

// Registering comes last, so a file with an error throws before the registry is touched. The JSON
// is local to this call; what the registered function needs lives in the Node tree and its Builds.
void UITemplates::Load(const std::filesystem::path& file, const std::string& name,
                       TemplateRegistry& registry) {
    const std::string fileName = file.string();
    json value;
    try {
        value = ReadJsonFile(file);
    } catch (const InputError& error) {
        // Turned into the error type the other mistakes use, with an empty member because the file
        // as a whole is at fault.
        throw UITemplateError(fileName, "", error.what());
    }
    auto root = std::make_shared<Node>(ParseNode(value, "", fileName, *this, true));
    // Components second, so their references can name any element of the tree.
    auto readComponents = [&](auto& self, Node& node, const json& element, const std::string& path) -> void {
        // A lambda cannot name itself, so it receives itself as self for the recursion into
        // children.
        if (const auto components = element.find("components"); components != element.end()) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                const json& component = (*components)[i];
                ComponentFields fields(component, Element(MemberOf(path, "components"), i), fileName, *this,
                                       *root);
                // ParseNode has made sure that the type is a string and is registered, so the
                // result of find needs no test.
                const Entry& entry = _readers.find(component["type"].get<std::string>())->second;
                Build build = entry.reader(fields);
                fields.Finish();
                node.builds.push_back(std::move(build));
            }
        }
        if (const auto children = element.find("children"); children != element.end()) {
            for (std::size_t i = 0; i < children->size(); ++i)
                self(self, node.children[i], (*children)[i], Element(MemberOf(path, "children"), i));
        }
    };
    readComponents(readComponents, *root, value, "");
    // Runs for each instance and shares ownership of the tree, which keeps it alive after Load.
    // The deferred links come after BuildNode because they look up elements that have to exist.
    // UIReferences lives for one build, so links resolve within their own instance.
    registry.Register(name, [root](GameObject& object) {
        UIReferences references(object);
        BuildNode(*root, object, references);
        references.RunDeferred();
    });
}

// Checks the queued template names after the last file, so files may name each other in either
// order, even in a circle.
void UITemplates::LoadDirectory(const std::filesystem::path& directory, TemplateRegistry& registry) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A directory that cannot be opened sets error and yields no entries; the test after the loop
    // reports it. Subdirectories are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (error)
        throw UITemplateError(directory.string(), "", "cannot be read: " + error.message());
    // Directory listings come in no specified order; sorting makes the load order, and with it the
    // first error reported, repeatable.
    std::sort(files.begin(), files.end());
    // The file name without its extension becomes the template's name: "shop.json" registers
    // "shop".
    for (const std::filesystem::path& file : files)
        Load(file, file.stem().string(), registry);
    // Looked up in the registry and not in the list of files, so templates registered by other
    // means count too.
    for (const Pending& pending : _templateNames) {
        if (!registry.Contains(pending.name))
            throw UITemplateError(pending.file, pending.member, "no template named \"" + pending.name + "\"");
    }
    _templateNames.clear();
}

}  // namespace Engine::UI
