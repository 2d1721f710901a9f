// Feeds arbitrary bytes to the profile facade as a profile file, sets one value, and checks that
// the value reads back (from memory, and from the rewritten file by a fresh Profile) and that every
// line before the changed section is still there, byte for byte.
//
// Any broken check aborts, which libFuzzer reports as a crash with the input that caused it.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "profile/Profile.h"
#include "profile/ProfileText.h"
#include "profile/SystemCalls.h"
#include "profile/TextCompare.h"

namespace {

constexpr std::string_view kSection = "Fuzz Section";
constexpr std::string_view kKey = "Fuzz Key";
constexpr std::string_view kValue = "value ; with = signs  ";

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "profile_fuzz: %s\n", what);
        std::abort();
    }
}

// A directory of this process's own for the profile, removed at exit.
const std::string& scratchDirectory() {
    static const std::string directory = [] {
        std::string pattern = "/tmp/qm-profile-fuzz-XXXXXX";
        check(mkdtemp(pattern.data()) != nullptr, "cannot create a scratch directory");
        std::atexit([] { rmdir(scratchDirectory().c_str()); });
        return pattern;
    }();
    return directory;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The bytes of `content` before the first header line named kSection (all of it when none).
std::string_view linesBeforeSection(std::string_view content) {
    std::size_t start = 0;
    std::string name;
    while (start < content.size()) {
        const std::size_t newline = content.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? content.size() : newline + 1;
        if (qm::parseSectionHeader(content.substr(start, end - start), name) &&
            qm::equalsIgnoringCase(name, kSection)) {
            return content.substr(0, start);
        }
        start = end;
    }
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Durability is not what is tested here, and syncing every input would slow fuzzing down.
    qm::systemCalls().syncFile = [](int) { return 0; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchDirectory() + "/fuzz.ini";
    const std::string before(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << before;
        check(out.good(), "cannot write the input file");
    }

    std::string value;
    {
        qm::Profile profile(path);
        check(profile.status() == qm::PROFILE_OK, "the profile file is missing");
        check(profile.writeValue(kSection, kKey, kValue) == qm::PROFILE_OK, "writeValue failed");
        check(profile.readValue(kSection, kKey, value) == qm::PROFILE_OK, "readValue failed");
        check(value == kValue, "readValue gave another value");
    }

    const std::string after = readFile(path);
    const std::string_view kept = linesBeforeSection(before);
    check(std::string_view(after).substr(0, kept.size()) == kept,
          "a line before the changed section changed");

    qm::Profile reread(path);
    value.clear();
    check(reread.readValue(kSection, kKey, value) == qm::PROFILE_OK, "the written key is lost");
    check(value == kValue, "the file holds another value");

    unlink(path.c_str());
    return 0;
}
