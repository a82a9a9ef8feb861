/*
 * Reads each locale's JSON into a table and answers text lookups from whichever table is current.
 * LoadDirectory turns a folder's files into tables through LocaleTable::Load, and the Localization
 * constructor then refuses the set unless every table carries the same ids as English. That check
 * lets Has ask the English table alone while Text asks the current one. SetCurrent moves the
 * current table first and then calls the subscribed listeners, which read the new texts back
 * through Text.
 */
#include "game/locale/Localization.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

namespace Locale {

LocaleTable LocaleTable::Load(const std::filesystem::path& file) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw LocaleError(where + ": cannot be read");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw LocaleError(where + ": not valid JSON: " + error.what());
    }
    if (!json.is_object())
        throw LocaleError(where + ": expected an object with \"name\" and \"texts\"");
    LocaleTable table;
    table.tag = file.stem().string();
    for (const auto& [member, value] : json.items()) {
        if (member == "name") {
            if (!value.is_string() || value.get<std::string>().empty())
                throw LocaleError(where + ": member 'name': expected the language's own name");
            table.name = value.get<std::string>();
        } else if (member == "texts") {
            // The check has to come before items(), which would also walk an array and yield "0",
            // "1" and so on as ids.
            if (!value.is_object())
                throw LocaleError(where + ": member 'texts': expected an object of texts by id");
            for (const auto& [id, text] : value.items()) {
                if (!text.is_string())
                    throw LocaleError(where + ": member 'texts." + id + "': expected a text");
                table.texts.emplace(id, text.get<std::string>());
            }
        } else {
            throw LocaleError(where + ": unknown member '" + member + "'");
        }
    }
    // An empty name was refused in the loop, so an empty one here means the member never appeared.
    // A file without "texts" passes here with no ids and is caught by the constructor's comparison
    // with English.
    if (table.name.empty())
        throw LocaleError(where + ": member 'name' is missing");
    return table;
}

Localization::Localization(std::vector<LocaleTable> tables) : _tables(std::move(tables)) {
    // English sorts before everything else and the rest go by tag: "de", "pt-BR", "en" becomes
    // "en", "de", "pt-BR". Has and the checks below rely on English being at the front.
    std::sort(_tables.begin(), _tables.end(), [](const LocaleTable& a, const LocaleTable& b) {
        return (a.tag == kReference) != (b.tag == kReference) ? a.tag == kReference : a.tag < b.tag;
    });
    if (_tables.empty() || _tables.front().tag != kReference)
        throw LocaleError(std::string("no locale table \"") + kReference + "\" among the locales");
    const LocaleTable& reference = _tables.front();
    for (const LocaleTable& table : _tables) {
        // Two passes are needed: this one finds ids the table lacks, the next one ids that English
        // lacks. English itself passes both trivially.
        for (const auto& [id, text] : reference.texts) {
            if (!table.texts.contains(id))
                throw LocaleError(table.tag + ".json: member 'texts." + id + "' is missing");
        }
        for (const auto& [id, text] : table.texts) {
            if (!reference.texts.contains(id))
                throw LocaleError(table.tag + ".json: member 'texts." + id + "': no such id in " +
                                  kReference + ".json");
        }
        _tags.push_back(table.tag);
    }
    _current = kReference;
    // Points into _tables, so the vector must not grow or be reordered from here on.
    _currentTable = &_tables.front();
}

Localization Localization::LoadDirectory(const std::filesystem::path& directory) {
    std::vector<LocaleTable> tables;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.path().extension() == ".json")
            tables.push_back(LocaleTable::Load(entry.path()));
    }
    // A folder that cannot be opened gives an end iterator, so the loop runs zero times and the
    // failure shows only here.
    if (error)
        throw LocaleError(directory.string() + ": cannot be read: " + error.message());
    return Localization(std::move(tables));
}

const LocaleTable* Localization::Table(std::string_view tag) const {
    for (const LocaleTable& table : _tables) {
        if (table.tag == tag)
            return &table;
    }
    return nullptr;
}

bool Localization::SetCurrent(std::string_view tag) {
    const LocaleTable* table = Table(tag);
    if (table == nullptr)
        return false;
    _currentTable = table;
    // Both members change before any listener runs, because listeners call Text and must get the
    // new locale.
    _current = table->tag;
    // A listener may unsubscribe itself (a label destroyed by another's change): walk a copy.
    const auto listeners = _listeners;
    // The lookup in the live map skips a listener that an earlier one removed during this walk.
    // One added during the walk is not called, as the copy lacks it.
    for (const auto& [handle, listener] : listeners) {
        if (_listeners.contains(handle))
            listener();
    }
    return true;
}

bool Localization::Has(std::string_view id) const {
    return _tables.front().texts.contains(id);
}

const std::string& Localization::Text(std::string_view id) const {
    const auto found = _currentTable->texts.find(id);
    if (found != _currentTable->texts.end())
        return found->second;
    // The id is kept in a member so that a reference can be returned. The next unknown id
    // overwrites it, so copy the result if it must last.
    _unknown = id;
    return _unknown;
}

std::string Localization::Format(std::string_view id,
                                 const std::vector<std::pair<std::string, std::string>>& values) const {
    std::string text = Text(id);
    for (const auto& [name, value] : values) {
        const std::string placeholder = "{" + name + "}";
        // The search resumes behind the inserted value: "Level {level}" with "12" is replaced at 6
        // and searched again from 8. Otherwise a value containing its own placeholder would be
        // replaced forever.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::size_t Localization::Subscribe(std::function<void()> listener) {
    // Handles start at 1 and are not reused, so 0 is free to mean "not subscribed", as
    // LocalizedText uses it.
    const std::size_t handle = _nextHandle++;
    _listeners.emplace(handle, std::move(listener));
    return handle;
}

void Localization::Unsubscribe(std::size_t handle) {
    _listeners.erase(handle);
}

std::string Translate(const Localization* localization, std::string_view id) {
    return localization != nullptr ? localization->Text(id) : std::string(id);
}

std::string ThemeName(const Localization* localization, const std::string& name) {
    const std::string id = "theme." + name;
    // Has is asked first because Text would return the id "theme.NAME" itself for a theme without
    // a text.
    return localization != nullptr && localization->Has(id) ? localization->Text(id) : name;
}

}  // namespace Locale
