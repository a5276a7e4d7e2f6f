#pragma once
// How the builders read numbers and letters out of their text boxes, and the
// paths their file dialogs return.
#include <QHash>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/kit/common_dialog.h"
#include "files/record_io.h"

class QObject;

namespace buildertext {

// The title of the builders' message boxes: the application's.
using ::kAppTitle;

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

// Case mapping within the single-byte code page of the files (Windows-1252):
// a character without a partner in the code page stays as it is.
uint8_t lowerByte(uint8_t b);
uint8_t upperByte(uint8_t b);

// A letter code: the first character lower-cased, its single-byte code less 96,
// kept in 8 bits (a gives 1, z 26, "_" 255). Nothing for an empty text.
std::optional<uint8_t> letterCode(const QString& text);
// A firing chart: a letter A..Y in either case gives 1..25, any other first
// character 0. Nothing for an empty text.
std::optional<uint8_t> firingChart(const QString& text);
// The text shown for a letter code or firing chart: the upper-case character
// whose single-byte code is the code plus 96 (0 shows the backquote).
QString letterText(uint8_t code);

// The shortest decimal text that reads back as the same float ("-0" for -0.0).
QString floatText(float v);
// The whole text as a float, rounded once to the nearest float; nothing when it
// is not a number or lies beyond the largest float.
std::optional<float> parseFloat(const QString& text);

// What LOAD put into each box and the value it came from. A box that still
// shows that text gives the value back exactly, also where the text cannot
// carry it: a code without a letter of its own, a float's exact bits, a string
// longer than a box holds or with characters a box drops.
class LoadedValues {
public:
    void clear() { texts_.clear(); codes_.clear(); }
    void remember(const QObject* box, const QString& shown, std::string value) {
        texts_.insert(box, {shown, std::move(value)});
    }
    void remember(const QObject* box, const QString& shown, uint32_t value) { codes_.insert(box, {shown, value}); }
    // The user touched the control: from now on it gives what it shows.
    void forget(const QObject* box) { texts_.remove(box); codes_.remove(box); }
    std::optional<std::string> text(const QObject* box, const QString& now) const;
    std::optional<uint32_t> code(const QObject* box, const QString& now) const;

private:
    QHash<const QObject*, std::pair<QString, std::string>> texts_;
    QHash<const QObject*, std::pair<QString, uint32_t>> codes_;
};

// A path from a file dialog: a full path as it stands, a bare name under
// `startFolder`; the last part goes through paths::safeJoinExact, so the name
// is used exactly as chosen. Nothing when the name is unsafe or empty.
std::optional<std::filesystem::path> dialogPath(const QString& chosen, const std::filesystem::path& startFolder);

// The save dialog, then the question about replacing the file that will really
// be written: `finalName` turns the chosen name into that file's name (adding
// the default extension). Declining shows the dialog again. The final name,
// or nothing when the dialog is cancelled.
std::optional<QString> askSaveName(ICommonDialog& dialogs, ICommonDialog::FileRequest request,
                                   const std::function<QString(const QString&)>& finalName,
                                   const std::filesystem::path& startFolder);

// `chosen` with the extension `ext` (".scn"): a name that ends in it, in any
// case, keeps its own spelling; any other name gets it added.
QString withExtension(const QString& chosen, const QString& ext);

// A damaged file's description as a sentence of its own.
QString damageSentence(const std::string& what, const QString& name, const recio::ReadStatus& read);

// A file that is there but cannot be read, as a sentence of its own.
QString unreadableSentence(const std::string& what, const QString& name);

// The file's name without its folder.
QString fileTitle(const QString& path);

// `s` without its last `n` characters ("" when it is not longer).
QString dropLast(const QString& s, int n);

}  // namespace buildertext
