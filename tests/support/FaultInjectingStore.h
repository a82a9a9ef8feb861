#pragma once
// A key-value store over another one that fails, or stops for good, at its k-th commit: the way to
// show that every prefix of a sequence of writes leaves the store consistent. A commit is a write made
// outside Atomically, or one outermost Atomically call. At the faulty commit nothing of it reaches
// the store below (an Atomically call runs its writes first, so reads inside see them, then is undone).
// Fail throws StoreError there and lets later commits through; Stop throws Stopped there and at every
// later call, as if the process had been killed between two commits.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/store/IKeyValueStore.h"
#include "engine/store/StoreError.h"

namespace TestSupport {

class FaultInjectingStore final : public Engine::IKeyValueStore {
public:
    enum class Mode { Fail, Stop };
    // Thrown from the faulty commit on, in Stop mode; not a StoreError, so no caller handles it.
    struct Stopped : std::runtime_error {
        Stopped() : std::runtime_error("the store stopped (simulated kill)") {}
    };

    // faultyCommit counts from 1; 0 never faults.
    FaultInjectingStore(Engine::IKeyValueStore& inner, int faultyCommit, Mode mode)
        : _inner(inner), _faultyCommit(faultyCommit), _mode(mode) {}

    // Commits that reached the store below.
    int Commits() const { return _commits; }
    bool HasStopped() const { return _stopped; }

    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) override {
        CheckRunning();
        return _inner.GetInt(key, defaultValue);
    }
    std::string GetString(std::string_view key, std::string_view defaultValue = "") override {
        CheckRunning();
        return _inner.GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) override {
        CheckRunning();
        return _inner.HasKey(key);
    }
    void SetInt(std::string_view key, int64_t value) override {
        Write([&] { _inner.SetInt(key, value); });
    }
    void SetString(std::string_view key, std::string_view value) override {
        Write([&] { _inner.SetString(key, value); });
    }
    void DeleteKey(std::string_view key) override {
        Write([&] { _inner.DeleteKey(key); });
    }
    void Atomically(const std::function<void()>& writes) override {
        CheckRunning();
        if (_depth > 0) {
            ++_depth;
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{_depth};
            _inner.Atomically(writes);
            return;
        }
        ++_depth;
        try {
            _inner.Atomically([&] {
                writes();
                FaultIfDue();
            });
        } catch (...) {
            --_depth;
            throw;
        }
        --_depth;
        ++_commits;
    }

private:
    void CheckRunning() const {
        if (_stopped)
            throw Stopped();
    }
    void FaultIfDue() {
        if (_commits + 1 != _faultyCommit)
            return;
        if (_mode == Mode::Stop) {
            _stopped = true;
            throw Stopped();
        }
        _faultyCommit = -1;  // only this one fails; a retry goes through
        throw Engine::StoreError("injected failure at commit " + std::to_string(_commits + 1));
    }
    void Write(const std::function<void()>& write) {
        CheckRunning();
        if (_depth > 0) {
            write();
            return;
        }
        FaultIfDue();
        write();
        ++_commits;
    }

    Engine::IKeyValueStore& _inner;
    int _faultyCommit;
    Mode _mode;
    int _commits = 0;
    int _depth = 0;
    bool _stopped = false;
};

}  // namespace TestSupport
