// Several processes with several threads each write distinct keys into one profile at the same
// time; every write must survive. A rewrite that started from a copy read before another
// writer's rename would drop that writer's key, so each key is written once and all must be
// there at the end.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "HarnessSupport.h"

namespace qm::reliability {
namespace {

// The entry lines of the profile whose key matches `keyPattern`, as key -> value; a key that
// occurs twice is reported.
std::map<std::string, std::string> entriesMatching(const std::string& content,
                                                   const std::regex& keyPattern) {
    // Collects key -> value for each entry line whose key matches `keyPattern`; lines of other
    // keys, headers and comments are passed over.
    std::map<std::string, std::string> entries;
    // Only lines written as one space, a key, " = " and a value without spaces match. " first = 0"
    // matches, but "x = 1" has no leading space and never does. An empty value is accepted.
    const std::regex line(R"(^ (\S+) = (\S*)$)");
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        // A last line without a newline is still read to the end. Setting start to size + 1 then
        // ends the loop.
        if (end == std::string::npos) {
            end = content.size();
        }
        const std::string text = content.substr(start, end - start);
        std::smatch match;
        if (std::regex_match(text, match, line) && std::regex_match(match[1].str(), keyPattern)) {
            // emplace's second is false when the key is already in the map, so a duplicated line
            // fails the test and the first value is the one kept.
            EXPECT_TRUE(entries.emplace(match[1].str(), match[2].str()).second)
                << "key written twice: " << match[1].str();
        }
        start = end + 1;
    }
    return entries;
}

// Four processes of four threads each write fifteen keys, so 240 distinct keys are expected.
// Process 2, thread 1, key 7 is checked as "p2t1k7 = 7".
TEST(ConcurrentWriters, ProcessesAndThreadsThroughTheLibraryLoseNoUpdate) {
    constexpr int kProcesses = 4;
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 15;
    const ScratchDirectory directory;
    const std::string profile = directory.file("shared.ini");
    // "[ Shared ]" and " first = 0" must stand unchanged at the start, and "[Other]" must come
    // back as "[ Other ]" (checked below), so the test sees both what a rewrite keeps and what it
    // writes anew.
    writeWholeFile(profile, "; shared by many writers\n[ Shared ]\n first = 0\n[Other]\nx = 1\n");

    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int p = 0; p < kProcesses; ++p) {
        // All writers are started before any is waited for, so they run at the same time. If an
        // ASSERT returns early, each unique_ptr's ChildProcess kills and reaps its child.
        writers.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
            QM_RELIABILITY_WRITER, "keys", profile, "Shared", "p" + std::to_string(p),
            std::to_string(kThreads), std::to_string(kKeysEach)}));
        ASSERT_TRUE(writers.back()->started());
    }
    for (auto& writer : writers) {
        EXPECT_EQ(writer->wait(), 0) << "a write failed";
    }

    const std::string content = readWholeFile(profile);
    // Only keys of the form p<n>t<n>k<n> are gathered, so "first" and "x" stay out of the count
    // checked below.
    const auto written = entriesMatching(content, std::regex(R"(p\d+t\d+k\d+)"));
    int lost = 0;
    for (int p = 0; p < kProcesses; ++p) {
        for (int t = 0; t < kThreads; ++t) {
            for (int i = 1; i <= kKeysEach; ++i) {
                const std::string key =
                    "p" + std::to_string(p) + "t" + std::to_string(t) + "k" + std::to_string(i);
                const auto found = written.find(key);
                // A key with the wrong value counts as lost, the same as a missing one.
                if (found == written.end() || found->second != std::to_string(i)) {
                    ++lost;
                    ADD_FAILURE() << "update lost: " << key << " = " << i;
                }
            }
        }
    }
    // With every expected key found, an equal size also means no extra key of that form was
    // written.
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kProcesses * kThreads * kKeysEach));
    // The lines around the written keys stay; the header after the section is written anew.
    EXPECT_EQ(content.rfind("; shared by many writers\n[ Shared ]\n first = 0\n", 0), 0U);
    EXPECT_NE(content.find("\n[ Other ]\nx = 1\n"), std::string::npos);
    // Once every writer has ended, no file "." + "shared.ini" + "." + six characters may remain.
    EXPECT_EQ(temporaryFilesOf(directory.path(), "shared.ini"), std::vector<std::string>{});
    std::cout << "reliability: concurrent writers (library): " << kProcesses << " processes x "
              << kThreads << " threads, " << kProcesses * kThreads * kKeysEach
              << " updates, lost: " << lost << "\n";
}

// Four threads each run the tool ten times in turn, so up to four tool processes write at once: 40
// keys "q<l>k<i>" = i in all.
TEST(ConcurrentWriters, QsetupProcessesLoseNoUpdate) {
    constexpr int kLoops = 4;
    constexpr int kKeysEach = 10;
    const ScratchDirectory directory;
    const std::string profile = directory.file("tool.ini");
    writeWholeFile(profile, "[Tool]\nstart = 1\n");

    // Each counter is written only by its own thread and read after the joins, so no lock is
    // needed.
    std::vector<int> failures(kLoops, 0);
    std::vector<std::thread> loops;
    loops.reserve(kLoops);
    for (int l = 0; l < kLoops; ++l) {
        // l is captured by value because the loop variable moves on. The references stay valid
        // because every thread is joined before this scope ends.
        loops.emplace_back([&, l] {
            for (int i = 1; i <= kKeysEach; ++i) {
                const std::string key = "q" + std::to_string(l) + "k" + std::to_string(i);
                // runProgram gives -1 when the tool cannot start or a signal ends it, so any
                // non-zero result counts as a failure.
                if (runProgram({QM_QSETUP_TOOL, "set", profile, "Tool", key, std::to_string(i)}) !=
                    0) {
                    ++failures[l];
                }
            }
        });
    }
    for (std::thread& loop : loops) {
        loop.join();
    }
    for (int l = 0; l < kLoops; ++l) {
        EXPECT_EQ(failures[l], 0) << "qsetup set failed in loop " << l;
    }

    const auto written = entriesMatching(readWholeFile(profile), std::regex(R"(q\d+k\d+)"));
    int lost = 0;
    for (int l = 0; l < kLoops; ++l) {
        for (int i = 1; i <= kKeysEach; ++i) {
            const std::string key = "q" + std::to_string(l) + "k" + std::to_string(i);
            const auto found = written.find(key);
            if (found == written.end() || found->second != std::to_string(i)) {
                ++lost;
                ADD_FAILURE() << "update lost: " << key << " = " << i;
            }
        }
    }
    // Together with no lost key, equal sizes rule out stray q-keys.
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kLoops * kKeysEach));
    std::cout << "reliability: concurrent writers (qsetup set): " << kLoops
              << " loops of processes, " << kLoops * kKeysEach << " updates, lost: " << lost
              << "\n";
}

}  // namespace
}  // namespace qm::reliability
