// Micro-benchmarks of the in-memory copy: value lookups in a section and in a loaded profile,
// loading a profile, and the small-object pool that the copy's objects come from.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchProfiles.h"
#include "profile/Profile.h"
#include "profile/ProfileFile.h"
#include "profile/ProfileSection.h"
#include "profile/SmallObjectPool.h"

namespace qm::bench {
namespace {

// A profile file in the temporary directory, removed with the object.
class ProfileOnDisk {
  public:
    explicit ProfileOnDisk(const std::string& text) {
        const char* directory = std::getenv("TMPDIR");
        path_ = std::string(directory != nullptr ? directory : "/tmp") + "/qm-bench-XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd >= 0) {
            const ssize_t written = ::write(fd, text.data(), text.size());
            ::close(fd);
            ok_ = written == static_cast<ssize_t>(text.size());
        }
    }
    ProfileOnDisk(const ProfileOnDisk&) = delete;
    ProfileOnDisk& operator=(const ProfileOnDisk&) = delete;
    ~ProfileOnDisk() { ::unlink(path_.c_str()); }

    const std::string& path() const { return path_; }
    bool ok() const { return ok_; }

  private:
    std::string path_;
    bool ok_ = false;
};

// The key looked up is the section's last: a lookup walks every entry.
void BM_SectionGetValue(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    ProfileSection section("Ups");
    for (int e = 0; e < entries; ++e) {
        section.addEntry("Key" + std::to_string(e), "value " + std::to_string(e));
    }
    const std::string key = "KEY" + std::to_string(entries - 1);
    std::string value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(section.getValue(key, value));
    }
}
BENCHMARK(BM_SectionGetValue)->Arg(8)->Arg(64)->Arg(512);

// A lookup in the last of many sections of a loaded profile.
void BM_ProfileReadValue(benchmark::State& state) {
    const auto sections = static_cast<int>(state.range(0));
    const ProfileOnDisk file(makeProfileText(sections, 20));
    if (!file.ok()) {
        state.SkipWithError("cannot write the profile");
        return;
    }
    Profile profile(file.path());
    char name[32];
    (void)std::snprintf(name, sizeof name, "section%06d", sections - 1);
    std::string value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.readValue(name, "key19", value));
    }
}
BENCHMARK(BM_ProfileReadValue)->Arg(10)->Arg(10000);

// A by-id lookup, which goes through the default table.
void BM_ProfileReadValueById(benchmark::State& state) {
    const ProfileOnDisk file(makeProfileText(10, 20));
    if (!file.ok()) {
        state.SkipWithError("cannot write the profile");
        return;
    }
    Profile profile(file.path());
    std::string value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.readValueById(124, value));
    }
}
BENCHMARK(BM_ProfileReadValueById);

// Loading a whole profile into memory and destroying it again, per byte of the file.
void BM_LoadProfile(benchmark::State& state) {
    const std::string text = makeProfileText(static_cast<int>(state.range(0)), 20);
    const ProfileOnDisk file(text);
    if (!file.ok()) {
        state.SkipWithError("cannot write the profile");
        return;
    }
    for (auto _ : state) {
        const Profile profile(file.path());
        benchmark::DoNotOptimize(&profile);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadProfile)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// 1000 blocks of an entry's size made and freed, from the pool and from operator new.
void BM_PoolBlocks(benchmark::State& state) {
    void* blocks[1000];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = allocateSmall(64);
        }
        for (void* block : blocks) {
            releaseSmall(block, 64);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_PoolBlocks);

void BM_NewDeleteBlocks(benchmark::State& state) {
    void* blocks[1000];
    for (auto _ : state) {
        for (void*& block : blocks) {
            block = ::operator new(64);
            benchmark::DoNotOptimize(block);
        }
        for (void* block : blocks) {
            ::operator delete(block);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_NewDeleteBlocks);

}  // namespace
}  // namespace qm::bench
