// What the writers produce: header and entry lines, the stamp comment, trimmed texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "MemoryStreams.h"
#include "profile/ProfileText.h"

namespace qm {
namespace {

using test::InputStream;
using test::OutputStream;

// Headers are written as "[ name ]" and entries as a space, the key, " = " and the value. Each
// uses the LineOutput's line end, and when midLine is true one line end comes first to close the
// open line.
TEST(LineWriters, WriteTheFixedFormsWithTheGivenLineEnd) {
    const struct {
        const char* lineEnd;
        bool midLine;
        const char* expected;
    } cases[] = {
        {"\n", false, "[ Line Condition ]\n NotifyDelay = 5\n"},
        {"\r\n", false, "[ Line Condition ]\r\n NotifyDelay = 5\r\n"},
        {"\n", true, "\n[ Line Condition ]\n NotifyDelay = 5\n"},
        {"\r\n", true, "\r\n[ Line Condition ]\r\n NotifyDelay = 5\r\n"},
    };
    for (const auto& c : cases) {
        OutputStream output;
        LineOutput out{output.get(), c.lineEnd, c.midLine};
        writeSectionHeader(out, "Line Condition");
        // Each writer ends its own line, so midLine is false afterwards.
        EXPECT_FALSE(out.midLine);
        writeEntryLine(out, "NotifyDelay", "5");
        EXPECT_FALSE(out.midLine);
        EXPECT_EQ(output.text(), c.expected);
    }
}

// Texts are written as given, so printf-style sequences appear literally. An empty value still
// leaves " = " with its trailing blank.
TEST(LineWriters, WriteTextsLiterallyIncludingPercentSigns) {
    OutputStream output;
    LineOutput out{output.get()};
    writeSectionHeader(out, "100%s");
    writeEntryLine(out, "%d%n", "%s %% x ");
    writeEntryLine(out, "empty", "");
    EXPECT_EQ(output.text(), "[ 100%s ]\n %d%n = %s %% x \n empty = \n");
}

// Chains detectLineEnd, copyRest and writeEntryLine. The appended entry uses the file's line end,
// a line end is added first only where the copied text stopped mid-line, and an empty file falls
// back to "\n".
TEST(LineWriters, AnAppendedLineStartsALineOfItsOwn) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"[S]\r\na = 1", "[S]\r\na = 1\r\n b = 2\r\n"},
        {"[S]\r\na = 1\r\n", "[S]\r\na = 1\r\n b = 2\r\n"},
        {"[S]\na = 1", "[S]\na = 1\n b = 2\n"},
        {"", " b = 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        InputStream input(c.file);
        OutputStream output;
        LineOutput out{output.get(), detectLineEnd(input.get())};
        EXPECT_EQ(copyRest(input.get(), out), PROFILE_OK);
        writeEntryLine(out, "b", "2");
        EXPECT_EQ(output.text(), c.expected);
    }
}

TEST(LineWriters, FinishPartialLineEndsOnlyAnOpenLine) {
    OutputStream output;
    // finishPartialLine writes the line end only while midLine is true and then clears it, so the
    // second call writes nothing.
    LineOutput out{output.get(), "\r\n", true};
    finishPartialLine(out);
    EXPECT_FALSE(out.midLine);
    finishPartialLine(out);
    EXPECT_EQ(output.text(), "\r\n");
}

TEST(LineWriters, NoOutputStreamWritesNothingAndKeepsTheState) {
    // With a null stream no writer changes anything, midLine included, so it stays true.
    LineOutput none{nullptr, "\n", true};
    writeSectionHeader(none, "S");
    writeEntryLine(none, "k", "v");
    finishPartialLine(none);
    EXPECT_TRUE(none.midLine);
}

// Builds a std::tm from calendar values: tm_year counts from 1900 and tm_mon from 0, and the
// seconds and other fields stay zero.
std::tm localTime(int year, int month, int day, int hour, int minute) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

// The stamp is a line end, a fixed comment prefix, hour and minute as two digits each, the full
// English month name, the day as two digits, the year, and a final newline.
TEST(StampComment, FormatsTheGivenTimeWithEnglishMonthNames) {
    const struct {
        std::tm time;
        const char* expected;
    } cases[] = {
        {localTime(2024, 3, 7, 14, 5), "\n; Quellmark Plus (V4.0) for OS/2 14:05 March 07 2024\n"},
        {localTime(1999, 12, 31, 23, 59),
         "\n; Quellmark Plus (V4.0) for OS/2 23:59 December 31 1999\n"},
        {localTime(2001, 1, 1, 0, 0), "\n; Quellmark Plus (V4.0) for OS/2 00:00 January 01 2001\n"},
        {localTime(2030, 9, 15, 9, 7),
         "\n; Quellmark Plus (V4.0) for OS/2 09:07 September 15 2030\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatStampComment(c.time), c.expected);
    }
}

TEST(StampComment, EveryMonthHasItsEnglishName) {
    const char* const expected[] = {
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 January 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 February 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 March 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 April 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 May 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 June 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 July 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 August 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 September 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 October 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 November 09 2025\n",
        "\n; Quellmark Plus (V4.0) for OS/2 12:30 December 09 2025\n",
    };
    // month - 1 picks the expected text for each month in turn.
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(formatStampComment(localTime(2025, month, 9, 12, 30)), expected[month - 1]);
    }
}

// Month 13 and month 0 give tm_mon 12 and -1. Day 0, hour 24, minute 60 and a five-digit year are
// also rejected, each by returning an empty string.
TEST(StampComment, FieldsOutOfRangeGiveNoText) {
    for (const std::tm& time : {localTime(2024, 13, 7, 14, 5), localTime(2024, 0, 7, 14, 5),
                                localTime(2024, 3, 0, 14, 5), localTime(2024, 3, 7, 24, 5),
                                localTime(2024, 3, 7, 14, 60), localTime(10000, 3, 7, 14, 5)}) {
        EXPECT_EQ(formatStampComment(time), "");
    }
}

// Sets the time zone for one test and restores it afterwards.
class TimeZone {
  public:
    // Saves any existing TZ before overwriting it, then calls tzset so local-time conversions see
    // the new zone at once.
    explicit TimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    // Copying is deleted so that only one object restores the saved zone.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    // Restores the saved TZ, or removes it when none was set, and calls tzset again so later code
    // uses the old zone.
    ~TimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was unset, a case the destructor must tell apart from a TZ that was set.
    std::optional<std::string> previous_;
};

TEST(StampComment, CalendarTimeIsConvertedToLocalTime) {
    // The same instant is formatted under two zones. Each TimeZone lives in its own block, so the
    // first zone is restored before the second is set.
    const std::time_t march7At1405Utc = 1709820300;
    {
        TimeZone utc("UTC0");
        EXPECT_EQ(formatStampComment(march7At1405Utc),
                  "\n; Quellmark Plus (V4.0) for OS/2 14:05 March 07 2024\n");
    }
    {
        // In POSIX TZ syntax a negative offset lies east of UTC, so "XST-2" is two hours ahead and
        // 14:05 becomes 16:05.
        TimeZone twoHoursAhead("XST-2");
        EXPECT_EQ(formatStampComment(march7At1405Utc),
                  "\n; Quellmark Plus (V4.0) for OS/2 16:05 March 07 2024\n");
    }
}

// The current time cannot be predicted, so only the shape is checked: the prefix, a ':' after two
// hour digits, a final newline, and a length within 255 bytes.
TEST(StampComment, CurrentTimeFitsTheStampBuffer) {
    const std::string stamp = formatStampComment();
    const std::string prefix = "\n; Quellmark Plus (V4.0) for OS/2 ";
    ASSERT_GT(stamp.size(), prefix.size());
    EXPECT_EQ(stamp.substr(0, prefix.size()), prefix);
    EXPECT_EQ(stamp.back(), '\n');
    EXPECT_EQ(stamp[prefix.size() + 2], ':');
    EXPECT_LE(stamp.size(), 255U);
}

// Space, tab, CR, vertical tab and form feed after the last other character are removed, but '\n'
// counts as other text and stops the trimming. Leading blanks stay, and all-blank text becomes
// empty.
TEST(TrimTrailingBlanks, RemovesBlanksUpToTheLastOtherCharacter) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"value \t", "value"}, {"value\n", "value\n"},
        {"x\n \t", "x\n"},     {"a b", "a b"},
        {"   ", ""},           {"", ""},
        {"x\r", "x"},          {"x\v\f", "x"},
        {" lead", " lead"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        trimTrailingBlanks(text);
        EXPECT_EQ(text, c.trimmed) << "text: \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace qm
