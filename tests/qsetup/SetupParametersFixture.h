// A parameter block as the installer fills it: every field a 256-byte buffer of its own.
#pragma once

#include <qsetup.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace qm::test {

class InstallerParameters {
  public:
    InstallerParameters() {
        char** fields[] = {&block_.directoryFlag,
                           &block_.modeDigit,
                           &block_.sourceDirectory,
                           &block_.targetDirectory,
                           &block_.spare,
                           &block_.profileName,
                           &block_.moduleName,
                           &block_.dialogResult,
                           &block_.netViewChange,
                           &block_.timeStamp,
                           &block_.chosenSignalling,
                           &block_.standaloneValue};
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            buffers_[i].fill('\0');
            *fields[i] = buffers_[i].data();
        }
        set(&SetupParameters::moduleName, "libqsetup.so");
    }
    InstallerParameters(const InstallerParameters&) = delete;
    InstallerParameters& operator=(const InstallerParameters&) = delete;

    // Copies text into the field's buffer, cut to 255 characters as the installer's would be.
    void set(char* SetupParameters::*field, std::string_view text) {
        char* buffer = block_.*field;
        const std::size_t length = std::min<std::size_t>(text.size(), 255);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }

    SetupParameters* block() { return &block_; }

  private:
    SetupParameters block_{};
    std::array<std::array<char, 256>, 12> buffers_{};
};

}  // namespace qm::test
