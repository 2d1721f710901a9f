// Result codes of the profile library and of the installation interface.
//
// Every operation that can fail returns one of these; 0 is success. The numbers are fixed: the
// installer and older tools compare against them, so never renumber or reuse one.
#pragma once

#include <cstdint>

namespace qm {

using ProfileStatus = std::int32_t;

inline constexpr ProfileStatus PROFILE_OK = 0;
// The entry exists but has neither a non-empty value nor a default.
inline constexpr ProfileStatus PROFILE_NO_VALUE = 4;
// The destination file of a copy cannot be created.
inline constexpr ProfileStatus PROFILE_CREATE_FAILED = 7;
// A copy was asked of a text file that has no open stream.
inline constexpr ProfileStatus PROFILE_NOT_OPEN = 11;
// No new file name, a name without a directory part, or a directory that does not exist.
inline constexpr ProfileStatus PROFILE_BAD_NAME = 35;
// The file cannot be removed.
inline constexpr ProfileStatus PROFILE_REMOVE_FAILED = 37;
// The file cannot be renamed.
inline constexpr ProfileStatus PROFILE_RENAME_FAILED = 38;
// Writing, flushing, syncing or moving the rewritten profile into place failed; the profile on
// disk is exactly as it was before the operation.
inline constexpr ProfileStatus PROFILE_WRITE_FAILED = 39;
// No row of the default table has the given id.
inline constexpr ProfileStatus PROFILE_UNKNOWN_ID = 42;
// No such section or key in memory, or nothing is loaded.
inline constexpr ProfileStatus PROFILE_NOT_FOUND = 43;
// The text delivered is a default, not a value from the file.
inline constexpr ProfileStatus PROFILE_DEFAULT_USED = 44;
// The profile file did not exist when the object was created (a status field, not a result).
inline constexpr ProfileStatus PROFILE_FILE_MISSING = 45;
// The profile file cannot be opened for reading, or its temporary copy for writing.
inline constexpr ProfileStatus PROFILE_OPEN_FAILED = 46;
// A write was refused because a section name, key or value would change the file's structure
// or could never be read back; nothing was changed.
inline constexpr ProfileStatus PROFILE_BAD_TEXT = 47;
// The file has no section header with that name.
inline constexpr ProfileStatus PROFILE_NO_SECTION = 48;
// The section has no entry with that key; inside the line routines also the end of the file.
inline constexpr ProfileStatus PROFILE_NO_KEY = 49;
// There is no current profile, or a name, key, value or buffer argument is missing.
inline constexpr ProfileStatus PROFILE_NO_PROFILE = 51;
// The wait for a lock ran out.
inline constexpr ProfileStatus PROFILE_LOCK_TIMEOUT = 55;
// The lock could not be created (a status field).
inline constexpr ProfileStatus PROFILE_LOCK_CREATE_FAILED = 57;
// The system refused a lock request or release.
inline constexpr ProfileStatus PROFILE_LOCK_FAILED = 58;
// Inside the line routines only: the next line of interest is a section header.
inline constexpr ProfileStatus PROFILE_NEXT_SECTION = 96;

}  // namespace qm
