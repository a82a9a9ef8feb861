// The web build's analytics: a bounded list of rows in its own item of the page's localStorage, next
// to (not inside) the progress store's item, as analytics.db is a file of its own beside progress.db.

#include <string>

#include "engine/store/BrowserLocalStorage.h"
#include "engine/store/LocalStorageStore.h"
#include "engine/store/StoreError.h"

#include "game/services/IAnalyticsSink.h"
#include "game/services/StoreAnalyticsSink.h"

namespace Services {

namespace {

class BrowserAnalyticsSink final : public IAnalyticsSink {
public:
    static constexpr const char* ItemName = "mergeway/analytics";

    void Append(const AnalyticsRow& row) override { _sink.Append(row); }
    std::vector<AnalyticsRow> ReadAll() const override { return _sink.ReadAll(); }

private:
    Engine::BrowserLocalStorage _storage;
    Engine::LocalStorageStore _store{_storage, ItemName};
    StoreAnalyticsSink _sink{_store};
};

}  // namespace

std::unique_ptr<IAnalyticsSink> OpenAnalyticsSink(const std::filesystem::path&) {
    try {
        return std::make_unique<BrowserAnalyticsSink>();
    } catch (const Engine::StoreError& error) {
        throw AnalyticsError(std::string("analytics cannot be kept in this browser: ") + error.what());
    }
}

}  // namespace Services
