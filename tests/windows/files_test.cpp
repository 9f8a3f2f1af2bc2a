// Files on Windows: paths in any script (UTF-16 underneath), bytes written
// and read as they are (no CR LF), sizes and offsets past 4 GiB, and the
// save file replaced whole while a reader holds the old one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Paths as the game holds them, in UTF-8, and back.
fs::path pathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A fresh folder whose path has spaces and letters outside ASCII.
struct Folder {
    fs::path path;
    Folder()
    {
        path = fs::path(GLOAMHALL_BUILD_DIR) / pathOf("windows-tests/Spiel ständе 夜");
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return utf8Of(path / pathOf(name)); }
};

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string read(const std::string& path)
{
    std::vector<uint8_t> bytes;
    platform::FileFailure failure;
    EXPECT_TRUE(platform::readFileAt(path, 1 << 20, bytes, &failure)) << path << ": " << failure.reason;
    return std::string(bytes.begin(), bytes.end());
}

TEST(WindowsFiles, PathsOutsideAsciiAreWrittenAndReadByteForByte)
{
    const Folder folder;
    const std::string text = "line one\nline two\r\n\x1a end";  // a Ctrl+Z ends a text-mode read
    for (const char* name : {"системный.rec", "セーブ.rec", "plain name.rec"}) {
        const std::string path = folder.file(name);
        platform::FileFailure failure;
        ASSERT_TRUE(platform::replaceFileAtomically(path, bytesOf(text).data(), text.size(), &failure))
            << path << ": " << failure.reason;
        EXPECT_EQ(read(path), text) << path;
        EXPECT_EQ(fs::file_size(pathOf(path)), text.size()) << path;
    }
    const std::string streamed = folder.file("état.jsonl");
    std::FILE* stream = platform::openStream(streamed, "w");
    ASSERT_NE(stream, nullptr);
    std::fputs("{\"tick\":1}\n{\"tick\":2}\n", stream);
    std::fclose(stream);
    EXPECT_EQ(read(streamed), "{\"tick\":1}\n{\"tick\":2}\n");
}

TEST(WindowsFiles, MissingFilesAndFoldersAreToldApart)
{
    const Folder folder;
    std::vector<uint8_t> bytes;
    platform::FileFailure failure;
    EXPECT_FALSE(platform::readFileAt(folder.file("nothing here"), 100, bytes, &failure));
    EXPECT_TRUE(failure.missing);
    EXPECT_FALSE(platform::readFileAt(utf8Of(folder.path), 100, bytes, &failure));
    EXPECT_FALSE(failure.missing);
    EXPECT_EQ(failure.reason, "a folder, not a regular file");
    EXPECT_TRUE(platform::createFolders(folder.file("a/b\\ç")));
    EXPECT_TRUE(platform::isDirectory(folder.file("a/b/ç")));
    const std::string plain = folder.file("plain");
    ASSERT_TRUE(platform::writeWholeFile(plain, bytesOf("x").data(), 1, nullptr));
    EXPECT_FALSE(platform::createFolders(plain));
    EXPECT_FALSE(platform::createFolders(plain + "/below"));
}

// While a reader holds the old file, the replace either goes through (with
// the POSIX rename of Windows 10, the reader still reading the old bytes) or
// fails leaving the old file whole; once it lets go, the replace goes
// through. Nothing else is left in the folder, and the temporaries of a
// writer that died are swept.
TEST(WindowsFiles, ReplacingKeepsTheOldFileWholeUntilTheNewOneTakesItsName)
{
    const Folder folder;
    const std::string path = folder.file("system.rec");
    ASSERT_TRUE(platform::replaceFileAtomically(path, bytesOf("old volumes").data(), 11, nullptr));
    std::ofstream(pathOf(path + ".tmp-1-1")) << "left by a writer that was killed";
    platform::OpenFile held;
    ASSERT_TRUE(platform::openFileAt(path, held, nullptr));
    platform::FileFailure failure;
    const bool replacedWhileHeld = platform::replaceFileAtomically(path, bytesOf("new volumes!").data(), 12, &failure);
    std::vector<uint8_t> old;
    ASSERT_TRUE(platform::readFilePart(held, 0, 100, old, nullptr));
    EXPECT_EQ(std::string(old.begin(), old.end()), "old volumes");
    platform::closeFile(held);
    if (!replacedWhileHeld) {
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(read(path), "old volumes");
        ASSERT_TRUE(platform::replaceFileAtomically(path, bytesOf("new volumes!").data(), 12, &failure))
            << failure.reason;
    }
    EXPECT_EQ(read(path), "new volumes!");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path))
        names.push_back(utf8Of(entry.path().filename()));
    EXPECT_EQ(names, std::vector<std::string>{"system.rec"});
}

TEST(WindowsFiles, AFailedReplaceLeavesTheOldFileAndNoTemporary)
{
    const Folder folder;
    const std::string path = folder.file("system.rec");
    fs::create_directories(pathOf(path));  // a folder where the file should be
    platform::FileFailure failure;
    EXPECT_FALSE(platform::replaceFileAtomically(path, bytesOf("volumes").data(), 7, &failure));
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_TRUE(fs::is_directory(pathOf(path)));
    size_t entries = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(folder.path))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

// A sparse file of 5 GiB: its size and a read at its end need 64 bits.
TEST(WindowsFiles, SizesAndOffsetsPastFourGibibytes)
{
    const Folder folder;
    const std::string path = folder.file("large.tad");
    const uint64_t end = (uint64_t{5} << 30) - 8;
    {
        std::ofstream file(pathOf(path), std::ios::binary);
        file.seekp(static_cast<std::streamoff>(end));
        file << "the end!";
    }
    platform::OpenFile file;
    ASSERT_TRUE(platform::openFileAt(path, file, nullptr));
    EXPECT_EQ(file.size, end + 8);
    std::vector<uint8_t> tail;
    ASSERT_TRUE(platform::readFilePart(file, end, 100, tail, nullptr));
    EXPECT_EQ(std::string(tail.begin(), tail.end()), "the end!");
}

}  // namespace
