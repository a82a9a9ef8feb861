#pragma once
// The local SDK's analytics file, analytics.db in the data directory: one SQLite table of report rows,
// its own file beside the progress store. Every row is its own committed transaction with a full sync,
// so a row that Append returned for is kept through a killed process or a power cut. Opened for
// reading only by the designers' tool, which never creates or changes the file. Native builds only.

#include <filesystem>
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
    // Every row in the order it was appended.
    std::vector<AnalyticsRow> ReadAll() const override;

    const std::filesystem::path& Path() const { return _path; }

private:
    void Open(Mode mode);
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
};

}  // namespace Services
