#pragma once
// How the builders read numbers and letters out of their text boxes, and the
// paths their file dialogs return.
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace buildertext {

// The whole text (spaces around it allowed) as a decimal number: an optional
// sign, digits with an optional point, an optional exponent. Nothing when the
// text is empty or holds anything else.
std::optional<double> parseNumber(const QString& text);

// The leading number of a text: spaces, an optional sign and the longest
// number at the start; 0 when the text does not begin with a number.
double leadingValue(const QString& text);

// The whole text as a 16-bit whole number, rounded half to even; nothing when
// it is not a number or does not fit.
std::optional<int16_t> wholeNumber(const QString& text);

// A letter code: the first character lower-cased, its single-byte code less 96,
// kept in 8 bits (a gives 1, z 26, "_" 255). Nothing for an empty text.
std::optional<uint8_t> letterCode(const QString& text);
// A firing chart: a letter A..Y in either case gives 1..25, any other first
// character 0. Nothing for an empty text.
std::optional<uint8_t> firingChart(const QString& text);
// The text shown for a letter code or firing chart: the upper-case character
// whose single-byte code is the code plus 96 (0 shows the backquote).
QString letterText(uint8_t code);

// A path from a file dialog: a full path as it stands, a bare name under
// `startFolder`; the last part goes through paths::safeJoin. Nothing when the
// name is unsafe or empty.
std::optional<std::filesystem::path> dialogPath(const QString& chosen, const std::filesystem::path& startFolder);

// The file's name without its folder.
QString fileTitle(const QString& path);

// `s` without its last `n` characters ("" when it is not longer).
QString dropLast(const QString& s, int n);

}  // namespace buildertext
