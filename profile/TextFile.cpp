#include "profile/TextFile.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qm {

namespace {

// Size of one copy step; small enough for the stack of any thread.
constexpr std::size_t COPY_CHUNK = std::size_t{16} * 1024;

// Opens a stream whose descriptor is not inherited by programs that another thread starts
// meanwhile: the profile's descriptor carries the writers' lock, which such a child would keep.
std::FILE* openCloseOnExec(const std::string& name, std::string_view mode) {
    std::string withFlag(mode);
    withFlag += 'e';
    return std::fopen(name.c_str(), withFlag.c_str());
}

// Reads up to and including the next line feed, or to the end of the stream.
void skipRestOfLine(std::FILE* in) {
    int c = 0;
    do {
        c = std::getc(in);
    } while (c != EOF && c != '\n');
}

// Copies the rest of the stream unchanged; false when a read or a write fails.
bool copyRest(std::FILE* in, std::FILE* out) {
    std::array<char, COPY_CHUNK> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        if (std::fwrite(chunk.data(), 1, got, out) != got) {
            return false;
        }
    }
    return std::ferror(in) == 0;
}

// The directory part of a path as setFileName checks it, or none when the path has no "\" or
// "/". A separator at the very start or right after ":" is the root and stays.
std::optional<std::string> directoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t backslash = path.rfind('\\');
    std::size_t separator = std::string_view::npos;
    if (slash != std::string_view::npos && backslash != std::string_view::npos) {
        separator = slash > backslash ? slash : backslash;
    } else {
        separator = slash != std::string_view::npos ? slash : backslash;
    }
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    const bool isRoot = separator == 0 || path[separator - 1] == ':';
    return std::string(path.substr(0, isRoot ? separator + 1 : separator));
}

}  // namespace

TextFile::TextFile(std::string_view fileName, std::optional<std::string_view> mode)
    : name_(fileName), mode_(mode.value_or(std::string_view{}).substr(0, MAX_MODE_LENGTH)) {}

TextFile::~TextFile() {
    closeStream();
}

bool TextFile::isEqual(const ProfileObject& other) const {
    if (classCode() != other.classCode()) {
        return false;
    }
    // Equal class codes mean the other object is a TextFile.
    return name_ == static_cast<const TextFile&>(other).fileName();
}

std::int64_t TextFile::fileSize() const {
    struct stat info {};
    if (::stat(name_.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

ProfileStatus TextFile::setFileName(std::string_view path) {
    if (path.empty()) {
        return PROFILE_BAD_NAME;
    }
    const std::optional<std::string> directory = directoryPart(path);
    if (!directory) {
        return PROFILE_BAD_NAME;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(*directory, error)) {
        return PROFILE_BAD_NAME;
    }
    name_.assign(path);
    return PROFILE_OK;
}

std::FILE* TextFile::open(std::string_view mode) {
    // Waiting without a limit cannot time out, and this lock refuses nothing to a waiting thread.
    (void)lock_.lock();
    if (status() == PROFILE_FILE_MISSING) {
        return nullptr;
    }
    closeStream();
    mode_.assign(mode.substr(0, MAX_MODE_LENGTH));
    stream_ = openCloseOnExec(name_, mode_);
    return stream_;
}

void TextFile::close(std::FILE* stream) {
    if (stream == stream_) {
        closeAndUnlock();
    }
}

void TextFile::closeAndUnlock() {
    closeStream();
    // Only a caller that does not hold the lock is refused, and it has nothing to give back.
    (void)lock_.unlock();
}

ProfileStatus TextFile::copyTo(std::string_view destination, std::int64_t start,
                               std::optional<std::string_view> prefix) {
    if (stream_ == nullptr) {
        return PROFILE_NOT_OPEN;
    }
    const std::string destinationName(destination);
    std::FILE* out = openCloseOnExec(destinationName, "w+");
    if (out == nullptr) {
        return PROFILE_CREATE_FAILED;
    }
    ProfileStatus result = std::fseek(stream_, static_cast<long>(start), SEEK_SET);
    bool copied = true;
    if (prefix && std::fwrite(prefix->data(), 1, prefix->size(), out) != prefix->size()) {
        copied = false;
    }
    if (start > 0) {
        skipRestOfLine(stream_);
    }
    copied = copyRest(stream_, out) && copied;
    // Closing flushes the buffered tail; a failure there loses data just as a failed write does.
    copied = std::fclose(out) == 0 && copied;
    if (result == PROFILE_OK && !copied) {
        result = PROFILE_WRITE_FAILED;
    }
    return result;
}

ProfileStatus TextFile::truncate() {
    const bool wasOpen = stream_ != nullptr;
    closeStream();
    if (std::FILE* emptied = openCloseOnExec(name_, "w")) {
        (void)std::fclose(emptied);
    }
    if (wasOpen) {
        stream_ = openCloseOnExec(name_, mode_);
    }
    return PROFILE_OK;
}

ProfileStatus TextFile::removeFile() {
    closeStream();
    return std::remove(name_.c_str()) == 0 ? PROFILE_OK : PROFILE_REMOVE_FAILED;
}

ProfileStatus TextFile::renameFile(std::string_view newName) {
    closeStream();
    const std::string target(newName);
    if (std::rename(name_.c_str(), target.c_str()) != 0) {
        return PROFILE_RENAME_FAILED;
    }
    // The file has moved even when its new name is one the object cannot take.
    (void)setFileName(target);
    return PROFILE_OK;
}

void TextFile::closeStream() {
    if (stream_ != nullptr) {
        // No caller can act on a failed close here; writers that care flush before closing.
        (void)std::fclose(stream_);
        stream_ = nullptr;
    }
}

}  // namespace qm
