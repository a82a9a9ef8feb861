/*
 * Builds the text of a description error from the file, the member at fault and the problem.
 */
#include "game/effects/EffectLoadError.h"

#include <utility>

namespace Effects {

namespace {

std::string Describe(const std::string& file, const std::string& member, const std::string& problem) {
    // An empty member stands for the file as a whole: "a.json: an effect needs a name", against
    // "a.json: member 'pool': unknown member".
    if (member.empty())
        return file + ": " + problem;
    return file + ": member '" + member + "': " + problem;
}

}  // namespace

EffectLoadError::EffectLoadError(std::string file, std::string member, const std::string& problem)
    : std::runtime_error(Describe(file, member, problem)),
      _file(std::move(file)),
      _member(std::move(member)) {}

}  // namespace Effects
