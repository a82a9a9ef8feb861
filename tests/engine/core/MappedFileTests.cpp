// A mapped file shows the file's bytes, an empty file maps to none, and a file that cannot be mapped is
// an error naming it.

#include <fstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/MappedFile.h"
#include "engine/store/TempDirectory.h"

namespace {

using Engine::MappedFile;

TEST(MappedFileTest, ShowsTheFileAndMovesItsMapping) {
    TempDirectory directory;
    const auto path = directory.Path() / "bytes.bin";
    // The explicit length keeps the NUL byte in the content. The temporary stream closes at the
    // end of the statement, so the file is complete before it is mapped.
    std::ofstream(path, std::ios::binary) << std::string("font\0data", 9);

    MappedFile file(path);
    ASSERT_EQ(file.Size(), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()),
              std::string("font\0data", 9));

    MappedFile moved(std::move(file));
    // The source of a move must be left empty, or two objects would refer to one mapping.
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_EQ(file.Data(), nullptr);
    EXPECT_EQ(moved.Bytes().size(), 9u);
    EXPECT_EQ(moved.Bytes()[5], 'd');

    const auto empty = directory.Path() / "empty.bin";
    // Opening for output creates the file with no bytes. POSIX mmap refuses a length of 0, so an
    // empty file needs handling of its own.
    std::ofstream(empty).flush();
    EXPECT_EQ(MappedFile(empty).Size(), 0u);
}

TEST(MappedFileTest, ReportsWhatCannotBeMapped) {
    TempDirectory directory;
    // The second path is the directory itself: it exists, yet cannot be mapped.
    for (const auto& path : {directory.Path() / "missing.ttf", directory.Path()}) {
        try {
            MappedFile file(path);
            ADD_FAILURE() << "mapped " << path;
        } catch (const Engine::MappedFileError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

}  // namespace
