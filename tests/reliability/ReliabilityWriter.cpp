// The writer processes of the reliability tests.
//
//     reliability_writer counter PROFILE SECTION KEY START
//         Writes KEY = START+1, START+2, ... into SECTION until it is killed, one rewrite after
//         the other, and prints each value on its own line once its rewrite has returned
//         PROFILE_OK. The crash test kills it at random moments.
//
//     reliability_writer keys PROFILE SECTION PREFIX THREADS COUNT
//         THREADS threads, each with its own ProfileFile for PROFILE, write COUNT new keys each:
//         thread t writes PREFIX"t"t"k"i = i for i = 1..COUNT. Exit status 0 when every write
//         returned PROFILE_OK, 1 otherwise (the first failure is printed).
//
// Exit status 2: wrong arguments.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "profile/ProfileFile.h"

namespace {

int runCounter(const char* profile, const char* section, const char* key, long start) {
    qm::ProfileFile file(profile);
    for (long value = start + 1;; ++value) {
        const std::string text = std::to_string(value);
        const qm::ProfileStatus status = file.writeValue(section, key, text);
        if (status != qm::PROFILE_OK) {
            (void)std::fprintf(stderr, "reliability_writer: writing %s gave %d\n", text.c_str(),
                               static_cast<int>(status));
            return 1;
        }
        (void)std::printf("%ld\n", value);
        (void)std::fflush(stdout);
    }
}

int runKeys(const char* profile, const char* section, const std::string& prefix, int threads,
            int count) {
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            qm::ProfileFile file(profile);
            for (int i = 1; i <= count; ++i) {
                const std::string key = prefix + "t" + std::to_string(t) + "k" + std::to_string(i);
                const qm::ProfileStatus status = file.writeValue(section, key, std::to_string(i));
                if (status != qm::PROFILE_OK) {
                    if (failures.fetch_add(1) == 0) {
                        (void)std::fprintf(stderr, "reliability_writer: writing %s gave %d\n",
                                           key.c_str(), static_cast<int>(status));
                    }
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return failures.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "counter" && argc == 6) {
        return runCounter(argv[2], argv[3], argv[4], std::strtol(argv[5], nullptr, 10));
    }
    if (mode == "keys" && argc == 7) {
        return runKeys(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    }
    (void)std::fprintf(stderr,
                       "usage: reliability_writer counter PROFILE SECTION KEY START\n"
                       "       reliability_writer keys PROFILE SECTION PREFIX THREADS COUNT\n");
    return 2;
}
