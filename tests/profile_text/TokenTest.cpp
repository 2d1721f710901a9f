// The character classes, the token reader and the token writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "MemoryStreams.h"
#include "profile/ProfileToken.h"

namespace qm {
namespace {

using test::InputStream;
using test::OutputStream;

using Token = std::pair<TokenKind, std::string>;

// Reads `count` tokens from a fresh stream holding `text`. Each call gets a string preset to
// "stale", so every expected value, including the empty text of End, Equals and Newline tokens,
// shows that readToken replaces the string rather than appending to it.
std::vector<Token> readTokens(std::string_view text, TokenBlanks blanks, std::size_t count) {
    InputStream input(text);
    std::vector<Token> tokens;
    // The count may go past the end of the text; calls after the end keep returning End, which the
    // tests use to check that End repeats.
    for (std::size_t i = 0; i < count; ++i) {
        std::string token = "stale";
        const TokenKind kind = readToken(input.get(), token, blanks);
        tokens.emplace_back(kind, token);
    }
    return tokens;
}

// Kinds are compared as ints so that a failure prints their numbers. The size is asserted first so
// that the loop never indexes past the shorter vector.
void expectTokens(const std::vector<Token>& actual, const std::vector<Token>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("token " + std::to_string(i));
        EXPECT_EQ(static_cast<int>(actual[i].first), static_cast<int>(expected[i].first));
        EXPECT_EQ(actual[i].second, expected[i].second);
    }
}

// Pins each kind's number, so renumbering the enumeration fails here. The other tests compare
// kinds only through these int values.
TEST(TokenKinds, HaveTheirFixedNumbers) {
    EXPECT_EQ(static_cast<int>(TokenKind::Other), -1);
    EXPECT_EQ(static_cast<int>(TokenKind::Equals), 50);
    EXPECT_EQ(static_cast<int>(TokenKind::OpenBracket), 53);
    EXPECT_EQ(static_cast<int>(TokenKind::CloseBracket), 54);
    EXPECT_EQ(static_cast<int>(TokenKind::Newline), 56);
    EXPECT_EQ(static_cast<int>(TokenKind::Blank), 57);
    EXPECT_EQ(static_cast<int>(TokenKind::Comment), 58);
    EXPECT_EQ(static_cast<int>(TokenKind::Printable), 60);
    EXPECT_EQ(static_cast<int>(TokenKind::Word), 61);
    EXPECT_EQ(static_cast<int>(TokenKind::End), 99);
}

// Blank covers space, tab, \v, \f and also \r, so a CR before LF counts as a blank and not as part
// of the line end. Control bytes, 0x7F and 0x80 to 0xFE are Other. 0xFF classifies as End, like
// the end of the stream.
TEST(ClassifyChar, ClassOfEachKindOfByte) {
    const struct {
        char byte;
        TokenKind kind;
    } cases[] = {
        {' ', TokenKind::Blank},        {'\t', TokenKind::Blank},    {'\v', TokenKind::Blank},
        {'\f', TokenKind::Blank},       {'\r', TokenKind::Blank},    {';', TokenKind::Comment},
        {'\n', TokenKind::Newline},     {'=', TokenKind::Equals},    {'[', TokenKind::OpenBracket},
        {']', TokenKind::CloseBracket}, {'!', TokenKind::Printable}, {'~', TokenKind::Printable},
        {'a', TokenKind::Printable},    {'%', TokenKind::Printable}, {'\0', TokenKind::Other},
        {'\x01', TokenKind::Other},     {'\x1f', TokenKind::Other},  {'\x7f', TokenKind::Other},
        {'\x80', TokenKind::Other},     {'\xfe', TokenKind::Other},  {'\xff', TokenKind::End},
    };
    for (const auto& c : cases) {
        // A stream of one byte, so classifyChar reads exactly that byte.
        InputStream input(std::string(1, c.byte));
        // Preset to -2, which is neither a byte nor EOF, so the check below shows that
        // classifyChar stores what it read.
        int character = -2;
        EXPECT_EQ(static_cast<int>(classifyChar(input.get(), character)), static_cast<int>(c.kind))
            << "byte " << static_cast<int>(static_cast<unsigned char>(c.byte));
        // The character comes back as the unsigned byte value. For example 0xFF gives 255, not -1,
        // so it stays apart from EOF even though both classify as End.
        EXPECT_EQ(character, static_cast<unsigned char>(c.byte));
    }
    // An empty stream gives End with the character set to EOF.
    InputStream empty("");
    int character = 0;
    EXPECT_EQ(static_cast<int>(classifyChar(empty.get(), character)),
              static_cast<int>(TokenKind::End));
    EXPECT_EQ(character, EOF);
}

// In Split mode the leading blank and the blanks around '=' produce no tokens. Equals and Newline
// carry no text.
TEST(ReadToken, EntryLineWithoutKeptBlanks) {
    expectTokens(readTokens(" key = value\n", TokenBlanks::Split, 6), {{TokenKind::Word, "key"},
                                                                       {TokenKind::Equals, ""},
                                                                       {TokenKind::Word, "value"},
                                                                       {TokenKind::Newline, ""},
                                                                       {TokenKind::End, ""},
                                                                       {TokenKind::End, ""}});
}

// With Keep, a blank between two words stays inside the word ("a b", "x y"), but the blank before
// the newline is dropped.
TEST(ReadToken, KeptBlanksJoinWordsButNotTheirEnds) {
    expectTokens(readTokens("a b = x y \n", TokenBlanks::Keep, 5), {{TokenKind::Word, "a b"},
                                                                    {TokenKind::Equals, ""},
                                                                    {TokenKind::Word, "x y"},
                                                                    {TokenKind::Newline, ""},
                                                                    {TokenKind::End, ""}});
    // The same text in Split mode gives two separate words.
    expectTokens(readTokens("a b", TokenBlanks::Split, 3),
                 {{TokenKind::Word, "a"}, {TokenKind::Word, "b"}, {TokenKind::End, ""}});
}

TEST(ReadToken, HeaderLine) {
    expectTokens(readTokens("[Main]\n", TokenBlanks::Split, 5), {{TokenKind::OpenBracket, ""},
                                                                 {TokenKind::Word, "Main"},
                                                                 {TokenKind::CloseBracket, ""},
                                                                 {TokenKind::Newline, ""},
                                                                 {TokenKind::End, ""}});
}

// A comment token runs from ';' through the newline and includes both. Inner and trailing blanks
// are kept, and a ';' directly after a word ends that word.
TEST(ReadToken, CommentTakesTheRestOfItsLine) {
    expectTokens(
        readTokens("; note\nnext", TokenBlanks::Split, 3),
        {{TokenKind::Comment, "; note\n"}, {TokenKind::Word, "next"}, {TokenKind::End, ""}});
    expectTokens(readTokens("ab;c d  \n", TokenBlanks::Split, 3),
                 {{TokenKind::Word, "ab"}, {TokenKind::Comment, ";c d  \n"}, {TokenKind::End, ""}});
    // The end of the stream and a character of class Other end a comment too; either is
    // consumed.
    expectTokens(readTokens("; x", TokenBlanks::Split, 2),
                 {{TokenKind::Comment, "; x\n"}, {TokenKind::End, ""}});
    // The 0x01 byte ends the comment and is consumed. A newline is still added to the comment text
    // ("; a\n"), and reading resumes at 'b'.
    expectTokens(readTokens("; a\x01"
                            "b\n",
                            TokenBlanks::Split, 4),
                 {{TokenKind::Comment, "; a\n"},
                  {TokenKind::Word, "b"},
                  {TokenKind::Newline, ""},
                  {TokenKind::End, ""}});
}

// The input is ';' plus 300 'c', which is 301 characters. The token keeps ';', the first 253 'c'
// and a newline: 255 characters. The other 47 'c' and the real newline are skipped, so the second
// token is "next".
TEST(ReadToken, LongCommentIsCutAndTheRestOfItsLineDropped) {
    const std::string comment = ";" + std::string(300, 'c');
    const std::vector<Token> tokens = readTokens(comment + "\nnext\n", TokenBlanks::Split, 2);
    const std::string expected = ";" + std::string(253, 'c') + "\n";
    // Pins the cut comment at exactly 255 characters.
    ASSERT_EQ(expected.size(), 255U);
    expectTokens(tokens, {{TokenKind::Comment, expected}, {TokenKind::Word, "next"}});
}

// 0xFF does not stop reading for good: after the End it produces, later calls go on reading the
// bytes that follow it.
TEST(ReadToken, ByteFFEndsTheText) {
    // The 0xFF that ends a word is put back, so the next call reports the end.
    expectTokens(readTokens("ab\xff"
                            "cd",
                            TokenBlanks::Split, 4),
                 {{TokenKind::Word, "ab"},
                  {TokenKind::End, ""},
                  {TokenKind::Word, "cd"},
                  {TokenKind::End, ""}});
    // A byte 0xFF read with an empty token is consumed; what follows it can still be read.
    expectTokens(readTokens("\xff rest", TokenBlanks::Split, 3),
                 {{TokenKind::End, ""}, {TokenKind::Word, "rest"}, {TokenKind::End, ""}});
}

// A token ended by an Other byte is reported with kind Other, not Word, and keeps its text. The
// ending byte itself is consumed.
TEST(ReadToken, OtherCharacterEndsTheTokenAndIsDropped) {
    expectTokens(readTokens("ab\x01"
                            "cd\x80",
                            TokenBlanks::Split, 3),
                 {{TokenKind::Other, "ab"}, {TokenKind::Other, "cd"}, {TokenKind::End, ""}});
}

// 300 'w' arrive as a 255-character piece of kind Printable, which marks that the word goes on.
// The remaining 300 - 255 = 45 characters come as a Word ended by the newline.
TEST(ReadToken, WordLongerThanATokenComesInPieces) {
    expectTokens(readTokens(std::string(300, 'w') + "\n", TokenBlanks::Split, 3),
                 {{TokenKind::Printable, std::string(255, 'w')},
                  {TokenKind::Word, std::string(45, 'w')},
                  {TokenKind::Newline, ""}});
    // With kept blanks, a piece that ends in blanks reports Blank and loses them.
    expectTokens(readTokens("a" + std::string(300, ' ') + "b", TokenBlanks::Keep, 2),
                 {{TokenKind::Blank, "a"}, {TokenKind::Word, "b"}});
}

// Equals, the brackets and Newline write their fixed character and ignore the text. Comment and
// Word write the text as given, '%' signs included. End writes nothing and returns 0. Other,
// Blank, Printable and the unnamed number 7 return -1 and write nothing.
TEST(WriteToken, WritesEachKindItKnows) {
    const struct {
        TokenKind kind;
        int result;
        const char* text;
        const char* written;
    } cases[] = {
        {TokenKind::Equals, 0, "ignored", "="},
        {TokenKind::OpenBracket, 0, "ignored", "["},
        {TokenKind::CloseBracket, 0, "ignored", "]"},
        {TokenKind::Newline, 0, "ignored", "\n"},
        {TokenKind::Comment, 0, "; 100% sure\n", "; 100% sure\n"},
        {TokenKind::Word, 0, "%s%n", "%s%n"},
        {TokenKind::End, 0, "ignored", ""},
        {TokenKind::Other, -1, "x", ""},
        {TokenKind::Blank, -1, " ", ""},
        {TokenKind::Printable, -1, "p", ""},
        {static_cast<TokenKind>(7), -1, "x", ""},
    };
    // A fresh output for each case, so the text read back holds only that case's write.
    for (const auto& c : cases) {
        OutputStream output;
        EXPECT_EQ(writeToken(c.kind, c.text, output.get()), c.result)
            << "kind " << static_cast<int>(c.kind);
        // text() flushes the stream before copying, so the bytes writeToken wrote are visible
        // here.
        EXPECT_EQ(output.text(), c.written) << "kind " << static_cast<int>(c.kind);
    }
}

// Without an output stream, writeToken returns 0 even for Other and 7, which return -1 when there
// is a real stream.
TEST(WriteToken, NoOutputIsSuccessForEveryKind) {
    for (TokenKind kind : {TokenKind::Word, TokenKind::Other, static_cast<TokenKind>(7)}) {
        EXPECT_EQ(writeToken(kind, "x", nullptr), 0);
    }
}

}  // namespace
}  // namespace qm
