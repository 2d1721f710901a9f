// A character-level reader of the profile text and its writer, used to carry text over behind the
// stamp comment.
//
// The reader classifies one character at a time and collects characters into tokens. A token is
// at most kMaxTokenLength characters. A comment token (";" up to the end of its line) is cut to
// its first kMaxTokenLength - 1 characters; the rest of that line is read and dropped, and the
// token always ends with the newline that the reader appends, so the next token starts on the
// next line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace qm {

// The longest token text: tokens pass through buffers of 256 bytes.
inline constexpr std::size_t kMaxTokenLength = 255;

// The class of a character, or the kind of a token. The numbers are fixed.
enum class TokenKind : std::int32_t {
    // Control characters that are not white space, 0x7F, and the bytes 0x80 to 0xFE.
    Other = -1,
    Equals = 50,
    OpenBracket = 53,
    CloseBracket = 54,
    Newline = 56,
    // Space, tab, VT, FF and CR.
    Blank = 57,
    // ";", and the kind of a whole comment token.
    Comment = 58,
    // The visible characters "!" to "~" not named above.
    Printable = 60,
    // The kind of a token of several characters.
    Word = 61,
    // The end of the stream, and the byte 0xFF.
    End = 99,
};

// Whether a blank ends a word (Split) or belongs to it (Keep). Blanks before a token are always
// skipped and blanks at its end are always removed.
enum class TokenBlanks { Split, Keep };

// Reads one character into `character` (EOF at the end of the stream) and returns its class.
TokenKind classifyChar(std::FILE* input, int& character);

// Reads the next token into `token` and returns its kind:
//   Word          the characters of a word; the character that ended it is put back;
//   Equals, OpenBracket, CloseBracket, Newline
//                 that character alone, with an empty text;
//   Comment       ";" and the rest of its line, ended by a newline;
//   Other         a character of class Other ended the token (dropped); the text holds what
//                 came before it;
//   End           the end of the stream or a byte 0xFF, with an empty text;
//   Printable, Blank
//                 the token reached kMaxTokenLength characters; the kind is the class of its
//                 last character and the word goes on with the next call.
TokenKind readToken(std::FILE* input, std::string& token, TokenBlanks blanks);

// Writes a token: Equals, OpenBracket, CloseBracket and Newline as their character, Comment and
// Word as `text`, End as nothing; returns 0. Returns -1 and writes nothing for any other kind.
// With a null output it writes nothing and returns 0.
int writeToken(TokenKind kind, std::string_view text, std::FILE* output);

}  // namespace qm
