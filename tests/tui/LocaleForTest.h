// Sets the character type locale for the length of a test and puts the previous one back.
#pragma once

#include <clocale>
#include <string>

namespace qm::testing {

class LocaleForTest {
  public:
    explicit LocaleForTest(const char* name) {
        const char* previous = std::setlocale(LC_CTYPE, nullptr);
        previous_ = previous != nullptr ? previous : "C";
        set_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    LocaleForTest(const LocaleForTest&) = delete;
    LocaleForTest& operator=(const LocaleForTest&) = delete;
    ~LocaleForTest() { std::setlocale(LC_CTYPE, previous_.c_str()); }

    bool isSet() const { return set_; }

  private:
    std::string previous_;
    bool set_ = false;
};

}  // namespace qm::testing
