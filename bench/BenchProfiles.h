// Profile texts for the micro-benchmarks, made the same way every run.
#pragma once

#include <cstdio>
#include <string>

namespace qm::bench {

// A profile of `sections` sections named "sectionNNNNNN", each with `entries` lines of the form
// "keyJ = value text J".
inline std::string makeProfileText(int sections, int entries) {
    std::string text = "; benchmark profile\n";
    char line[96];
    for (int s = 0; s < sections; ++s) {
        std::snprintf(line, sizeof line, "[section%06d]\n", s);
        text += line;
        for (int e = 0; e < entries; ++e) {
            std::snprintf(line, sizeof line, "key%d = value text %d of section %d\n", e, e, s);
            text += line;
        }
        text += '\n';
    }
    return text;
}

// A read-only stream over `text`, which must outlive it.
inline std::FILE* openText(const std::string& text) {
    return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

}  // namespace qm::bench
