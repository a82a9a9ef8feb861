/*
 * Maps a material to a program and a blend. The constructor seeds the name table, Set adds or
 * overrides entries, and ForMaterial resolves the shader name through Lookup before it adjusts the
 * blend. Lookup cannot be const, because it remembers the unknown names it has already warned
 * about.
 */
#include "engine/render/ShaderCatalog.h"

#include "engine/core/Log.h"

namespace Engine {

ShaderCatalog::ShaderCatalog() {
    const Entry lit{Program::Lit, Blend::Opaque};
    const Entry unlit{Program::Unlit, Blend::Opaque};
    for (const char* name : {"lit", "blockLit", "floor", "paintableFloor", "platform", "platformTiled"})
        Set(name, lit);
    for (const char* name : {"unlit", "maze"})
        Set(name, unlit);
    Set("transparent", {Program::Unlit, Blend::Alpha});
    Set("additive", {Program::Unlit, Blend::Additive});
    Set("litTransparent", {Program::Lit, Blend::Alpha});
}

void ShaderCatalog::Set(std::string shaderName, Entry entry) {
    _entries.insert_or_assign(std::move(shaderName), entry);
}

ShaderCatalog::Entry ShaderCatalog::Lookup(std::string_view shaderName) {
    auto found = _entries.find(shaderName);
    if (found != _entries.end())
        return found->second;
    if (_reportedUnknown.emplace(shaderName).second)
        Log::Warning("no shader named '" + std::string(shaderName) + "'; drawing it lit");
    return {};
}

ShaderCatalog::Entry ShaderCatalog::ForMaterial(const Material& material) {
    Entry entry =
        Lookup(material.Shader().empty() ? std::string_view("lit") : std::string_view(material.Shader()));
    // Only an opaque entry changes: "lit" with alpha 0.5 becomes lit and alpha-blended, while
    // "additive" at the same alpha stays additive.
    if (entry.blend == Blend::Opaque && material.MainColor().a < 1.0f)
        entry.blend = Blend::Alpha;
    return entry;
}

}  // namespace Engine
