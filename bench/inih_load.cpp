// Loads a whole profile with libinih's INIReader, as a small C++ program on that library would,
// and prints one value: the peer of `qsetup get` in bench/run.sh.
//
//     inih_load PROFILE SECTION KEY
//
// Exit status: 0 the value was printed, 1 the profile cannot be read or has no such value,
// 2 usage.

#include <INIReader.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: inih_load PROFILE SECTION KEY\n";
        return 2;
    }
    const INIReader reader(argv[1]);
    if (reader.ParseError() < 0) {
        std::cerr << "inih_load: cannot read " << argv[1] << '\n';
        return 1;
    }
    if (!reader.HasValue(argv[2], argv[3])) {
        std::cerr << "inih_load: no value for [" << argv[2] << "] " << argv[3] << '\n';
        return 1;
    }
    std::cout << reader.Get(argv[2], argv[3], "") << '\n';
    return 0;
}
