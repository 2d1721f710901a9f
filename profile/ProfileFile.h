// The operations that read and change one profile file on disk.
//
// Nothing of the file is kept between operations: each one opens the file, scans it from the
// start with the line routines of ProfileText.h and closes it again.
//
// Changes are all-or-nothing. A changing operation writes the changed copy into a temporary file
// beside the profile and renames it over the profile (AtomicRewrite.h), so the profile always
// holds either its old or its new content; when anything fails it is left byte for byte as it
// was. What a change keeps:
//   - every line before the changed section, exactly;
//   - the changed section's header is written anew as "[ name ]" with the caller's name
//     (writeValue, removeKey) or the new name (renameSection); removeSection drops it;
//   - inside the section, every line up to the changed key stays as it was, comment lines
//     included; the key's line is replaced (writeValue) or dropped (removeKey); an absent key is
//     added as the section's last line, just before the next header; a header that ended such a
//     search is written anew as "[ name ]" with its parsed name;
//   - everything after that, exactly;
//   - removeSection drops the header and every line up to the next header, comments included.
// Lines that are written take the file's line end (CRLF when its first line ends in CRLF), and a
// written line always starts a line of its own, also after a last line without a newline.
//
// Writes refuse, with PROFILE_BAD_TEXT and without touching the file, a section name, key or
// value that could change the file's structure or could never be read back (ProfileText.h,
// isWritable...).
//
// Locks. Threads that share one ProfileFile take turns through the lock of the embedded
// TextFile. Writers in any process also hold an advisory flock on the profile from before they
// read it until the new content is in place, so that no concurrent change is lost (WriterLock.h).
// Readers take no file lock: they always see a whole file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "profile/ProfileStatus.h"
#include "profile/ProfileStore.h"
#include "profile/ProfileText.h"
#include "profile/TextFile.h"

namespace qm {

class ProfileFile : public ProfileStore {
  public:
    // Status PROFILE_FILE_MISSING, here and in the embedded TextFile, when no file of that name
    // exists now; every operation then fails with PROFILE_OPEN_FAILED and nothing is created,
    // even when a file of that name appears later.
    explicit ProfileFile(std::string_view fileName);
    ~ProfileFile() override;

    // The sections in file order, each with its entries in file order; entries before the first
    // header are left out. Empty when the file cannot be read.
    OwningList readAllSections() override;
    // PROFILE_OK; PROFILE_OPEN_FAILED; PROFILE_NO_SECTION.
    ProfileStatus readSection(std::string_view section, OwningList& entries) override;
    ProfileStatus reservedOperation(std::intptr_t first, std::intptr_t second) override;
    // PROFILE_OK with the value as the line holds it; PROFILE_OPEN_FAILED; PROFILE_NO_SECTION;
    // PROFILE_NO_KEY.
    ProfileStatus readValue(std::string_view section, std::string_view key,
                            std::string& value) override;
    // Sets the key's line, adding the key or the whole section when absent. PROFILE_OK;
    // PROFILE_BAD_TEXT; PROFILE_OPEN_FAILED (the profile or the temporary file cannot be
    // opened); PROFILE_WRITE_FAILED; PROFILE_LOCK_FAILED (no writers' lock).
    ProfileStatus writeValue(std::string_view section, std::string_view key,
                             std::string_view value) override;
    // PROFILE_OK; PROFILE_NO_SECTION (nothing changed); or a failure as for writeValue.
    virtual ProfileStatus removeSection(std::string_view section);
    // PROFILE_OK, also when the section is absent (nothing changed); PROFILE_NO_KEY (nothing
    // changed); or a failure as for writeValue.
    virtual ProfileStatus removeKey(std::string_view section, std::string_view key);
    // Changes only the header line. PROFILE_OK; PROFILE_NO_SECTION (nothing changed);
    // PROFILE_BAD_TEXT for a new name a write refuses; or a failure as for writeValue.
    virtual ProfileStatus renameSection(std::string_view oldName, std::string_view newName);
    // Puts the stamp comment (an empty line and a comment with the product, version and local
    // time) just before the section's header, which stays as it was with everything else.
    // PROFILE_OK; PROFILE_NO_SECTION (nothing changed); or a failure as for writeValue.
    virtual ProfileStatus stampSection(std::string_view section);

    const std::string& fileName() const { return file_.fileName(); }

  private:
    class OpenProfile;

    // What a scan reports: its result, and whether its output is to replace the profile.
    struct ScanOutcome {
        ProfileStatus status = PROFILE_OK;
        bool changed = false;
    };

    // The frame of every changing operation: open the profile and take the writers' lock, run
    // `scan` (a callable taking the input stream and a LineOutput into a new temporary file and
    // returning a ScanOutcome), copy the rest of the file after the changed place, and put the
    // result in place. Defined in the source file, the only place that uses it.
    template <typename Scan>
    ProfileStatus rewrite(Scan&& scan);

    TextFile file_;
};

}  // namespace qm
