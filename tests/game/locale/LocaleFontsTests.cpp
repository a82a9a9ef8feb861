// A locale's own font: fetched the first time the locale is chosen and written where the game reads
// it, answered once when it has arrived and again when the player comes back to it after another
// locale's font; one that does not come keeps the fonts at hand and is not asked for again; the
// listing is read or refused with the file's name.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/IFetchTransport.h"
#include "engine/store/TempDirectory.h"

#include "game/locale/LocaleFonts.h"

using Locale::LocaleFonts;

namespace {

// Requests by id; each ends when the test says so.
struct FakeTransport : Engine::Net::IFetchTransport {
    int Start(const std::string& url, bool keepBody, size_t) override {
        EXPECT_TRUE(keepBody);
        urls.push_back(url);
        return static_cast<int>(urls.size());
    }
    std::optional<Engine::Net::FetchEnding> Poll(int id) override {
        auto found = endings.find(urls.at(static_cast<size_t>(id - 1)));
        if (found == endings.end())
            return std::nullopt;
        Engine::Net::FetchEnding ending = found->second;
        endings.erase(found);
        return ending;
    }
    void Abort(int) override {}
    void Answer(const std::string& url, long status, std::string body) {
        endings[url] = {Engine::Net::FetchEnding::Kind::Answered, status, std::move(body), ""};
    }
    std::vector<std::string> urls;
    std::map<std::string, Engine::Net::FetchEnding> endings;
};

const std::map<std::string, std::string> kListing = {{"ja", "fonts/cjk-ja.ttf"}, {"ko", "fonts/cjk-ko.ttf"}};

class LocaleFontsTest : public ::testing::Test {
protected:
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A folder of its own: CTest runs each case in a process of its own, side by side.
    TempDirectory temp{"mergeway-locale-fonts"};
    const std::filesystem::path dir = temp.Path();
    FakeTransport transport;
    LocaleFonts fonts{kListing, transport, dir};
};

TEST_F(LocaleFontsTest, FetchesTheChosenLocalesFontOnceAndAnswersItWhenArrived) {
    EXPECT_EQ(fonts.Update("en"), std::nullopt);
    EXPECT_TRUE(transport.urls.empty()) << "a locale the shipped fonts draw fetches nothing";

    EXPECT_EQ(fonts.Update("ja"), std::nullopt);
    EXPECT_EQ(fonts.Update("ja"), std::nullopt);
    EXPECT_EQ(transport.urls, std::vector<std::string>{"fonts/cjk-ja.ttf"});
    transport.Answer("fonts/cjk-ja.ttf", 200, std::string("ja\0font", 7));
    EXPECT_EQ(fonts.Update("ja"), (dir / "cjk-ja.ttf").string());
    EXPECT_EQ(Read("cjk-ja.ttf"), std::string("ja\0font", 7));
    EXPECT_EQ(fonts.Update("ja"), std::nullopt) << "answered once";

    // Korean chosen, then Japanese again before the Korean font came: Japanese needs no new answer,
    // and the Korean font, once there, is answered when Korean is chosen again.
    EXPECT_EQ(fonts.Update("ko"), std::nullopt);
    EXPECT_EQ(fonts.Update("ja"), std::nullopt);
    transport.Answer("fonts/cjk-ko.ttf", 200, "ko font");
    EXPECT_EQ(fonts.Update("en"), std::nullopt);
    EXPECT_EQ(fonts.Update("ko"), (dir / "cjk-ko.ttf").string());
    EXPECT_EQ(fonts.Update("ja"), (dir / "cjk-ja.ttf").string());
    EXPECT_EQ(transport.urls.size(), 2u);
}

TEST_F(LocaleFontsTest, AFontThatDoesNotComeKeepsTheFontsAtHandAndIsNotAskedAgain) {
    const Engine::Net::FetchEnding offline{Engine::Net::FetchEnding::Kind::NetworkError, 0, "", "offline"};
    fonts.Update("ko");
    transport.endings["fonts/cjk-ko.ttf"] = offline;
    EXPECT_EQ(fonts.Update("ko"), std::nullopt);
    EXPECT_EQ(fonts.Update("ko"), std::nullopt);
    fonts.Update("ja");
    transport.Answer("fonts/cjk-ja.ttf", 404, "not found");
    EXPECT_EQ(fonts.Update("ja"), std::nullopt);
    EXPECT_EQ(fonts.Update("ja"), std::nullopt);
    EXPECT_EQ(transport.urls.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "cjk-ja.ttf"));
}

TEST(LocaleFonts, ReadsTheListingOrRefusesItNamingTheFile) {
    const TempDirectory temp("mergeway-locale-listing");
    const std::filesystem::path& dir = temp.Path();
    auto write = [&](const std::string& text) {
        std::ofstream(dir / "fonts.json") << text;
        return dir / "fonts.json";
    };
    EXPECT_EQ(LocaleFonts::ReadListing(write(R"({"ja": "fonts/a.ttf", "zh-Hans": "fonts/b.ttf"})")),
              (std::map<std::string, std::string>{{"ja", "fonts/a.ttf"}, {"zh-Hans", "fonts/b.ttf"}}));
    EXPECT_TRUE(LocaleFonts::ReadListing(dir / "missing.json").empty());
    for (const char* bad : {"[1, 2]", "{\"ja\": 3}", "{\"ja\": \"\"}", "{not json"}) {
        SCOPED_TRACE(bad);
        try {
            LocaleFonts::ReadListing(write(bad));
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("fonts.json"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
