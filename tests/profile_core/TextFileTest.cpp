/*
 * Tests for TextFile, which pairs a file name and open mode with one stream and one lock owned by
 * the object. open() takes the lock and then opens the stream; close() with that same stream, or
 * with nullptr, closes it and releases the lock, while closeAndUnlock() does both without the
 * pointer. The lock is held even when open() fails, so every open must be matched by a close. Each
 * test works in the fixture's private TempDir. The other tests cover copying from the open stream,
 * truncating, removing, renaming, name checks and sizes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "TempDir.h"
#include "profile/KeyValue.h"
#include "profile/TextFile.h"

namespace qm {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// How long a test lets another thread run before it looks at what that thread did. It only
// bounds a wait; no result depends on the thread being that fast.
constexpr auto GRACE = std::chrono::milliseconds(50);

class TextFileTest : public ::testing::Test {
  protected:
    // Without a directory, dir.file() would return bare names resolved against the working
    // directory, so each test stops here first.
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    TempDir dir;
};

TEST_F(TextFileTest, NewObjectOpensNothing) {
    TextFile file(dir.file("a.ini"), "w+");
    EXPECT_EQ(file.classCode(), 40);
    EXPECT_EQ(file.status(), PROFILE_OK);
    EXPECT_EQ(file.fileName(), dir.file("a.ini"));
    EXPECT_EQ(file.mode(), "w+");
    EXPECT_EQ(file.stream(), nullptr);
    EXPECT_EQ(file.fileLock().isLocked(), 0);
    // Construction touches no disk, even with a creating mode such as w+; the file appears only
    // when open() runs.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.ini")));
    EXPECT_EQ(TextFile("x").mode(), "");
}

TEST_F(TextFileTest, EqualityByExactName) {
    // Names are compared as exact strings: no case folding, no trimming and no collapsing of
    // repeated slashes.
    const TextFile a("/tmp/Profile.ini");
    struct Case {
        std::string_view other;
        bool equal;
    };
    const Case cases[] = {
        {"/tmp/Profile.ini", true},
        {"/tmp/profile.ini", false},
        {"/tmp/Profile.ini ", false},
        {"/tmp//Profile.ini", false},
    };
    for (const Case& c : cases) {
        const TextFile b(c.other);
        EXPECT_EQ(a.isEqual(b), c.equal) << c.other;
        EXPECT_EQ(b.isEqual(a), c.equal) << c.other;
    }
    EXPECT_FALSE(a.isEqual(KeyValue("/tmp/Profile.ini", std::nullopt)));

    // Same fields, other class code: the class code is compared before the name.
    class OtherCode : public TextFile {
      public:
        using TextFile::TextFile;
        std::int32_t classCode() const override { return 41; }
    };
    EXPECT_FALSE(a.isEqual(OtherCode("/tmp/Profile.ini")));
}

TEST_F(TextFileTest, OpenReadsAndCloseReleasesTheLock) {
    writeBytes(dir.file("p.ini"), "[Ups]\n");
    TextFile file(dir.file("p.ini"));
    std::FILE* in = file.open("r");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(file.stream(), in);
    EXPECT_EQ(file.mode(), "r");
    // The lock is already held when open() returns the stream.
    EXPECT_EQ(file.fileLock().isLocked(), 1);
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "[Ups]\n");
    file.close(in);
    EXPECT_EQ(file.stream(), nullptr);
    EXPECT_EQ(file.fileLock().isLocked(), 0);
}

// The profile's descriptor carries the writers' lock: a program started meanwhile must not keep it.
TEST_F(TextFileTest, StreamsAreNotInheritedByStartedPrograms) {
    writeBytes(dir.file("p.ini"), "[Ups]\n");
    TextFile file(dir.file("p.ini"));
    for (const char* mode : {"r", "r+", "w+"}) {
        std::FILE* stream = file.open(mode);
        ASSERT_NE(stream, nullptr) << mode;
        // Each mode, including the truncating w+, must set FD_CLOEXEC on the stream's descriptor.
        EXPECT_NE(fcntl(fileno(stream), F_GETFD) & FD_CLOEXEC, 0) << mode;
        EXPECT_EQ(file.mode(), mode);
        file.close(stream);
    }
}

TEST_F(TextFileTest, FailedOpenKeepsTheLockUntilClose) {
    TextFile file(dir.file("missing.ini"));
    EXPECT_EQ(file.open("r"), nullptr);
    // open() has taken the lock before the file fails to open, so the caller must still call
    // close(nullptr); without it the next open on this object would block.
    EXPECT_EQ(file.fileLock().isLocked(), 1);
    file.close(nullptr);
    EXPECT_EQ(file.fileLock().isLocked(), 0);
}

TEST_F(TextFileTest, CloseWithAForeignStreamDoesNothing) {
    writeBytes(dir.file("p.ini"), "x");
    writeBytes(dir.file("other.ini"), "y");
    TextFile file(dir.file("p.ini"));
    std::FILE* own = file.open("r");
    ASSERT_NE(own, nullptr);
    std::FILE* foreign = std::fopen(dir.file("other.ini").c_str(), "r");
    ASSERT_NE(foreign, nullptr);
    // close() ignores a stream it did not open, and also nullptr while its own stream is open;
    // neither closes the stream nor releases the lock.
    file.close(foreign);
    file.close(nullptr);
    EXPECT_EQ(file.stream(), own);
    EXPECT_EQ(file.fileLock().isLocked(), 1);
    EXPECT_EQ(std::fclose(foreign), 0);
    file.close(own);
    EXPECT_EQ(file.fileLock().isLocked(), 0);
}

TEST_F(TextFileTest, MissingFileStatusRefusesAndSecondThreadWaitsForClose) {
    writeBytes(dir.file("p.ini"), "[Ups]\n");
    TextFile file(dir.file("p.ini"));
    // With this status open() refuses without opening the file, yet it still takes the lock, as
    // the waiting second thread below shows.
    file.setStatus(PROFILE_FILE_MISSING);
    ASSERT_EQ(file.open("r"), nullptr);

    std::atomic<bool> opened{false};
    std::promise<void> started;
    std::thread second([&] {
        started.set_value();
        std::FILE* stream = file.open("r");
        opened = true;
        file.close(stream);
    });
    // The promise proves the thread has started; GRACE then gives it time to block inside open().
    // Had open() not waited, opened would normally be true by now.
    started.get_future().wait();
    std::this_thread::sleep_for(GRACE);
    EXPECT_FALSE(opened.load()) << "the second open must wait for the first close";
    // This close(nullptr) is the release that matches the refused open.
    file.close(nullptr);
    second.join();
    EXPECT_TRUE(opened.load());
    EXPECT_EQ(file.fileLock().isLocked(), 0);
}

TEST_F(TextFileTest, SecondThreadWaitsForCloseAfterSuccessfulOpen) {
    writeBytes(dir.file("p.ini"), "[Ups]\n");
    TextFile file(dir.file("p.ini"));
    std::FILE* first = file.open("r");
    ASSERT_NE(first, nullptr);

    std::atomic<bool> opened{false};
    std::promise<void> started;
    std::thread second([&] {
        started.set_value();
        std::FILE* stream = file.open("r");
        // Set only when the open succeeds, so the final check shows the second open really got a
        // stream once the first was closed.
        opened = stream != nullptr;
        file.close(stream);
    });
    started.get_future().wait();
    std::this_thread::sleep_for(GRACE);
    EXPECT_FALSE(opened.load());
    file.close(first);
    second.join();
    EXPECT_TRUE(opened.load());
}

TEST_F(TextFileTest, TwoObjectsForOneFileHaveSeparateLocks) {
    writeBytes(dir.file("p.ini"), "[Ups]\n");
    TextFile a(dir.file("p.ini"));
    TextFile b(dir.file("p.ini"));
    std::FILE* held = a.open("r");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(b.fileLock().isLocked(), 0);
    // b uses its own lock, so its open on another thread returns at once; were the lock shared
    // with a, get() would wait forever, because a closes only after it.
    const bool otherOpened = std::async(std::launch::async, [&] {
                                 std::FILE* stream = b.open("r");
                                 b.close(stream);
                                 return stream != nullptr;
                             }).get();
    EXPECT_TRUE(otherOpened);
    a.close(held);
}

// copyTo writes the prefix, if any, then the source from start on; past 0 it first skips through
// the next line feed at or after start. In one\ntwo\nthree\n offset 4 is the t of two, so it skips
// to the feed at 7 and copies from 8, giving three\n. Offset 3 is the feed itself, giving two
// onward; offset 13 is the last feed, giving nothing; offset 100 lies past the end, leaving only
// the prefix.
TEST_F(TextFileTest, CopyToTable) {
    const std::string content = "one\ntwo\nthree\n";
    struct Case {
        std::int64_t start;
        std::optional<std::string_view> prefix;
        std::string_view expected;
    };
    const Case cases[] = {
        {0, std::nullopt, "one\ntwo\nthree\n"},
        {0, "[ Ups ]\n", "[ Ups ]\none\ntwo\nthree\n"},
        {0, "", "one\ntwo\nthree\n"},
        // Inside the line "two": the copy begins with the next line.
        {5, std::nullopt, "three\n"},
        {5, "P", "Pthree\n"},
        {1, std::nullopt, "two\nthree\n"},
        // On the line feed of "one": only that line feed is skipped.
        {3, std::nullopt, "two\nthree\n"},
        // At the first byte of "two": the rest of that line is skipped too.
        {4, std::nullopt, "three\n"},
        {13, std::nullopt, ""},
        {100, "P\n", "P\n"},
    };
    writeBytes(dir.file("src.ini"), content);
    for (const Case& c : cases) {
        TextFile file(dir.file("src.ini"));
        std::FILE* in = file.open("r");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(file.copyTo(dir.file("dest.ini"), c.start, c.prefix), PROFILE_OK) << c.start;
        EXPECT_EQ(readBytes(dir.file("dest.ini")), c.expected) << c.start;
        // The stream stays open, at its end.
        EXPECT_EQ(file.stream(), in);
        EXPECT_EQ(std::fgetc(in), EOF);
        file.close(in);
    }
    // Copying never changes the source file.
    EXPECT_EQ(readBytes(dir.file("src.ini")), content);
}

TEST_F(TextFileTest, CopyToCopiesBytesExactlyAndSkipsLongLinesWhole) {
    const std::string longLine(3000, 'A');
    // 3000 bytes make the first line longer than a small line buffer; offset 10 inside it must
    // skip through the line feed at 3000, not just one buffer's worth. NUL, CR and 0xFF bytes must
    // come through unchanged.
    const std::string content = longLine + "\nx\0y\r\n\xFF tail"s;
    writeBytes(dir.file("src.ini"), content);
    TextFile file(dir.file("src.ini"));
    ASSERT_NE(file.open("r"), nullptr);
    EXPECT_EQ(file.copyTo(dir.file("whole.ini"), 0, std::nullopt), PROFILE_OK);
    EXPECT_EQ(readBytes(dir.file("whole.ini")), content);
    EXPECT_EQ(file.copyTo(dir.file("rest.ini"), 10, std::nullopt), PROFILE_OK);
    EXPECT_EQ(readBytes(dir.file("rest.ini")), "x\0y\r\n\xFF tail"s);
    file.closeAndUnlock();
}

TEST_F(TextFileTest, CopyToReplacesTheDestination) {
    writeBytes(dir.file("src.ini"), "a=1\n");
    writeBytes(dir.file("dest.ini"), "old content, much longer than the new one\nsecond line\n");
    TextFile file(dir.file("src.ini"));
    ASSERT_NE(file.open("r"), nullptr);
    // The destination is truncated, so the shorter new content leaves no tail of the old text.
    EXPECT_EQ(file.copyTo(dir.file("dest.ini"), 0, "; head\n"), PROFILE_OK);
    EXPECT_EQ(readBytes(dir.file("dest.ini")), "; head\na=1\n");
    file.closeAndUnlock();
}

TEST_F(TextFileTest, CopyToFailures) {
    writeBytes(dir.file("src.ini"), "a=1\n");
    TextFile file(dir.file("src.ini"));
    // Without an open stream copyTo refuses before it creates the destination.
    EXPECT_EQ(file.copyTo(dir.file("dest.ini"), 0, std::nullopt), PROFILE_NOT_OPEN);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dest.ini")));

    ASSERT_NE(file.open("r"), nullptr);
    // A destination in a directory that does not exist cannot be created.
    EXPECT_EQ(file.copyTo(dir.file("no-such-dir/dest.ini"), 0, std::nullopt),
              PROFILE_CREATE_FAILED);
    // A position before the start of the file cannot be reached.
    EXPECT_EQ(file.copyTo(dir.file("dest.ini"), -1, std::nullopt), -1);
    file.closeAndUnlock();
}

TEST_F(TextFileTest, CopyToReportsAFullDevice) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this machine";
    }
    writeBytes(dir.file("src.ini"), "a=1\n");
    TextFile file(dir.file("src.ini"));
    ASSERT_NE(file.open("r"), nullptr);
    // /dev/full opens for writing but every write fails with ENOSPC, so the copy gets past
    // creating the destination and must report the failed write.
    EXPECT_EQ(file.copyTo("/dev/full", 0, std::nullopt), PROFILE_WRITE_FAILED);
    file.closeAndUnlock();
}

TEST_F(TextFileTest, TruncateCreatesOrEmptiesAndReopens) {
    TextFile missing(dir.file("new.ini"));
    // A file not yet present is created empty; no stream is needed.
    EXPECT_EQ(missing.truncate(), PROFILE_OK);
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.ini")));
    EXPECT_EQ(missing.fileSize(), 0);

    writeBytes(dir.file("p.ini"), "[Ups]\nModel=1\n");
    TextFile file(dir.file("p.ini"));
    std::FILE* before = file.open("r+");
    ASSERT_NE(before, nullptr);
    // On an open object truncate reopens the stream with the mode it had and keeps the lock, so
    // the fputs below writes into the emptied file.
    EXPECT_EQ(file.truncate(), PROFILE_OK);
    EXPECT_EQ(file.fileSize(), 0);
    ASSERT_NE(file.stream(), nullptr);
    EXPECT_EQ(file.mode(), "r+");
    EXPECT_EQ(file.fileLock().isLocked(), 1);
    EXPECT_GE(std::fputs("[New]\n", file.stream()), 0);
    file.closeAndUnlock();
    EXPECT_EQ(readBytes(dir.file("p.ini")), "[New]\n");
    EXPECT_EQ(file.fileLock().isLocked(), 0);

    TextFile nowhere(dir.file("no-such-dir/p.ini"));
    EXPECT_EQ(nowhere.truncate(), PROFILE_OK);
}

TEST_F(TextFileTest, RemoveFile) {
    writeBytes(dir.file("p.ini"), "x");
    TextFile file(dir.file("p.ini"));
    ASSERT_NE(file.open("r"), nullptr);
    // removeFile closes the stream and deletes the file but leaves the lock held; the second call
    // finds no file and fails.
    EXPECT_EQ(file.removeFile(), PROFILE_OK);
    EXPECT_FALSE(std::filesystem::exists(dir.file("p.ini")));
    EXPECT_EQ(file.stream(), nullptr);
    EXPECT_EQ(file.fileLock().isLocked(), 1) << "removing leaves the lock as it was";
    file.closeAndUnlock();
    EXPECT_EQ(file.removeFile(), PROFILE_REMOVE_FAILED);
}

TEST_F(TextFileTest, RenameFileWithinItsDirectory) {
    writeBytes(dir.file("old.ini"), "content");
    TextFile file(dir.file("old.ini"));
    ASSERT_NE(file.open("r"), nullptr);
    // renameFile closes the stream, keeps the lock and switches fileName to the new path.
    EXPECT_EQ(file.renameFile(dir.file("new.ini")), PROFILE_OK);
    EXPECT_EQ(file.stream(), nullptr);
    EXPECT_EQ(file.fileLock().isLocked(), 1);
    EXPECT_EQ(file.fileName(), dir.file("new.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("old.ini")));
    EXPECT_EQ(readBytes(dir.file("new.ini")), "content");
    file.closeAndUnlock();
}

TEST_F(TextFileTest, RenameFileFailures) {
    TextFile missing(dir.file("missing.ini"));
    // On either failure the stored name and the file stay as they were.
    EXPECT_EQ(missing.renameFile(dir.file("new.ini")), PROFILE_RENAME_FAILED);
    EXPECT_EQ(missing.fileName(), dir.file("missing.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.ini")));

    writeBytes(dir.file("old.ini"), "content");
    TextFile file(dir.file("old.ini"));
    EXPECT_EQ(file.renameFile(dir.file("no-such-dir/new.ini")), PROFILE_RENAME_FAILED);
    EXPECT_EQ(file.fileName(), dir.file("old.ini"));
    EXPECT_EQ(readBytes(dir.file("old.ini")), "content");
}

TEST_F(TextFileTest, RenameToANameWithoutDirectoryKeepsTheOldName) {
    writeBytes(dir.file("old.ini"), "content");
    const std::filesystem::path before = std::filesystem::current_path();
    // A bare name is resolved against the working directory, which is process-wide, so it points
    // at the TempDir only around the call and is restored before the checks.
    std::filesystem::current_path(dir.path());
    TextFile file(dir.file("old.ini"));
    const ProfileStatus result = file.renameFile("bare.ini");
    std::filesystem::current_path(before);
    EXPECT_EQ(result, PROFILE_OK);
    EXPECT_EQ(readBytes(dir.file("bare.ini")), "content");
    EXPECT_FALSE(std::filesystem::exists(dir.file("old.ini")));
    // The file moved, but a new name without a directory part is not stored.
    EXPECT_EQ(file.fileName(), dir.file("old.ini"));
}

// setFileName accepts a name only if its directory part exists and is a directory; on refusal the
// object keeps its previous name, as the loop checks.
TEST_F(TextFileTest, SetFileNameTable) {
    std::filesystem::create_directory(dir.file("sub"));
    writeBytes(dir.file("plain"), "not a directory");
    const std::string start = dir.file("start.ini");
    struct Case {
        std::string path;
        ProfileStatus expected;
    };
    const Case cases[] = {
        {"", PROFILE_BAD_NAME},
        {"bare.ini", PROFILE_BAD_NAME},
        {dir.file("no-such-dir/x.ini"), PROFILE_BAD_NAME},
        {dir.file("plain/x.ini"), PROFILE_BAD_NAME},
        {"C:\\QM\\x.ini", PROFILE_BAD_NAME},
        {dir.file("sub/x.ini"), PROFILE_OK},
        {dir.path().string() + "\\x.ini", PROFILE_OK},
        {dir.file("sub") + "/", PROFILE_OK},
        // A file directly in the root checks the root itself.
        {"/x.ini", PROFILE_OK},
    };
    for (const Case& c : cases) {
        TextFile file(start);
        EXPECT_EQ(file.setFileName(c.path), c.expected) << c.path;
        EXPECT_EQ(file.fileName(), c.expected == PROFILE_OK ? c.path : start) << c.path;
    }
}

TEST_F(TextFileTest, FileSize) {
    EXPECT_EQ(TextFile(dir.file("missing.ini")).fileSize(), -1);
    // The literal is split so that the NUL is followed by a separate "45"; written as one it would
    // be read as a longer octal escape. fileSize counts all five bytes, NUL included.
    writeBytes(dir.file("five.ini"),
               "12\0"
               "45"sv);
    EXPECT_EQ(TextFile(dir.file("five.ini")).fileSize(), 5);
}

TEST_F(TextFileTest, DestructionClosesALeftoverStream) {
    {
        TextFile file(dir.file("out.ini"));
        std::FILE* out = file.open("w");
        ASSERT_NE(out, nullptr);
        ASSERT_GE(std::fputs("buffered", out), 0);
        // After closeAndUnlock the same object can open again, here in append mode.
        file.closeAndUnlock();
        out = file.open("a");
        ASSERT_NE(out, nullptr);
        ASSERT_GE(std::fputs(" tail", out), 0);
        // Left open on purpose: the buffered text must still reach the file.
    }
    // The destructor closed the leftover stream, which flushed " tail" into the file.
    EXPECT_EQ(readBytes(dir.file("out.ini")), "buffered tail");
}

}  // namespace
}  // namespace qm
