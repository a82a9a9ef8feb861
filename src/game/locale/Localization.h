#pragma once
// The texts a player reads, one table per locale: assets/locales/TAG.json holds
//   {"name": "Deutsch", "texts": {"level.caption": "Level {level}", "settings.title": "Einstellungen", ...}}
// with the language's own name (the settings panel's language row shows it) and every text by a stable
// id. English ("en") is the reference: every other table carries exactly its ids. Texts may hold
// placeholders in braces ("{level}") that Format fills in.
//
// One locale is current; Text asks it by id. Changing it tells the listeners at once, so labels on
// screen follow without a restart. This is plain data and lookup: nothing here draws or knows the
// engine, and the engine's text drawing knows nothing of languages.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Locale {

// A table that cannot be read or does not match the reference; the message names the file and member.
class LocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocaleTable {
    std::string tag;   // the file's stem: "pt-BR"
    std::string name;  // the language's own name: "Português (Brasil)"
    std::map<std::string, std::string, std::less<>> texts;

    // Throws LocaleError naming the file and the member.
    static LocaleTable Load(const std::filesystem::path& file);
};

class Localization {
public:
    static constexpr const char* kReference = "en";

    // The tables given, English among them; throws LocaleError when a table lacks an id of the
    // English one or carries one it has not. English is current.
    explicit Localization(std::vector<LocaleTable> tables);
    // Every *.json of the folder (assets/locales).
    static Localization LoadDirectory(const std::filesystem::path& directory);

    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;
    Localization(Localization&&) = default;
    Localization& operator=(Localization&&) = default;

    // The tags of the tables, in a fixed order: English first, the others by tag.
    const std::vector<std::string>& Tags() const { return _tags; }
    const LocaleTable* Table(std::string_view tag) const;
    const std::string& Current() const { return _current; }
    // Makes a table current and tells the listeners (also when it already was). False for an unknown
    // tag, which changes nothing.
    bool SetCurrent(std::string_view tag);

    // Whether the reference table has the id.
    bool Has(std::string_view id) const;
    // The current table's text; an unknown id reads as itself, so a missing text shows plainly.
    const std::string& Text(std::string_view id) const;
    // The text with each "{name}" replaced by its value.
    std::string Format(std::string_view id,
                       const std::vector<std::pair<std::string, std::string>>& values) const;

    // Listeners of a change of the current locale. The handle given back removes one.
    std::size_t Subscribe(std::function<void()> listener);
    void Unsubscribe(std::size_t handle);

private:
    std::vector<LocaleTable> _tables;
    std::vector<std::string> _tags;
    std::string _current;
    const LocaleTable* _currentTable = nullptr;
    std::map<std::size_t, std::function<void()>> _listeners;
    std::size_t _nextHandle = 1;
    mutable std::string _unknown;
};

// The id's text in the localization's current locale; without a localization, the id itself.
std::string Translate(const Localization* localization, std::string_view id);
// A theme's name as the player reads it: the text "theme.NAME" where the tables have one, else NAME.
std::string ThemeName(const Localization* localization, const std::string& name);

}  // namespace Locale
