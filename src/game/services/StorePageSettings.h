#pragma once
// Where the app's store page is, the "store" member of the settings file (assets/settings.json):
//   {"url": "https://play.google.com", "packageId": "com.mergeway.game"}
// The page is the store's app-details path with the package identifier as its "id" query value.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Services {

struct StorePageSettings {
    static constexpr const char* kDetailsPath = "/store/apps/details";

    std::string url = "https://play.google.com";
    std::string packageId = "com.mergeway.game";

    // url + "/store/apps/details?id=" + packageId .
    std::string PageLink() const;

    // Reads the "store" member (absent: the defaults). Throws std::invalid_argument naming the member
    // for an address that is not http or https, or a package identifier that is empty or holds
    // anything but letters, digits, '.' and '_'.
    static StorePageSettings FromJson(const nlohmann::json& settingsFile);
    static StorePageSettings Load(const std::filesystem::path& file);
};

}  // namespace Services
