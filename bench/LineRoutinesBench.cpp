// Micro-benchmarks of the line routines: classifying lines, finding a section and a key, reading
// every entry, and writing an entry line.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "BenchProfiles.h"
#include "profile/ProfileText.h"
#include "profile/TextCompare.h"

namespace qm::bench {
namespace {

// Gives one view per line, each keeping its own newline; a last line without a newline runs to the
// end. For example, "a\nb" gives "a\n" and "b", and an empty text gives no lines. The views point
// into `text`, so `text` must outlive them.
std::vector<std::string_view> splitLines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
        lines.emplace_back(text.data() + start, stop - start);
        start = stop;
    }
    return lines;
}

// The text is split outside the timed loop, so only classifyLine is measured. With 100 sections of
// 20 entries there are 1 + 100 × (1 + 20 + 1) = 2201 lines: the comment line, then each section's
// header, entries and blank line.
void BM_ClassifyLine(benchmark::State& state) {
    const std::string text = makeProfileText(100, 20);
    const std::vector<std::string_view> lines = splitLines(text);
    for (auto _ : state) {
        for (const std::string_view line : lines) {
            benchmark::DoNotOptimize(classifyLine(line));
        }
    }
    // The whole text counts as processed once per iteration, in bytes here and in lines below.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_ClassifyLine);

// The section searched for is the last one, so the whole text is read.
void BM_FindSection(benchmark::State& state) {
    // With 1000 sections, the name searched for is built from 999, the last section's number.
    const auto sections = static_cast<int>(state.range(0));
    const std::string text = makeProfileText(sections, 20);
    char name[32];
    (void)std::snprintf(name, sizeof name, "SECTION%06d", sections - 1);
    // The stream reads `text` in place, so `text` is declared first and outlives the stream until
    // the fclose below.
    std::FILE* input = openText(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(findSection(input, name));
    }
    (void)std::fclose(input);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindSection)->Arg(10)->Arg(1000);

// The key searched for is the section's last.
void BM_FindKey(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    const std::string text = makeProfileText(1, entries);
    // Entries are numbered from zero, so with 8 entries the last key is built from 7.
    const std::string key = "KEY" + std::to_string(entries - 1);
    std::FILE* input = openText(text);
    std::string value;
    std::string next;
    for (auto _ : state) {
        (void)findSection(input, "section000000");
        // `value` and `next` are declared outside the loop, so the same strings serve every
        // iteration.
        benchmark::DoNotOptimize(findKey(input, key, value, next));
    }
    (void)std::fclose(input);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FindKey)->Arg(8)->Arg(256);

// Every entry and header of a profile, one readNextEntry call each.
void BM_ReadNextEntry(benchmark::State& state) {
    const std::string text = makeProfileText(1000, 20);
    std::FILE* input = openText(text);
    std::string key;
    std::string value;
    std::string section;
    for (auto _ : state) {
        // Each pass starts again from the first line rather than where the previous pass stopped.
        std::rewind(input);
        // The calls themselves are the work; the loop ends at the first PROFILE_NO_KEY.
        while (readNextEntry(input, key, value, section) != PROFILE_NO_KEY) {
        }
    }
    (void)std::fclose(input);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadNextEntry);

// The same with the block reader that loading uses.
void BM_EntryReader(benchmark::State& state) {
    const std::string text = makeProfileText(1000, 20);
    std::FILE* input = openText(text);
    for (auto _ : state) {
        std::rewind(input);
        // A new reader is made after each rewind, so no state carries over from the previous pass.
        EntryReader reader(input);
        LineParts parts;
        while (reader.next(parts) != PROFILE_NO_KEY) {
            // Marks each entry as used, so its parsing cannot be optimised away.
            benchmark::DoNotOptimize(parts);
        }
    }
    (void)std::fclose(input);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EntryReader);

void BM_WriteEntryLine(benchmark::State& state) {
    // The lines go to /dev/null, so the timing covers formatting and stdio buffering but not
    // storage.
    std::FILE* sink = std::fopen("/dev/null", "w");
    LineOutput output{sink, "\n", false};
    for (auto _ : state) {
        writeEntryLine(output, "NotifyDelay", "5");
    }
    (void)std::fclose(sink);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_WriteEntryLine);

// The two strings have the same length and differ only in letter case.
void BM_EqualsIgnoringCase(benchmark::State& state) {
    const std::string a = "Communications Status";
    const std::string b = "COMMUNICATIONS STATUS";
    for (auto _ : state) {
        benchmark::DoNotOptimize(equalsIgnoringCase(a, b));
    }
}
BENCHMARK(BM_EqualsIgnoringCase);

}  // namespace
}  // namespace qm::bench
