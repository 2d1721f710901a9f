#include "profile/ProfileFile.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "profile/AtomicRewrite.h"
#include "profile/KeyValue.h"
#include "profile/ProfileSection.h"
#include "profile/TextCompare.h"
#include "profile/WriterLock.h"

namespace qm {
namespace {

// Reading a large profile in bigger pieces than the default saves most of the system calls.
constexpr std::size_t kInputBufferSize = std::size_t{64} * 1024;

// Each retry means that another writer replaced the profile while this one waited for the lock.
// Writers finish in moments, so running out of attempts means something keeps replacing the file
// without taking the lock; giving up is better than waiting forever.
constexpr int kMaxLockAttempts = 100;

// Whole lines exactly as the file holds them, for the scan that must copy a header line
// unchanged (the line routines give only the parsed name of a header).
class RawLineReader {
  public:
    explicit RawLineReader(std::FILE* input) : input_(input) {}
    RawLineReader(const RawLineReader&) = delete;
    RawLineReader& operator=(const RawLineReader&) = delete;
    ~RawLineReader() { std::free(data_); }

    // The next line with its line end (none on a last line without one); false at the end.
    bool next(std::string_view& line) {
        const ssize_t length = ::getline(&data_, &capacity_, input_);
        if (length <= 0) {
            return false;
        }
        line = std::string_view(data_, static_cast<std::size_t>(length));
        return true;
    }

  private:
    std::FILE* input_;
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// Writes `text` to the output as it is; errors stay in the stream for the commit to see.
void writeRaw(LineOutput& output, std::string_view text) {
    if (text.empty()) {
        return;
    }
    (void)std::fwrite(text.data(), 1, text.size(), output.stream);
    output.midLine = text.back() != '\n';
}

// The stamp comment with each newline replaced by the file's line end.
std::string stampInFileLineEnds(std::string_view lineEnd) {
    std::string stamp;
    for (const char c : formatStampComment()) {
        if (c == '\n') {
            stamp += lineEnd;
        } else {
            stamp += c;
        }
    }
    return stamp;
}

}  // namespace

// The profile opened for reading for the length of one operation: holds the embedded TextFile's
// lock and stream, with a larger read buffer, and closes both when it ends.
class ProfileFile::OpenProfile {
  public:
    explicit OpenProfile(TextFile& file)
        : file_(file),
          // Not filled with zeros: only the pages that reading a small file uses are touched.
          buffer_(std::make_unique_for_overwrite<char[]>(kInputBufferSize)),
          stream_(file.open("r")) {
        if (stream_ != nullptr) {
            // Without the larger buffer the stream keeps its default one, which only costs speed.
            (void)std::setvbuf(stream_, buffer_.get(), _IOFBF, kInputBufferSize);
        }
    }
    OpenProfile(const OpenProfile&) = delete;
    OpenProfile& operator=(const OpenProfile&) = delete;
    // Gives the lock back also when the open failed; the stream goes before its buffer.
    ~OpenProfile() { file_.close(stream_); }

    std::FILE* stream() const { return stream_; }

  private:
    TextFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::FILE* stream_;
};

ProfileFile::ProfileFile(std::string_view fileName) : file_(fileName) {
    struct stat status {};
    if (::stat(file_.fileName().c_str(), &status) != 0) {
        setStatus(PROFILE_FILE_MISSING);
        file_.setStatus(PROFILE_FILE_MISSING);
    }
}

ProfileFile::~ProfileFile() = default;

template <typename Scan>
ProfileStatus ProfileFile::rewrite(Scan&& scan) {
    // The input is declared first so that it is closed last: the writers' lock, which goes with
    // its descriptor, is held until the new content is in place or the temporary file is gone.
    std::optional<OpenProfile> input;
    for (int attempt = 0;; ++attempt) {
        if (attempt == kMaxLockAttempts) {
            return PROFILE_LOCK_FAILED;
        }
        input.emplace(file_);
        if (input->stream() == nullptr) {
            return PROFILE_OPEN_FAILED;
        }
        const WriterLockResult locked = lockAgainstWriters(fileno(input->stream()), fileName());
        if (locked == WriterLockResult::Held) {
            break;
        }
        input.reset();
        if (locked == WriterLockResult::Failed) {
            return PROFILE_LOCK_FAILED;
        }
    }

    AtomicRewrite output;
    if (output.begin(fileName()) != PROFILE_OK) {
        return PROFILE_OPEN_FAILED;
    }
    // With the lock on the file the path names, no other writer can have a rewrite open: other
    // temporary files beside the profile are those of writers that died, which would otherwise
    // stay for good.
    output.removeLeftovers();
    std::FILE* in = input->stream();
    LineOutput out{output.stream(), detectLineEnd(in), false};
    const ScanOutcome outcome = scan(in, out);
    if (!outcome.changed) {
        return outcome.status;
    }
    copyRest(in, out);
    // A read error ends the line routines as the end of the file would; the copy would then be
    // cut short, so it must not replace the profile.
    if (std::ferror(in) != 0) {
        return PROFILE_OPEN_FAILED;
    }
    const ProfileStatus committed = output.commit();
    return committed == PROFILE_OK ? outcome.status : committed;
}

OwningList ProfileFile::readAllSections() {
    OwningList sections = makeOwningList();
    const OpenProfile input(file_);
    if (input.stream() == nullptr) {
        return sections;
    }
    ProfileSection* current = nullptr;
    EntryReader reader(input.stream());
    LineParts parts;
    for (;;) {
        const ProfileStatus next = reader.next(parts);
        if (next == PROFILE_NEXT_SECTION) {
            current = new ProfileSection(parts.name);
            sections->append(current);
        } else if (next == PROFILE_OK) {
            // Entries before the first header belong to no section and are not kept.
            if (current != nullptr) {
                current->addEntry(parts.name, parts.value);
            }
        } else {
            break;
        }
    }
    return sections;
}

ProfileStatus ProfileFile::readSection(std::string_view section, OwningList& entries) {
    entries = makeOwningList();
    const OpenProfile input(file_);
    if (input.stream() == nullptr) {
        return PROFILE_OPEN_FAILED;
    }
    if (findSection(input.stream(), section) != PROFILE_OK) {
        return PROFILE_NO_SECTION;
    }
    std::string key;
    std::string value;
    std::string nextSection;
    while (readNextEntry(input.stream(), key, value, nextSection) == PROFILE_OK) {
        entries->append(new KeyValue(key, value));
    }
    return PROFILE_OK;
}

ProfileStatus ProfileFile::reservedOperation(std::intptr_t /*first*/, std::intptr_t /*second*/) {
    return PROFILE_OK;
}

ProfileStatus ProfileFile::readValue(std::string_view section, std::string_view key,
                                     std::string& value) {
    const OpenProfile input(file_);
    if (input.stream() == nullptr) {
        return PROFILE_OPEN_FAILED;
    }
    if (findSection(input.stream(), section) != PROFILE_OK) {
        return PROFILE_NO_SECTION;
    }
    std::string nextSection;
    return findKey(input.stream(), key, value, nextSection);
}

ProfileStatus ProfileFile::writeValue(std::string_view section, std::string_view key,
                                      std::string_view value) {
    if (!isWritableSectionName(section) || !isWritableKey(key) || !isWritableValue(value)) {
        return PROFILE_BAD_TEXT;
    }
    return rewrite([&](std::FILE* in, LineOutput& out) {
        if (findSection(in, out, section) != PROFILE_OK) {
            writeSectionHeader(out, section);
            writeEntryLine(out, key, value);
            return ScanOutcome{PROFILE_OK, true};
        }
        writeSectionHeader(out, section);
        std::string oldValue;
        std::string nextSection;
        const ProfileStatus found =
            findKey(in, out, key, oldValue, nextSection, CommentLines::Keep);
        writeEntryLine(out, key, value);
        if (found != PROFILE_OK && !nextSection.empty()) {
            writeSectionHeader(out, nextSection);
        }
        return ScanOutcome{PROFILE_OK, true};
    });
}

ProfileStatus ProfileFile::removeSection(std::string_view section) {
    return rewrite([&](std::FILE* in, LineOutput& out) {
        if (findSection(in, out, section) != PROFILE_OK) {
            return ScanOutcome{PROFILE_NO_SECTION, false};
        }
        // An empty key never matches: this reads past every line of the section, comments
        // included, and copies none of them.
        LineOutput nowhere;
        std::string value;
        std::string nextSection;
        findKey(in, nowhere, "", value, nextSection);
        if (!nextSection.empty()) {
            writeSectionHeader(out, nextSection);
        }
        return ScanOutcome{PROFILE_OK, true};
    });
}

ProfileStatus ProfileFile::removeKey(std::string_view section, std::string_view key) {
    return rewrite([&](std::FILE* in, LineOutput& out) {
        if (findSection(in, out, section) != PROFILE_OK) {
            return ScanOutcome{PROFILE_OK, false};
        }
        writeSectionHeader(out, section);
        std::string value;
        std::string nextSection;
        if (findKey(in, out, key, value, nextSection, CommentLines::Keep) != PROFILE_OK) {
            return ScanOutcome{PROFILE_NO_KEY, false};
        }
        return ScanOutcome{PROFILE_OK, true};
    });
}

ProfileStatus ProfileFile::renameSection(std::string_view oldName, std::string_view newName) {
    if (!isWritableSectionName(newName)) {
        return PROFILE_BAD_TEXT;
    }
    return rewrite([&](std::FILE* in, LineOutput& out) {
        if (findSection(in, out, oldName) != PROFILE_OK) {
            return ScanOutcome{PROFILE_NO_SECTION, false};
        }
        writeSectionHeader(out, newName);
        return ScanOutcome{PROFILE_OK, true};
    });
}

ProfileStatus ProfileFile::stampSection(std::string_view section) {
    return rewrite([&](std::FILE* in, LineOutput& out) {
        // The same search as findSection, done here on raw lines so that the header line itself
        // can be written back unchanged after the stamp.
        // A profile is a regular file, which can always be rewound.
        (void)std::fseek(in, 0, SEEK_SET);
        std::clearerr(in);
        RawLineReader reader(in);
        std::string_view line;
        std::string name;
        while (reader.next(line)) {
            if (parseSectionHeader(line, name) && equalsIgnoringCase(name, section)) {
                writeRaw(out, stampInFileLineEnds(out.lineEnd));
                writeRaw(out, line);
                return ScanOutcome{PROFILE_OK, true};
            }
            writeRaw(out, line);
        }
        return ScanOutcome{PROFILE_NO_SECTION, false};
    });
}

}  // namespace qm
