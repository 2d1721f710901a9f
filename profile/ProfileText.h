// The profile text format: how a line of a profile file is classified, what a writer produces,
// and the line routines with which the file operations find a section, find a key, read entries
// and copy a profile into its rewritten copy.
//
// Lines. Every routine reads whole lines, however long, and classifies each as one of four kinds,
// tested in this order:
//   comment         the first character that is not white space is ";";
//   section header  the first character is "["; after white space, the name is the longest
//                   non-empty run of characters other than "]", ",", ";" and "=", with trailing
//                   white space removed; the rest of the line is not examined. "[" with no name
//                   after it is an other line;
//   entry           a line holding "=": the key is the text before the first "=" without its
//                   outer white space (inner blanks stay, so "Hardware Type = 3" has the key
//                   "Hardware Type"), the value the text after it without its leading white
//                   space, up to the line end; a ";" in the value is part of it, trailing blanks
//                   too. An empty key makes an other line. A line without "=" is an entry when
//                   it has a word: the key is its first run of characters other than blank, tab
//                   and "=", and the value is empty;
//   other           everything else: empty and all-blank lines, "=x", "[]", ...
// White space is space, tab, LF, VT, FF and CR; a blank is white space other than LF. A CR just
// before the line's LF (or just before the end of a last line that has no LF) is not part of a
// name, key or value. The routines that copy lines copy them byte for byte, CRLF and a missing
// final LF included.
//
// Names and keys are matched ignoring the case of ASCII letters; the first match counts.
//
// Streams are any std::FILE*, already opened by the caller; no routine opens, closes or names a
// file. Write errors are not reported here: they stay in the output stream's error indicator,
// which the caller checks (ferror) before it trusts the output. A read error ends a scan as the
// end of the file does.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "profile/ProfileStatus.h"

namespace qm {

// The longest value a write accepts: values pass through buffers of 256 bytes elsewhere.
inline constexpr std::size_t kMaxWritableValueLength = 255;

enum class LineKind { Comment, SectionHeader, Entry, Other };

// One classified line. The views point into the line that was classified.
struct LineParts {
    LineKind kind = LineKind::Other;
    // The section name of a header, or the key of an entry; empty otherwise.
    std::string_view name;
    // The value of an entry; empty otherwise.
    std::string_view value;
};

// The line without its line end: a trailing LF, and a CR just before it (or at the very end of a
// line without LF), are cut off.
std::string_view lineContent(std::string_view line);

LineParts classifyLine(std::string_view line);

// True when the first character of the line that is not white space is ";".
bool isCommentLine(std::string_view line);

// True, with the trimmed name, when the line is a section header; `name` is untouched otherwise.
bool parseSectionHeader(std::string_view line, std::string& name);

// Applies the entry rule alone (callers test for comments and headers first; classifyLine does
// the whole order). True, with key and value, when the line has a key; untouched otherwise.
bool parseEntryLine(std::string_view line, std::string& key, std::string& value);

// Where the copying routines and the writers put their lines. A null stream means "no output":
// nothing is written and nothing changes. `lineEnd` ends every line a writer produces; copied
// lines keep their own. `midLine` is true while the last byte written is not the end of a line
// (a copied last line without LF): the next writer first ends that line, so that what it writes
// starts a line of its own.
struct LineOutput {
    std::FILE* stream = nullptr;
    std::string_view lineEnd = "\n";
    bool midLine = false;
};

// The line end of a file whose first line is `firstLine`: "\r\n" when that line ends in CRLF,
// otherwise "\n" (also for an empty file). The view refers to static storage.
std::string_view lineEndOf(std::string_view firstLine);

// Reads the first line of `input` and returns lineEndOf() of it. The stream is set back to its
// start, with its error and end indicators cleared, before and after.
std::string_view detectLineEnd(std::FILE* input);

// Whether findKey passes comment lines to the output or drops them.
enum class CommentLines { Drop, Keep };

// Rewinds `input` to its start and reads lines up to the first header whose name matches
// `sectionName`; every line before it is copied to `output`, the header itself is not.
// PROFILE_OK: found, the input stands just after the header line.
// PROFILE_NO_SECTION: not found, the whole file has been copied and the input is at its end.
ProfileStatus findSection(std::FILE* input, LineOutput& output, std::string_view sectionName);
ProfileStatus findSection(std::FILE* input, std::string_view sectionName);

// Reads the lines of the section the input stands in, up to the first entry whose key matches
// `key`. Lines before it are copied to `output`, except comment lines, which are copied only
// with CommentLines::Keep. Neither the matching entry nor a header that ends the section is
// copied. `nextSection` is emptied first.
// PROFILE_OK: found, `value` holds its value (empty when the line has none).
// PROFILE_NO_KEY: not found, `value` untouched; `nextSection` holds the name of the header that
// ended the section (the input stands just after it), or is empty when the file ended.
// An empty key never matches, so it reads the whole section.
ProfileStatus findKey(std::FILE* input, LineOutput& output, std::string_view key,
                      std::string& value, std::string& nextSection,
                      CommentLines comments = CommentLines::Drop);
ProfileStatus findKey(std::FILE* input, std::string_view key, std::string& value,
                      std::string& nextSection);

// Reads up to the next entry or section header, skipping comment and other lines.
// PROFILE_OK: an entry, `key` and `value` set. PROFILE_NEXT_SECTION: a header, its name in
// `section`. PROFILE_NO_KEY: the file ended. Outputs not named are untouched.
ProfileStatus readNextEntry(std::FILE* input, std::string& key, std::string& value,
                            std::string& section);

// Reads the entries and section headers of a stream in order, exactly as repeated readNextEntry
// calls would, for loading a whole profile. It reads the stream in large blocks and hands out
// views into its own buffer instead of copies, so that a large profile is read with one copy of
// each key and value (the one its owner keeps). The views stay valid until the next call.
class EntryReader {
  public:
    // Reads from where the stream stands; the stream is not closed.
    explicit EntryReader(std::FILE* input);
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;
    ~EntryReader();

    // PROFILE_OK: an entry, with its key in parts.name and its value in parts.value.
    // PROFILE_NEXT_SECTION: a header, with its name in parts.name. PROFILE_NO_KEY: the stream
    // ended (or a read failed).
    ProfileStatus next(LineParts& parts);

  private:
    // The next whole line with its LF (none on a last line without one); false at the end.
    bool nextLine(std::string_view& line);
    // Reads the next block; false when nothing more could be read.
    bool refill();

    std::FILE* input_;
    char* block_;
    // The unread bytes of the block are [begin_, end_).
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    // A line that runs over the end of a block is put together here.
    std::string joined_;
};

// Copies everything that remains of `input` to `output`, byte for byte. Returns PROFILE_OK.
ProfileStatus copyRest(std::FILE* input, LineOutput& output);

// Ends the output's current line with its line end when it stands in the middle of one.
void finishPartialLine(LineOutput& output);

// Writes "[ name ]" and the line end (after finishPartialLine).
void writeSectionHeader(LineOutput& output, std::string_view name);

// Writes " key = value" and the line end (after finishPartialLine).
void writeEntryLine(LineOutput& output, std::string_view key, std::string_view value);

// The stamp comment for the given local time: an empty line, then the comment line
// "; Quellmark Plus (V4.0) for OS/2 HH:MM Month DD YYYY", each ended by "\n". Month names are
// English whatever the locale. Empty when a field of the time is out of its range.
std::string formatStampComment(const std::tm& localTime);
// The same for a calendar time, converted to local time.
std::string formatStampComment(std::time_t when);
// The same for the current local time.
std::string formatStampComment();

// Removes blanks from the end of `text`; a newline is kept and stops the trimming.
void trimTrailingBlanks(std::string& text);

// What a write accepts: a name, key or value that cannot change the structure of the file and
// that is found again, unchanged, when the file is read back.
// A section name: not empty, no blank at either end, none of "]", ",", ";", "=", CR, LF.
bool isWritableSectionName(std::string_view name);
// A key: not empty, no blank at either end, no "=", CR or LF, not beginning with ";".
bool isWritableKey(std::string_view key);
// A value: no CR or LF, at most kMaxWritableValueLength characters.
bool isWritableValue(std::string_view value);

}  // namespace qm
