// A writer process is killed with SIGKILL at random moments while it rewrites a profile over
// and over. After every kill the profile must hold exactly the content of the last rewrite that
// returned or of the one that was under way, nothing else; and once the next write has
// succeeded, no temporary file of the killed writer may be left beside it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HarnessSupport.h"

namespace qm::reliability {
namespace {

constexpr int kRounds = 60;
// Once the writer has reported its first rewrite, it is killed at a random moment within the
// next few rewrites.
constexpr int kMaxDelayMicroseconds = 20000;
// Fixed so that a failure can be replayed; QM_RELIABILITY_SEED picks another sequence.
constexpr unsigned kDefaultSeed = 20261216;

// About 300 KB of sections before the counter, so that a rewrite takes long enough for kills
// to land inside it. The counter's section is the last, written as a rewrite writes it.
std::string fillerSections() {
    std::string text = "; reliability profile: the counter section is rewritten\n";
    for (int s = 0; s < 600; ++s) {
        text += "[Filler " + std::to_string(s) + "]\n";
        if (s % 7 == 0) {
            text += "; a comment that a rewrite keeps\n";
        }
        for (int e = 0; e < 12; ++e) {
            text += "key" + std::to_string(e) + " = value " + std::to_string(s * 12 + e) +
                    " of the filler\n";
        }
    }
    return text;
}

std::string counterSection(long value) {
    return "[ Counter ]\n value = " + std::to_string(value) + "\n";
}

std::vector<long> acknowledgedValues(const std::string& output) {
    std::vector<long> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line cut short by the kill has no newline and was never acknowledged.
        if (!lines.eof()) {
            values.push_back(std::stol(line));
        }
    }
    return values;
}

unsigned seedToUse() {
    const char* text = std::getenv("QM_RELIABILITY_SEED");
    return text != nullptr ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

TEST(CrashConsistency, EveryKillLeavesTheOldOrTheNewProfileAndTheNextWriteCleansUp) {
    const ScratchDirectory directory;
    const std::string name = "crash.ini";
    const std::string profile = directory.file(name);
    const std::string filler = fillerSections();
    writeWholeFile(profile, filler + counterSection(0));

    const unsigned seed = seedToUse();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    long current = 0;
    int killsLeavingTemporary = 0;
    int killsAfterTheNewContent = 0;
    long rewritesCommitted = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        ChildProcess writer({QM_RELIABILITY_WRITER, "counter", profile, "Counter", "value",
                             std::to_string(current)});
        ASSERT_TRUE(writer.started());
        // Waiting for the first report keeps the kills out of the writer's start, which takes
        // longer than a rewrite (much longer under the sanitizers).
        std::string first;
        ASSERT_TRUE(writer.readLine(first)) << "the writer ended before its first rewrite";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        writer.kill();
        std::vector<long> acknowledged{std::stol(first)};
        for (const long value : acknowledgedValues(writer.output())) {
            acknowledged.push_back(value);
        }
        rewritesCommitted += static_cast<long>(acknowledged.size());
        const long old = acknowledged.empty() ? current : acknowledged.back();

        const std::string content = readWholeFile(profile);
        const bool isOld = content == filler + counterSection(old);
        const bool isNew = content == filler + counterSection(old + 1);
        ASSERT_TRUE(isOld || isNew)
            << "after the kill the profile is neither value " << old << " nor " << old + 1
            << "; its last 80 bytes: "
            << content.substr(content.size() > 80 ? content.size() - 80 : 0);
        killsAfterTheNewContent += isNew ? 1 : 0;
        current = isNew ? old + 1 : old;
        killsLeavingTemporary += temporaryFilesOf(directory.path(), name).empty() ? 0 : 1;

        // The next successful write, through the tool as an installer runs it, leaves exactly
        // the content it writes and no temporary file.
        std::string output;
        ASSERT_EQ(runProgram(
                      {QM_QSETUP_TOOL, "set", profile, "Counter", "value", std::to_string(current)},
                      &output),
                  0)
            << output;
        EXPECT_EQ(readWholeFile(profile), filler + counterSection(current));
        EXPECT_EQ(temporaryFilesOf(directory.path(), name), std::vector<std::string>{});
    }

    std::cout << "reliability: crash consistency: seed " << seed << ", " << kRounds
              << " writers killed, " << killsLeavingTemporary
              << " of them in the middle of a rewrite (temporary file left), "
              << killsAfterTheNewContent << " after a rename they had not yet reported, "
              << rewritesCommitted << " rewrites reported, profile whole after every kill\n";
    RecordProperty("kills", kRounds);
    RecordProperty("killsLeavingTemporary", killsLeavingTemporary);
    RecordProperty("rewritesCommitted", static_cast<int>(rewritesCommitted));
    // Kills that never met a rewrite would prove nothing.
    EXPECT_GE(killsLeavingTemporary, kRounds / 6);
    EXPECT_GT(rewritesCommitted, 0);
}

}  // namespace
}  // namespace qm::reliability
