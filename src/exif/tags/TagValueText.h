#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kadrum {

using ByteSpan = std::span<const std::uint8_t>;

// The integer of up to four bytes (more are taken too; only the low 32 bits stay), most
// significant first when `bigEndian`. One- and two-byte values never come out negative, while
// four-byte values of 2^31 and above do.
std::int32_t BytesToInt(ByteSpan bytes, bool bigEndian) noexcept;

// The number of a value: integers over all its bytes, fractions as numerator over denominator,
// FLOAT and DOUBLE as IEEE numbers; 0 for any other format and for any value that cannot be
// read (a zero denominator included). BYTE, SHORT, LONG and RATIONAL are read unsigned, their
// signed kinds by their own width.
double NumberValue(ByteSpan raw, unsigned format, bool bigEndian) noexcept;

// How many characters of a value text MakePrintable keeps.
inline constexpr std::size_t printableCharacters = 50;

// The value text of a numeric value: up to 128 items joined by ", ", codes as words when a
// code list is given, then the format text applied. Items are read as NumberValue reads them.
// Items stop once the text surely holds `shownCharacters` characters: a caller that keeps only
// the start of the text (printableCharacters for MakePrintable) is spared making the rest.
std::string NumberText(ByteSpan raw, unsigned format, std::string_view codeList,
                       std::string_view formatText, bool bigEndian,
                       std::size_t shownCharacters = std::string::npos);

// The text of `key` in a code list such as "0:Normal,1:Soft"; empty when the key is not there.
std::string CodeText(std::string_view codeList, std::string_view key);

// The first 50 characters of a text, each control byte shown as ".".
std::string PrintableText(std::string_view text);
// The same in place.
void MakePrintable(std::string& text);

// The number of a fraction text such as "1/3" or "1 1/2"; 0 for a text that is none. Its
// parts may be any number a RATIONAL or SRATIONAL item holds.
double FractionValue(std::string_view text) noexcept;

// A description made from a tag name: "DateTimeOriginal" gives "Date Time Original".
std::string SpacedName(std::string_view name);

// Rounded to the nearest integer, halves to the even neighbour; 0 when the number is not
// finite or outside the range of int.
int roundHalfEven(double value) noexcept;

// A decimal integer, with leading blanks allowed and nothing after its digits. Fails with
// MessageCode::NotInteger otherwise.
int textToInt(std::string_view text);
// The same, none for a text that is no such integer: for callers that pass such items over.
std::optional<int> textToIntOrNone(std::string_view text) noexcept;

}  // namespace kadrum
