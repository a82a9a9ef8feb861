/*
 * Turns the "sdk" member of the settings file into checked settings and decides which places carry
 * an advertisement. FromJson starts from the defaults, replaces a field only when its member is
 * present and not null, and throws at the first bad one, so a caller gets complete settings or
 * none. Load wraps it with the reading of the file. No member sets noAds; it has to be set on the
 * result.
 */
#include "game/services/LocalSdkSettings.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/net/WebRequest.h"

namespace Services {

namespace {

// A number of seconds from 0 to max: an advertisement that runs for ever could never be closed.
double ReadSeconds(const nlohmann::json& sdk, const char* member, double fallback, double max) {
    auto found = sdk.find(member);
    if (found == sdk.end() || found->is_null())
        return fallback;
    if (!found->is_number())
        throw std::invalid_argument(std::string("sdk.") + member + ": expected a number of seconds");
    const double seconds = found->get<double>();
    // Both ends are allowed: with a maximum of 60, 0 and 60 pass while -1 and 60.5 throw. NaN
    // needs the isfinite test because it compares false with both bounds.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > max)
        throw std::invalid_argument(std::string("sdk.") + member + ": expected 0 to " +
                                    std::to_string(static_cast<int>(max)) + " seconds, not " +
                                    Engine::Excerpt(found->dump(), 30));
    return seconds;
}

}  // namespace

bool LocalSdkSettings::IsPlaceAvailable(std::string_view place) const {
    if (noAds)
        return false;
    // One entry turns the default round: with no entries every place is available, but {"a": true}
    // leaves only a, and {"a": false} leaves none.
    if (places.empty())
        return true;
    auto found = places.find(place);
    return found != places.end() && found->second;
}

LocalSdkSettings LocalSdkSettings::FromJson(const nlohmann::json& settingsFile) {
    LocalSdkSettings settings;
    if (!settingsFile.is_object())
        throw std::invalid_argument("expected an object");
    auto sdk = settingsFile.find("sdk");
    if (sdk == settingsFile.end() || sdk->is_null())
        return settings;
    if (!sdk->is_object())
        throw std::invalid_argument("sdk: expected an object");

    // Only the type is checked here. The form is judged by LocalBrevokSdk::Start, so a malformed
    // key costs the advertisements and analytics, not the loading of the settings.
    if (auto key = sdk->find("applicationKey"); key != sdk->end() && !key->is_null()) {
        if (!key->is_string())
            throw std::invalid_argument("sdk.applicationKey: expected a text");
        settings.applicationKey = key->get<std::string>();
    }
    if (auto consent = sdk->find("dataProtection"); consent != sdk->end() && !consent->is_null()) {
        // A value that is not a text becomes an empty one, which matches none of the three names
        // and ends in the same error.
        const std::string text = consent->is_string() ? consent->get<std::string>() : std::string();
        if (text == "doesNotApply")
            settings.dataProtection = ConsentApplies::No;
        else if (text == "applies")
            settings.dataProtection = ConsentApplies::Yes;
        else if (text == "undetermined")
            settings.dataProtection = ConsentApplies::Undetermined;
        else
            throw std::invalid_argument("sdk.dataProtection: expected doesNotApply, applies or undetermined");
    }
    settings.adCountdownSeconds =
        ReadSeconds(*sdk, "adCountdownSeconds", settings.adCountdownSeconds, kMaxAdCountdownSeconds);
    settings.interstitialIntervalSeconds =
        ReadSeconds(*sdk, "interstitialIntervalSeconds", settings.interstitialIntervalSeconds,
                    kMaxInterstitialIntervalSeconds);
    if (auto places = sdk->find("places"); places != sdk->end() && !places->is_null()) {
        if (!places->is_object())
            throw std::invalid_argument("sdk.places: expected an object of place names and true or false");
        for (const auto& [place, available] : places->items()) {
            if (!available.is_boolean())
                throw std::invalid_argument("sdk.places." + Engine::Excerpt(place, 40) +
                                            ": expected true or false");
            // An empty "places" object never gets here, so it means the same as an absent one:
            // every place is available.
            settings.places[place] = available.get<bool>();
        }
    }
    if (auto support = sdk->find("supportUrl"); support != sdk->end() && !support->is_null()) {
        if (!support->is_string())
            throw std::invalid_argument("sdk.supportUrl: expected an http or https address");
        settings.supportUrl = support->get<std::string>();
        // An empty address is accepted as no support page; any other is checked now, so a bad one
        // shows at loading and not when the player asks for the page.
        if (!settings.supportUrl.empty() && !Engine::Net::IsHttpUrl(settings.supportUrl))
            throw std::invalid_argument("sdk.supportUrl: '" + Engine::Excerpt(settings.supportUrl) +
                                        "' is not an http or https address");
    }
    return settings;
}

LocalSdkSettings LocalSdkSettings::Load(const std::filesystem::path& file) {
    try {
        return FromJson(Engine::ReadJsonFile(file));
    } catch (const Engine::InputError& error) {
        // Both kinds of failure leave as std::runtime_error with the path in front, for example
        // "assets/settings.json: sdk: expected an object".
        throw std::runtime_error(file.string() + ": " + error.what());
    } catch (const std::invalid_argument& error) {
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

}  // namespace Services
