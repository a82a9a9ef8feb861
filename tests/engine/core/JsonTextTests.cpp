// The shared way in for JSON texts and input files: every bad input is one InputError line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/JsonText.h"

using Engine::InputError;
using Engine::InputLimits;

namespace {

namespace fs = std::filesystem;

// Nested(3) is "[[[1]]]": the depth counts the brackets, not the value inside.
std::string Nested(size_t depth, const std::string& inside = "1") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST(JsonTextTest, BadTextsGiveOneLineNamingTheMember) {
    // `says` is only a fragment to look for, so the rest of the message may change without
    // touching the table.
    struct Case {
        std::string text;
        std::string says;
    };
    // 1e400 is past the largest double, about 1.8e308, and so overflows. The lengths 13 and 7
    // given to std::string count the NUL bytes; without them the text would end at the first NUL
    // and the cases would test something else.
    const Case cases[] = {
        {R"({"size":{"x":1e400,"y":5}})", "at member 'size.x': number overflow"},
        {R"({"a":[0,-1e400]})", "at member 'a[1]': number overflow"},
        {"{\"size\":{\"x\":1" + std::string(10000, '0') + "e400}}", "at member 'size.x'"},
        {R"({"unknown":)" + Nested(100000) + "}", "nested deeper than 64 levels"},
        {R"({"a":[1,2,)", "at member 'a[2]'"},
        // Member names come from the input: shown on one line and cut short.
        {"{\"a\\nb\":[1,", "at member 'a\\x0ab[1]'"},
        {"{\"" + std::string(5000, 'k') + "\":1e400}", "at member '" + std::string(40, 'k') + "...'"},
        {"", "unexpected end of input"},
        {"{\"a\":\"\xff\"}", "at member 'a'"},
        {"[1] 2", "not valid JSON"},
        // The library would stop at a NUL byte and take what follows for the end of the text.
        {std::string("{\"a\":1}\0{\"b\":", 13), "a NUL byte at line 1"},
        {std::string("[1,\n2]\0", 7), "a NUL byte at line 2"},
        {std::string("[\"a\0b\"]", 7), "a NUL byte at line 1"},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseJson(c.text);
            // Reached only when the text was accepted. It records the failure and lets the
            // remaining cases run; the cut keeps a text of 100,000 brackets out of the output.
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 80);
        } catch (const InputError& error) {
            const std::string message = error.what();
            // rfind with position 0 can match only at the start, so this is a "starts with" check.
            EXPECT_EQ(message.rfind("not valid JSON", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // Holds even for the cases with 5000 and 10,000 repeated characters, so what is quoted
            // from the input must be cut.
            EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        }
    }
    // The other JSON type of the template has to refuse overflow in the same way.
    EXPECT_THROW(Engine::ParseJson<nlohmann::ordered_json>(R"({"x":1e400})"), InputError);
}

TEST(JsonTextTest, NestingUpToTheLimitAndBracketsInStringsAreFine) {
    // The limit itself is allowed, one more level is not (objects and arrays count alike).
    EXPECT_EQ(InputLimits::kMaxJsonDepth, 64u);
    // dump() writes no spaces, so an accepted text comes back exactly as it went in.
    EXPECT_EQ(Engine::ParseJson(Nested(InputLimits::kMaxJsonDepth)).dump(),
              Nested(InputLimits::kMaxJsonDepth));
    EXPECT_THROW(Engine::ParseJson(Nested(InputLimits::kMaxJsonDepth + 1)), InputError);
    std::string objects = "1";
    // Built from the inside out: depth 1 gives {"a":1}, depth 2 gives [{"a":1}], and so on to 64
    // levels. The array added around it below is the 65th.
    for (size_t depth = 1; depth <= InputLimits::kMaxJsonDepth; ++depth)
        objects = (depth % 2 == 0 ? "[" : "{\"a\":") + objects + (depth % 2 == 0 ? "]" : "}");
    EXPECT_NO_THROW(Engine::ParseJson(objects));
    EXPECT_THROW(Engine::ParseJson("[" + objects + "]"), InputError);
    // The escaped quote must not end the string for whatever counts the depth, or the braces after
    // it would count as nesting. The text holds 1000 brackets, one quote and two braces: 1003
    // characters.
    const std::string brackets = R"({"text":")" + std::string(1000, '[') + R"(\"{{"})";
    EXPECT_EQ(Engine::ParseJson(brackets)["text"].get<std::string>().size(), 1003u);
    EXPECT_EQ(Engine::ParseJson("1e308").get<double>(), 1e308);
}

class InputFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory;
        // anything left under the same name is removed first.
        _dir = fs::path(testing::TempDir()) / ("json_text_" + std::to_string(getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path _dir;
};

TEST_F(InputFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path small = _dir / "small.json";
    std::ofstream(small) << R"({"a":1})";
    EXPECT_EQ(Engine::ReadInputFile(small), R"({"a":1})");
    EXPECT_EQ(Engine::ReadJsonFile(small)["a"], 1);
    // The file is exactly 7 bytes long, so the limit is inclusive; the first case below refuses it
    // at 6.
    EXPECT_EQ(Engine::ReadInputFile(small, 7), R"({"a":1})");

    struct Case {
        fs::path file;
        uintmax_t limit;
        std::string says;
    };
    std::vector<Case> cases = {
        {small, 6, "is larger than the limit of 6 bytes"},
        {_dir, InputLimits::kMaxFileBytes, "is a directory"},
        {"/dev/zero", InputLimits::kMaxFileBytes, "is not a regular file"},
        {_dir / "missing.json", InputLimits::kMaxFileBytes, "cannot open: No such file"},
    };
#ifndef __EMSCRIPTEN__
    // The web build's file system (the host's, through Node) makes no named pipes.
    const fs::path fifo = _dir / "pipe";
    // Opening a pipe for reading normally blocks until a writer appears, so the type has to be
    // found out without such an open, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, InputLimits::kMaxFileBytes, "is not a regular file"});
#endif
    for (const Case& c : cases) {
        try {
            Engine::ReadInputFile(c.file, c.limit);
            ADD_FAILURE() << "read " << c.file;
        } catch (const InputError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST_F(InputFileTest, TheDefaultLimitIsSixteenMegabytes) {
    const fs::path big = _dir / "big.json";
    {
        // The enclosing block closes the stream, so all bytes are in the file before it is read.
        std::ofstream out(big);
        // Two quotes and the filler add up to exactly the limit, which is still read; the one
        // space appended later takes the file past it.
        out << '"' << std::string(InputLimits::kMaxFileBytes - 2, 'x') << '"';
    }
    EXPECT_EQ(Engine::ReadInputFile(big).size(), InputLimits::kMaxFileBytes);
    { std::ofstream(big, std::ios::app) << ' '; }
    try {
        Engine::ReadInputFile(big);
        ADD_FAILURE() << "a file past the limit was read";
    } catch (const InputError& error) {
        EXPECT_NE(std::string(error.what()).find("(16 MB)"), std::string::npos) << error.what();
    }
}

}  // namespace
