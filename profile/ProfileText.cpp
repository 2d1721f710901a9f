#include "profile/ProfileText.h"

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "profile/TextCompare.h"

namespace qm {

namespace {

constexpr bool isWhiteSpace(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            return true;
        default:
            return false;
    }
}

constexpr bool isBlank(char c) {
    return c != '\n' && isWhiteSpace(c);
}

// The characters that end a section name inside the brackets.
constexpr bool endsSectionName(char c) {
    return c == ']' || c == ',' || c == ';' || c == '\n' || c == '=';
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t position) {
    while (position < text.size() && isWhiteSpace(text[position])) {
        ++position;
    }
    return position;
}

std::string_view trimTrailingWhiteSpace(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view trimWhiteSpace(std::string_view text) {
    text.remove_prefix(skipWhiteSpace(text, 0));
    return trimTrailingWhiteSpace(text);
}

// The name between the brackets of a line that begins with "["; empty when there is none (then
// the line is no header). Only meaningful when the line begins with "[".
std::string_view bracketName(std::string_view content) {
    const std::size_t start = skipWhiteSpace(content, 1);
    std::size_t end = start;
    while (end < content.size() && !endsSectionName(content[end])) {
        ++end;
    }
    return trimTrailingWhiteSpace(content.substr(start, end - start));
}

bool startsWithBracket(std::string_view line) {
    return !line.empty() && line.front() == '[';
}

// The key and value of an entry line; false when the content has no key.
bool entryParts(std::string_view content, std::string_view& key, std::string_view& value) {
    const std::size_t equals = content.find('=');
    if (equals != std::string_view::npos) {
        const std::string_view keyPart = trimWhiteSpace(content.substr(0, equals));
        if (keyPart.empty()) {
            return false;
        }
        key = keyPart;
        value = content.substr(skipWhiteSpace(content, equals + 1));
        return true;
    }
    // Without "=", the first word is the key: a line holding only "timeout" names the key and
    // gives it an empty value.
    const std::size_t start = skipWhiteSpace(content, 0);
    std::size_t end = start;
    while (end < content.size() && content[end] != ' ' && content[end] != '\t') {
        ++end;
    }
    if (end == start) {
        return false;
    }
    key = content.substr(start, end - start);
    value = {};
    return true;
}

// Lines are read into one buffer per thread that grows to the longest line met, so that a scan
// of a large profile allocates only when a line is longer than every line before it. A buffer
// grown beyond this size by an unusual line is given back when the routine that read it ends.
constexpr std::size_t kRetainedLineCapacity = std::size_t{64} * 1024;

class LineBuffer {
  public:
    LineBuffer() = default;
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;
    ~LineBuffer() { std::free(data_); }

    // The next whole line with its LF (none on a last line without one); false at the end of the
    // input or on a read error.
    bool read(std::FILE* input, std::string_view& line) {
        const ssize_t length = ::getline(&data_, &capacity_, input);
        if (length <= 0) {
            return false;
        }
        line = std::string_view(data_, static_cast<std::size_t>(length));
        return true;
    }

    void releaseIfLarge() {
        if (capacity_ > kRetainedLineCapacity) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
        }
    }

  private:
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
};

thread_local LineBuffer threadLineBuffer;

// Large enough that reading a large profile costs few calls, small enough for any caller.
constexpr std::size_t kEntryReaderBlockSize = std::size_t{64} * 1024;

// Lends the thread's line buffer to one routine. The routines never call each other while they
// hold it.
class LineReader {
  public:
    explicit LineReader(std::FILE* input) : input_(input) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { threadLineBuffer.releaseIfLarge(); }

    bool next(std::string_view& line) { return threadLineBuffer.read(input_, line); }

  private:
    std::FILE* input_;
};

void rewindInput(std::FILE* input) {
    // A stream that cannot seek is read from where it stands; there is nothing better to do.
    (void)std::fseek(input, 0, SEEK_SET);
    std::clearerr(input);
}

// Write errors are not checked here: they stay in the stream's error indicator, which the
// rewrite examines before it puts the new file in place.
void put(std::FILE* stream, std::string_view text) {
    (void)std::fwrite(text.data(), 1, text.size(), stream);
}

void copyLine(LineOutput& output, std::string_view line) {
    if (output.stream == nullptr || line.empty()) {
        return;
    }
    put(output.stream, line);
    output.midLine = line.back() != '\n';
}

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

void appendTwoDigits(std::string& text, int number) {
    text.push_back(static_cast<char>('0' + number / 10));
    text.push_back(static_cast<char>('0' + number % 10));
}

}  // namespace

std::string_view lineContent(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

LineParts classifyLine(std::string_view line) {
    LineParts parts;
    if (isCommentLine(line)) {
        parts.kind = LineKind::Comment;
        return parts;
    }
    const std::string_view content = lineContent(line);
    if (startsWithBracket(content)) {
        // A "[" with no name after it is neither a header nor an entry.
        parts.name = bracketName(content);
        parts.kind = parts.name.empty() ? LineKind::Other : LineKind::SectionHeader;
        return parts;
    }
    if (entryParts(content, parts.name, parts.value)) {
        parts.kind = LineKind::Entry;
    }
    return parts;
}

bool isCommentLine(std::string_view line) {
    const std::size_t first = skipWhiteSpace(line, 0);
    return first < line.size() && line[first] == ';';
}

bool parseSectionHeader(std::string_view line, std::string& name) {
    const std::string_view content = lineContent(line);
    if (!startsWithBracket(content)) {
        return false;
    }
    const std::string_view parsed = bracketName(content);
    if (parsed.empty()) {
        return false;
    }
    name.assign(parsed);
    return true;
}

bool parseEntryLine(std::string_view line, std::string& key, std::string& value) {
    std::string_view parsedKey;
    std::string_view parsedValue;
    if (!entryParts(lineContent(line), parsedKey, parsedValue)) {
        return false;
    }
    key.assign(parsedKey);
    value.assign(parsedValue);
    return true;
}

std::string_view lineEndOf(std::string_view firstLine) {
    const bool crlf = firstLine.size() >= 2 && firstLine.substr(firstLine.size() - 2) == "\r\n";
    return crlf ? std::string_view("\r\n") : std::string_view("\n");
}

std::string_view detectLineEnd(std::FILE* input) {
    rewindInput(input);
    std::string_view lineEnd = "\n";
    {
        LineReader reader(input);
        std::string_view line;
        if (reader.next(line)) {
            lineEnd = lineEndOf(line);
        }
    }
    rewindInput(input);
    return lineEnd;
}

ProfileStatus findSection(std::FILE* input, LineOutput& output, std::string_view sectionName) {
    rewindInput(input);
    LineReader reader(input);
    std::string_view line;
    while (reader.next(line)) {
        // Only a line that begins with "[" can be a header; no such line is a comment.
        if (startsWithBracket(line)) {
            const std::string_view name = bracketName(lineContent(line));
            if (!name.empty() && equalsIgnoringCase(name, sectionName)) {
                return PROFILE_OK;
            }
        }
        copyLine(output, line);
    }
    return PROFILE_NO_SECTION;
}

ProfileStatus findSection(std::FILE* input, std::string_view sectionName) {
    LineOutput none;
    return findSection(input, none, sectionName);
}

ProfileStatus findKey(std::FILE* input, LineOutput& output, std::string_view key,
                      std::string& value, std::string& nextSection, CommentLines comments) {
    nextSection.clear();
    LineReader reader(input);
    std::string_view line;
    while (reader.next(line)) {
        const LineParts parts = classifyLine(line);
        switch (parts.kind) {
            case LineKind::Comment:
                if (comments == CommentLines::Keep) {
                    copyLine(output, line);
                }
                break;
            case LineKind::SectionHeader:
                nextSection.assign(parts.name);
                return PROFILE_NO_KEY;
            case LineKind::Entry:
                if (equalsIgnoringCase(parts.name, key)) {
                    value.assign(parts.value);
                    return PROFILE_OK;
                }
                copyLine(output, line);
                break;
            case LineKind::Other:
                copyLine(output, line);
                break;
        }
    }
    return PROFILE_NO_KEY;
}

ProfileStatus findKey(std::FILE* input, std::string_view key, std::string& value,
                      std::string& nextSection) {
    LineOutput none;
    return findKey(input, none, key, value, nextSection);
}

ProfileStatus readNextEntry(std::FILE* input, std::string& key, std::string& value,
                            std::string& section) {
    LineReader reader(input);
    std::string_view line;
    while (reader.next(line)) {
        const LineParts parts = classifyLine(line);
        if (parts.kind == LineKind::SectionHeader) {
            section.assign(parts.name);
            return PROFILE_NEXT_SECTION;
        }
        if (parts.kind == LineKind::Entry) {
            key.assign(parts.name);
            value.assign(parts.value);
            return PROFILE_OK;
        }
    }
    return PROFILE_NO_KEY;
}

EntryReader::EntryReader(std::FILE* input)
    : input_(input), block_(new char[kEntryReaderBlockSize]) {}

EntryReader::~EntryReader() {
    delete[] block_;
}

ProfileStatus EntryReader::next(LineParts& parts) {
    std::string_view line;
    while (nextLine(line)) {
        parts = classifyLine(line);
        if (parts.kind == LineKind::SectionHeader) {
            return PROFILE_NEXT_SECTION;
        }
        if (parts.kind == LineKind::Entry) {
            return PROFILE_OK;
        }
    }
    return PROFILE_NO_KEY;
}

bool EntryReader::nextLine(std::string_view& line) {
    joined_.clear();
    for (;;) {
        if (begin_ == end_ && !refill()) {
            // A last line without LF ends with the stream.
            if (joined_.empty()) {
                return false;
            }
            line = joined_;
            return true;
        }
        const char* start = block_ + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (newline == nullptr) {
            joined_.append(start, end_ - begin_);
            begin_ = end_;
            continue;
        }
        const auto length = static_cast<std::size_t>(newline - start) + 1;
        begin_ += length;
        if (joined_.empty()) {
            line = std::string_view(start, length);
        } else {
            joined_.append(start, length);
            line = joined_;
        }
        return true;
    }
}

bool EntryReader::refill() {
    begin_ = 0;
    end_ = std::fread(block_, 1, kEntryReaderBlockSize, input_);
    return end_ > 0;
}

ProfileStatus copyRest(std::FILE* input, LineOutput& output) {
    if (output.stream == nullptr) {
        return PROFILE_OK;
    }
    // Copied in blocks rather than lines: the bytes are the same and no line needs a buffer.
    std::array<char, std::size_t{32} * 1024> block{};
    std::size_t count = 0;
    while ((count = std::fread(block.data(), 1, block.size(), input)) > 0) {
        put(output.stream, std::string_view(block.data(), count));
        output.midLine = block[count - 1] != '\n';
    }
    return PROFILE_OK;
}

void finishPartialLine(LineOutput& output) {
    if (output.stream == nullptr || !output.midLine) {
        return;
    }
    put(output.stream, output.lineEnd);
    output.midLine = false;
}

void writeSectionHeader(LineOutput& output, std::string_view name) {
    if (output.stream == nullptr) {
        return;
    }
    finishPartialLine(output);
    put(output.stream, "[ ");
    put(output.stream, name);
    put(output.stream, " ]");
    put(output.stream, output.lineEnd);
}

void writeEntryLine(LineOutput& output, std::string_view key, std::string_view value) {
    if (output.stream == nullptr) {
        return;
    }
    finishPartialLine(output);
    put(output.stream, " ");
    put(output.stream, key);
    put(output.stream, " = ");
    put(output.stream, value);
    put(output.stream, output.lineEnd);
}

std::string formatStampComment(const std::tm& localTime) {
    // Years beyond four digits and fields out of range have no place in the fixed form.
    const bool inRange = localTime.tm_hour >= 0 && localTime.tm_hour <= 23 &&
                         localTime.tm_min >= 0 && localTime.tm_min <= 59 && localTime.tm_mon >= 0 &&
                         localTime.tm_mon <= 11 && localTime.tm_mday >= 1 &&
                         localTime.tm_mday <= 31 && localTime.tm_year >= -1900 &&
                         localTime.tm_year <= 9999 - 1900;
    if (!inRange) {
        return {};
    }
    std::string text = "\n; Quellmark Plus (V4.0) for OS/2 ";
    appendTwoDigits(text, localTime.tm_hour);
    text.push_back(':');
    appendTwoDigits(text, localTime.tm_min);
    text.push_back(' ');
    text.append(kMonthNames[static_cast<std::size_t>(localTime.tm_mon)]);
    text.push_back(' ');
    appendTwoDigits(text, localTime.tm_mday);
    text.push_back(' ');
    const int year = localTime.tm_year + 1900;
    appendTwoDigits(text, year / 100);
    appendTwoDigits(text, year % 100);
    text.push_back('\n');
    return text;
}

std::string formatStampComment(std::time_t when) {
    std::tm localTime{};
    if (::localtime_r(&when, &localTime) == nullptr) {
        return {};
    }
    return formatStampComment(localTime);
}

std::string formatStampComment() {
    return formatStampComment(std::time(nullptr));
}

void trimTrailingBlanks(std::string& text) {
    std::size_t length = text.size();
    while (length > 0 && isBlank(text[length - 1])) {
        --length;
    }
    text.resize(length);
}

bool isWritableSectionName(std::string_view name) {
    if (name.empty() || isWhiteSpace(name.front()) || isWhiteSpace(name.back())) {
        return false;
    }
    return name.find_first_of("],;=\r\n") == std::string_view::npos;
}

bool isWritableKey(std::string_view key) {
    if (key.empty() || isWhiteSpace(key.front()) || isWhiteSpace(key.back())) {
        return false;
    }
    return key.front() != ';' && key.find_first_of("=\r\n") == std::string_view::npos;
}

bool isWritableValue(std::string_view value) {
    return value.size() <= kMaxWritableValueLength &&
           value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace qm
