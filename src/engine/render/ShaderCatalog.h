#pragma once
// Which of the renderer's shaders a material's shader name stands for, and how it blends. Materials
// name shaders as themes do ("blockLit", "floor"); the catalog maps each name onto the lit or the
// unlit program and onto opaque, alpha-blended or additive drawing. A material whose main colour has
// an alpha below 1 is drawn alpha-blended whatever its name says, so fading an opaque object works.
// Unknown names draw lit and opaque (logged once per name). Headless.
//
// Built-in names: lit, unlit, transparent (unlit, alpha), additive (unlit), litTransparent, and the
// names the shipped themes use: blockLit, floor, paintableFloor, platform, platformTiled (lit) and
// maze (unlit).

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace Engine {

class ShaderCatalog {
public:
    enum class Program { Lit, Unlit };
    enum class Blend { Opaque, Alpha, Additive };

    struct Entry {
        Program program = Program::Lit;
        Blend blend = Blend::Opaque;

        bool operator==(const Entry&) const = default;
    };

    ShaderCatalog();

    void Set(std::string shaderName, Entry entry);
    // The entry for a shader name (the lit opaque one for an unknown name, logged once).
    Entry Lookup(std::string_view shaderName);
    // How a material draws: its shader's entry, alpha-blended when its main colour is see-through.
    Entry ForMaterial(const Material& material);

private:
    std::map<std::string, Entry, std::less<>> _entries;
    std::set<std::string, std::less<>> _reportedUnknown;
};

}  // namespace Engine
