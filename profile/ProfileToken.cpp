#include "profile/ProfileToken.h"

#include "profile/ProfileText.h"

namespace qm {

namespace {

// A comment token keeps room for the newline that ends it.
constexpr std::size_t kMaxCommentTextLength = kMaxTokenLength - 1;

// One character can always be pushed back; at the end of the stream there is nothing to push
// back, and the next read reports the end again by itself.
void putBack(int character, std::FILE* input) {
    if (character != EOF) {
        (void)std::ungetc(character, input);
    }
}

// Reads the rest of a comment after its ";" up to the end of the line (a character of class
// Newline, End or Other, which is consumed) and ends the token with a newline. Characters beyond
// the token's room are read and dropped.
void readCommentRest(std::FILE* input, std::string& token) {
    while (true) {
        int character = 0;
        const TokenKind kind = classifyChar(input, character);
        if (kind == TokenKind::Newline || kind == TokenKind::End || kind == TokenKind::Other) {
            break;
        }
        if (token.size() < kMaxCommentTextLength) {
            token.push_back(static_cast<char>(character));
        }
    }
    token.push_back('\n');
}

}  // namespace

TokenKind classifyChar(std::FILE* input, int& character) {
    character = std::getc(input);
    switch (character) {
        case EOF:
        case 0xFF:
            return TokenKind::End;
        case ' ':
        case '\t':
        case '\v':
        case '\f':
        case '\r':
            return TokenKind::Blank;
        case ';':
            return TokenKind::Comment;
        case '\n':
            return TokenKind::Newline;
        case '=':
            return TokenKind::Equals;
        case '[':
            return TokenKind::OpenBracket;
        case ']':
            return TokenKind::CloseBracket;
        default:
            return (character >= '!' && character <= '~') ? TokenKind::Printable : TokenKind::Other;
    }
}

TokenKind readToken(std::FILE* input, std::string& token, TokenBlanks blanks) {
    token.clear();
    TokenKind kind = TokenKind::Word;
    bool finished = false;
    while (!finished && token.size() < kMaxTokenLength) {
        int character = 0;
        const TokenKind charClass = classifyChar(input, character);
        switch (charClass) {
            case TokenKind::End:
                if (!token.empty()) {
                    putBack(character, input);
                    kind = TokenKind::Word;
                } else {
                    kind = TokenKind::End;
                }
                finished = true;
                break;
            case TokenKind::Other:
                kind = TokenKind::Other;
                finished = true;
                break;
            case TokenKind::Blank:
                if (token.empty()) {
                    break;
                }
                if (blanks == TokenBlanks::Keep) {
                    token.push_back(static_cast<char>(character));
                    kind = TokenKind::Blank;
                    break;
                }
                putBack(character, input);
                kind = TokenKind::Word;
                finished = true;
                break;
            case TokenKind::Comment:
                if (!token.empty()) {
                    putBack(character, input);
                    kind = TokenKind::Word;
                } else {
                    token.push_back(';');
                    readCommentRest(input, token);
                    kind = TokenKind::Comment;
                }
                finished = true;
                break;
            case TokenKind::Newline:
            case TokenKind::Equals:
            case TokenKind::OpenBracket:
            case TokenKind::CloseBracket:
                if (!token.empty()) {
                    putBack(character, input);
                    kind = TokenKind::Word;
                } else {
                    kind = charClass;
                }
                finished = true;
                break;
            case TokenKind::Printable:
                token.push_back(static_cast<char>(character));
                kind = TokenKind::Printable;
                break;
            case TokenKind::Word:
                // The kind of a token, never the class of a character.
                break;
        }
    }
    trimTrailingBlanks(token);
    return kind;
}

int writeToken(TokenKind kind, std::string_view text, std::FILE* output) {
    if (output == nullptr) {
        return 0;
    }
    // Write errors stay in the stream's error indicator for the caller to examine.
    switch (kind) {
        case TokenKind::Equals:
            (void)std::fputc('=', output);
            return 0;
        case TokenKind::OpenBracket:
            (void)std::fputc('[', output);
            return 0;
        case TokenKind::CloseBracket:
            (void)std::fputc(']', output);
            return 0;
        case TokenKind::Newline:
            (void)std::fputc('\n', output);
            return 0;
        case TokenKind::Comment:
        case TokenKind::Word:
            (void)std::fwrite(text.data(), 1, text.size(), output);
            return 0;
        case TokenKind::End:
            return 0;
        default:
            return -1;
    }
}

}  // namespace qm
