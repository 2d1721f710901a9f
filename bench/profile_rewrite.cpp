// One ProfileFile::writeValue on a profile, without loading it into memory first: the rewrite
// alone, whose peak memory bench/run.sh compares across file sizes (it streams, so the peak must
// not grow with the file).
//
//     profile_rewrite PROFILE SECTION KEY VALUE
//
// Exit status: 0 written, 1 the write failed, 2 usage.

#include <cstdio>

#include "profile/ProfileFile.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        (void)std::fprintf(stderr, "usage: profile_rewrite PROFILE SECTION KEY VALUE\n");
        return 2;
    }
    qm::ProfileFile file(argv[1]);
    const qm::ProfileStatus status = file.writeValue(argv[2], argv[3], argv[4]);
    if (status != qm::PROFILE_OK) {
        (void)std::fprintf(stderr, "profile_rewrite: writeValue gave %d\n",
                           static_cast<int>(status));
        return 1;
    }
    return 0;
}
