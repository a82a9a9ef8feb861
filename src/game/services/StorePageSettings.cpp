/*
 * Turns the "store" member of a settings file into a checked address and package identifier, and
 * joins the two into the page's link. Load reads the file and passes it to FromJson, which starts
 * from the defaults and throws at the first member that does not fit; Load puts the file's path in
 * front of that message. PageLink checks nothing itself, so fields set by hand go into the link as
 * they are.
 */
#include "game/services/StorePageSettings.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/net/WebRequest.h"

namespace Services {

namespace {

std::string ReadText(const nlohmann::json& store, const char* name, const std::string& fallback) {
    auto found = store.find(name);
    if (found == store.end() || found->is_null())
        return fallback;
    if (!found->is_string())
        throw std::invalid_argument(std::string("store.") + name + ": expected a text");
    return found->get<std::string>();
}

bool IsPackageId(const std::string& id) {
    // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
    // 127; hence the unsigned char.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_';
    });
}

}  // namespace

std::string StorePageSettings::PageLink() const {
    std::string base = url;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kDetailsPath + "?id=" + packageId;
}

StorePageSettings StorePageSettings::FromJson(const nlohmann::json& settingsFile) {
    StorePageSettings settings;
    if (!settingsFile.is_object())
        throw std::invalid_argument("expected an object");
    auto store = settingsFile.find("store");
    if (store == settingsFile.end() || store->is_null())
        return settings;
    if (!store->is_object())
        throw std::invalid_argument("store: expected an object");
    settings.url = ReadText(*store, "url", settings.url);
    // PageLink appends a path and a query of its own; after a '?' or '#' already in the address
    // they would no longer be read as such.
    if (!Engine::Net::IsHttpUrl(settings.url) || settings.url.find_first_of("?#") != std::string::npos)
        throw std::invalid_argument("store.url: expected an http or https address without a query");
    settings.packageId = ReadText(*store, "packageId", settings.packageId);
    if (!IsPackageId(settings.packageId))
        throw std::invalid_argument("store.packageId: expected letters, digits, '.' and '_'");
    return settings;
}

StorePageSettings StorePageSettings::Load(const std::filesystem::path& file) {
    try {
        return FromJson(Engine::ReadJsonFile(file));
    } catch (const std::exception& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace Services
