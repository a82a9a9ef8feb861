/*
 * Funnels failures into one report: exceptions become text through Describe, each message is
 * written out, and the first one also sets the failed state and raises Stopped.
 */
#include "FatalErrors.h"

#include <new>
#include <ostream>
#include <utility>

namespace App {

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

}  // namespace

FatalErrors::FatalErrors(std::ostream& errors) : _errors(errors) {
    _previous = Engine::SetUnobservedErrorHandler([this](std::exception_ptr error) { Report(error); });
}

// The handler captured this, so the previous one must be back before the object goes.
FatalErrors::~FatalErrors() {
    Engine::SetUnobservedErrorHandler(std::move(_previous));
}

void FatalErrors::Report(std::exception_ptr error) {
    if (error)
        Report(Describe(error));
}

void FatalErrors::Report(const std::string& message) {
    _errors << "mergeway: error: " << message << std::endl;
    if (_failed)
        return;
    // Set before Raise, so a subscriber that reports again only adds a line.
    _failed = true;
    _firstMessage = message;
    Stopped.Raise(message);
}

}  // namespace App
