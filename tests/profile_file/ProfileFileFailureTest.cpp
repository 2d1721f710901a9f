// What the file operations keep when the system fails them, and what they keep of the file's
// identity (mode, symbolic link); writers in several threads and processes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FaultInjection.h"
#include "FileHelpers.h"
#include "profile/ProfileFile.h"
#include "profile/SystemCalls.h"

namespace qm {
namespace {

using test::FaultInjector;
using test::readWholeFile;
using test::ScratchDirectory;
using test::writeWholeFile;

const std::string kBefore = "; top\r\n[A]\r\n; note\r\nk = 1\r\nj = 2\r\n[B]\r\nb = 3\r\n";

struct FailureCase {
    const char* name;
    std::function<ProfileStatus(ProfileFile&)> operation;
    std::string after;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFileFailure : public ::testing::TestWithParam<FailureCase> {};

// Fails the first system call of the operation, then the second, and so on, until a run has no
// call left to fail. After a run that fails the file is byte for byte as before; after one that
// succeeds it is exactly as expected; no temporary file is ever left.
TEST_P(ProfileFileFailure, FailingEachSystemCallInTurnKeepsTheFileWhole) {
    const FailureCase& c = GetParam();
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kBefore);
    ProfileFile file(dir.file("qm.ini"));
    FaultInjector faults;
    std::vector<std::string> failedNames;

    for (int n = 1;; ++n) {
        faults.reset();
        faults.failCall(n);
        const ProfileStatus result = c.operation(file);
        const std::string failed = faults.failedCall();
        SCOPED_TRACE("call " + std::to_string(n) + " (" + failed + ") failed");
        EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
        if (failed.empty()) {
            EXPECT_EQ(result, PROFILE_OK);
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), c.after);
            break;
        }
        failedNames.push_back(failed);
        const auto before = faults.callsBeforeFailure();
        if (std::find(before.begin(), before.end(), "renamePath") != before.end()) {
            // Only the directory sync follows the rename: the change is complete.
            EXPECT_EQ(result, PROFILE_OK);
        }
        if (result == PROFILE_OK) {
            // A failed check of the locked file's identity makes the writer start again.
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), c.after);
            faults.reset();
            writeWholeFile(dir.file("qm.ini"), kBefore);
        } else {
            EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kBefore);
        }
        ASSERT_LT(n, 200) << "the operation never ran without a failure";
    }

    for (const char* name :
         {"lockFile", "makeTemporary", "writeFile", "syncFile", "changeMode", "renamePath"}) {
        EXPECT_NE(std::find(failedNames.begin(), failedNames.end(), name), failedNames.end())
            << name << " was never made to fail";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ProfileFileFailure,
    ::testing::Values(
        FailureCase{"WriteExistingKey", [](ProfileFile& f) { return f.writeValue("A", "j", "9"); },
                    "; top\r\n[ A ]\r\n; note\r\nk = 1\r\n j = 9\r\n[B]\r\nb = 3\r\n"},
        FailureCase{"WriteNewSection", [](ProfileFile& f) { return f.writeValue("C", "c", "4"); },
                    kBefore + "[ C ]\r\n c = 4\r\n"},
        FailureCase{"RemoveKey", [](ProfileFile& f) { return f.removeKey("A", "k"); },
                    "; top\r\n[ A ]\r\n; note\r\nj = 2\r\n[B]\r\nb = 3\r\n"},
        FailureCase{"RemoveSection", [](ProfileFile& f) { return f.removeSection("A"); },
                    "; top\r\n[ B ]\r\nb = 3\r\n"},
        FailureCase{"RenameSection", [](ProfileFile& f) { return f.renameSection("B", "Z"); },
                    "; top\r\n[A]\r\n; note\r\nk = 1\r\nj = 2\r\n[ Z ]\r\nb = 3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, ARefusedWritersLockChangesNothing) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kBefore);
    ProfileFile file(dir.file("qm.ini"));
    FaultInjector faults;
    faults.failEvery("lockFile", ENOLCK);

    EXPECT_EQ(file.writeValue("A", "k", "2"), PROFILE_LOCK_FAILED);

    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kBefore);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(ProfileFile, WritingThroughASymbolicLinkKeepsTheLinkAndTheMode) {
    ScratchDirectory linkDir;
    ScratchDirectory targetDir;
    writeWholeFile(targetDir.file("real.ini"), "[A]\nk = 1\n");
    ASSERT_EQ(chmod(targetDir.file("real.ini").c_str(), 0604), 0);
    ASSERT_EQ(symlink(targetDir.file("real.ini").c_str(), linkDir.file("qm.ini").c_str()), 0);
    ProfileFile file(linkDir.file("qm.ini"));

    ASSERT_EQ(file.writeValue("A", "k", "2"), PROFILE_OK);
    ASSERT_EQ(file.removeKey("A", "k"), PROFILE_OK);

    EXPECT_TRUE(S_ISLNK(test::lstatOf(linkDir.file("qm.ini")).st_mode));
    EXPECT_EQ(readWholeFile(targetDir.file("real.ini")), "[ A ]\n");
    EXPECT_EQ(test::statOf(targetDir.file("real.ini")).st_mode & 07777, 0604U);
    EXPECT_EQ(linkDir.names(), std::vector<std::string>{"qm.ini"});
    EXPECT_EQ(targetDir.names(), std::vector<std::string>{"real.ini"});
}

// Directory permissions do not stop root; the write runs as an ordinary user in a child process.
TEST(ProfileFile, AWriteInAReadOnlyDirectoryFailsAndKeepsTheFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), kBefore);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(dir.path().c_str(), test::kOrdinaryUser, test::kOrdinaryUser), 0);
        ASSERT_EQ(chown(dir.file("qm.ini").c_str(), test::kOrdinaryUser, test::kOrdinaryUser), 0);
    }
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);

    const int result = test::runAsOrdinaryUser([&] {
        ProfileFile file(dir.file("qm.ini"));
        return file.writeValue("A", "k", "2");
    });

    EXPECT_EQ(result, PROFILE_OPEN_FAILED);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), kBefore);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

// Another process holds the writers' lock and, while this process waits for it, replaces the
// profile with its own new content. This process must notice that it locked the old file, start
// again from the new content, and so keep the other process's change.
TEST(ProfileFile, AWriterThatWaitedStartsAgainFromTheReplacedFile) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[S]\nfirst = 1\n");
    int go[2];
    int ready[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(ready), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Should this process wait in vain for the go-ahead, it ends, and the parent with it.
        alarm(20);
        const int fd = open(dir.file("qm.ini").c_str(), O_RDONLY);
        char signal = 'L';
        if (fd < 0 || flock(fd, LOCK_EX) != 0 || write(ready[1], &signal, 1) != 1 ||
            read(go[0], &signal, 1) != 1) {
            _exit(1);
        }
        const std::string replacement = dir.file("replacement");
        const int out = open(replacement.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string content = "[S]\nfirst = 1\nother = 2\n";
        if (out < 0 || write(out, content.data(), content.size()) != ssize_t(content.size()) ||
            close(out) != 0 || rename(replacement.c_str(), dir.file("qm.ini").c_str()) != 0) {
            _exit(2);
        }
        _exit(0);  // closing the descriptor gives the lock back
    }
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);

    // The first lock request tells the other process to go ahead, then waits for its lock.
    static int goFd = -1;
    goFd = go[1];
    FaultInjector faults;
    systemCalls().lockFile = [](int fd, int operation) {
        if (goFd >= 0) {
            const char letter = 'G';
            EXPECT_EQ(write(goFd, &letter, 1), 1);
            goFd = -1;
        }
        return realSystemCalls().lockFile(fd, operation);
    };
    ProfileFile file(dir.file("qm.ini"));
    EXPECT_EQ(file.writeValue("S", "mine", "3"), PROFILE_OK);

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readWholeFile(dir.file("qm.ini")), "[ S ]\nfirst = 1\nother = 2\n mine = 3\n");
    for (int fd : {go[0], go[1], ready[0], ready[1]}) {
        close(fd);
    }
}

// The keys each writer sets: writer w sets "w<w>k<i>" for i below kKeysPerWriter, and rewrites
// its own counter key after each one.
constexpr int kWriters = 4;
constexpr int kKeysPerWriter = 12;

std::string expectedKeys(const std::string& content) {
    std::string missing;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kKeysPerWriter; ++i) {
            const std::string line =
                " w" + std::to_string(w) + "k" + std::to_string(i) + " = " + std::to_string(i);
            if (content.find(line + "\n") == std::string::npos) {
                missing += line + "\n";
            }
        }
        const std::string counter =
            " count" + std::to_string(w) + " = " + std::to_string(kKeysPerWriter - 1);
        if (content.find(counter + "\n") == std::string::npos) {
            missing += counter + "\n";
        }
    }
    return missing;
}

int writeKeys(const std::string& path, int writer) {
    ProfileFile file(path);
    for (int i = 0; i < kKeysPerWriter; ++i) {
        const std::string w = std::to_string(writer);
        if (file.writeValue("Shared", "w" + w + "k" + std::to_string(i), std::to_string(i)) !=
                PROFILE_OK ||
            file.writeValue("Shared", "count" + w, std::to_string(i)) != PROFILE_OK) {
            return 1;
        }
    }
    return 0;
}

TEST(ProfileFile, WritersInSeveralProcessesLoseNoKey) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Other]\nx = 1\n[Shared]\n");
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            _exit(writeKeys(dir.file("qm.ini"), w));
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::string content = readWholeFile(dir.file("qm.ini"));
    EXPECT_EQ(expectedKeys(content), "");
    EXPECT_EQ(content.rfind("[Other]\nx = 1\n[ Shared ]\n", 0), 0U) << content;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"qm.ini"});
}

TEST(ProfileFile, ThreadsSharingOneProfileFileTakeTurns) {
    ScratchDirectory dir;
    writeWholeFile(dir.file("qm.ini"), "[Shared]\n");
    ProfileFile shared(dir.file("qm.ini"));
    std::vector<int> results(kWriters, -1);
    std::vector<std::thread> threads;
    threads.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            int failures = 0;
            for (int i = 0; i < kKeysPerWriter; ++i) {
                const std::string n = std::to_string(w);
                failures += shared.writeValue("Shared", "w" + n + "k" + std::to_string(i),
                                              std::to_string(i)) != PROFILE_OK;
                failures +=
                    shared.writeValue("Shared", "count" + n, std::to_string(i)) != PROFILE_OK;
                std::string value;
                failures += shared.readValue("Shared", "count" + n, value) != PROFILE_OK;
            }
            results[w] = failures;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(results, std::vector<int>(kWriters, 0));
    EXPECT_EQ(expectedKeys(readWholeFile(dir.file("qm.ini"))), "");
}

TEST(ProfileFile, AfterAFailedOpenAnotherThreadCanStillUseTheObject) {
    ScratchDirectory dir;
    ProfileFile missing(dir.file("qm.ini"));
    std::string value;
    ASSERT_EQ(missing.readValue("A", "k", value), PROFILE_OPEN_FAILED);
    ASSERT_EQ(missing.writeValue("A", "k", "v"), PROFILE_OPEN_FAILED);

    ProfileStatus fromOtherThread = PROFILE_OK;
    std::thread other([&] { fromOtherThread = missing.removeKey("A", "k"); });
    other.join();

    EXPECT_EQ(fromOtherThread, PROFILE_OPEN_FAILED);
}

}  // namespace
}  // namespace qm
