// Text handling for the fixed-size fields of the startup options: cut copies, the decimal
// conversions of number options, and the move of a file name into another directory.
//
// Every field here has a fixed size that the installer and the dialog rely on; nothing is ever
// written past it. A text that does not fit is cut at the field's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// A value, a path or a message: 255 characters and the terminating NUL.
inline constexpr std::size_t OPTION_TEXT_SIZE = 256;
// A section or key name of the option table: 29 characters and the NUL.
inline constexpr std::size_t OPTION_NAME_SIZE = 30;

// Copies text into a field of fieldSize bytes, cut to fieldSize - 1 characters, always ending
// in a NUL. A field of size 0 is left alone.
void copyText(char* field, std::size_t fieldSize, std::string_view text);

template <std::size_t N>
void copyText(char (&field)[N], std::string_view text) {
    copyText(field, N, text);
}

// Reads a decimal number as the profile holds it: leading white space is skipped, one "+" or
// "-" is taken, then digits up to the first other character; no digits give 0. A number
// beyond 32 bits is clamped to the nearest 32-bit value.
std::int32_t decimalToNumber(std::string_view text);

// An optional "-" and the digits without leading zeros ("0" for zero).
std::string numberToDecimal(std::int32_t number);

// Moves the file name in value into directory: the directory, a "/" unless it already ends in
// "/" or "\", and the part of value after its last "/" or "\" (names stored by other systems
// use "\"). With an empty directory only the file name is kept. The result is cut to the field.
void rebaseFileName(char (&value)[OPTION_TEXT_SIZE], std::string_view directory);

}  // namespace qm
