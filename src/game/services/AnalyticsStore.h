#pragma once
// The local SDK's analytics file, analytics.db in the data directory: one SQLite table of report rows,
// its own file beside the progress store. Every row is its own committed transaction with a full sync,
// so a row that Append returned for is kept through a killed process or a power cut. Opened for
// reading only by the designers' tool, which never creates or changes the file, and reads only a file
// whose `reports` is the game's table (never a view or anything else that computes rows), at most
// MaxValueBytes a value and a given number of rows. Native builds only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/services/AnalyticsRow.h"
#include "game/services/IAnalyticsSink.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Services {

class AnalyticsStore final : public IAnalyticsSink {
public:
    static constexpr const char* FileName = "analytics.db";
    // The longest text a report may hold when read: the game's are a few dozen bytes.
    static constexpr int MaxValueBytes = 4096;
    // The most rows Read goes through by default: years of play.
    static constexpr int64_t DefaultMaxRows = 10'000'000;

    using Error = AnalyticsError;

    enum class Mode { ReadWrite, ReadOnly };

    // ReadWrite creates the file (and missing folders) when absent; ReadOnly needs an existing file.
    // Throws Error naming the file when it cannot be opened or is not an analytics file.
    AnalyticsStore(std::filesystem::path path, Mode mode);
    ~AnalyticsStore() override;
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // Throws Error when the row could not be stored (nothing of it is kept then).
    void Append(const AnalyticsRow& row) override;
    // Every row in the order it was appended. Throws Error for a row that is not one the game writes.
    std::vector<AnalyticsRow> ReadAll() const override;

    // Each row in the order it was appended: `row` for a report, `refused` with the row's id and the
    // reason for a row that is not one the game writes (a text that is not UTF-8 or too long, a value
    // of the wrong kind, a missing time or event), and reading goes on after it. Throws Error when the
    // file cannot be read, or once maxRows rows have been gone through and more follow.
    void Read(const std::function<void(const AnalyticsRow&)>& row,
              const std::function<void(int64_t id, const std::string& why)>& refused,
              int64_t maxRows = DefaultMaxRows) const;

    const std::filesystem::path& Path() const { return _path; }

private:
    void Open(Mode mode);
    void OpenReadOnly();
    // Throws Error unless `reports` is the game's table.
    void CheckSchema() const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
};

}  // namespace Services
