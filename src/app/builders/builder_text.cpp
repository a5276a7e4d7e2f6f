/*
 * Converts between the builders' text boxes and the single-byte values the files hold. Numbers
 * must match parseNumber's decimal pattern before Qt or from_chars reads them. Letters pass
 * through firstByteLowered, which turns the first character into one Windows-1252 byte through
 * recio, and then through lowerByte or upperByte. LoadedValues keeps what LOAD showed in each box,
 * so an untouched box gives back the loaded value. The dialog helpers build the path through
 * paths::safeJoinExact and ask before replacing a file.
 */
#include "app/builders/builder_text.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cfloat>
#include <system_error>

#include "files/paths.h"
#include "files/record_io.h"
#include "rules/numeric.h"

namespace buildertext {
namespace {

// The first character of a text (a whole surrogate pair) as one single-byte
// code, lower-cased in the code page.
std::optional<uint8_t> firstByteLowered(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    // A high surrogate takes the next unit too, so a character outside the BMP converts as one
    // character; a conversion that yields no byte falls back to '?'.
    const QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
    const std::string bytes = recio::utf8ToCp1252(first.toStdString());
    return lowerByte(bytes.empty() ? uint8_t('?') : static_cast<uint8_t>(bytes[0]));
}

// Windows-1252 letters with an upper- and a lower-case form outside A..Z.
bool isUpperPair(uint8_t b) {
    // The lower form is 0x10 above for 0x8A, 0x8C and 0x8E and 0x20 above in 0xC0..0xDE; 0xD7 has
    // no partner and is skipped.
    return b == 0x8A || b == 0x8C || b == 0x8E || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
}
bool isLowerPair(uint8_t b) {
    return b == 0x9A || b == 0x9C || b == 0x9E || b == 0xFF || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
}

}  // namespace

uint8_t lowerByte(uint8_t b) {
    if (b >= 'A' && b <= 'Z') return static_cast<uint8_t>(b + 32);
    // This pair fits neither offset rule, so it is mapped on its own.
    if (b == 0x9F) return 0xFF;  // Ÿ
    // For example, 0x8A + 0x10 gives 0x9A, and 0xC9 + 0x20 gives 0xE9.
    if (isUpperPair(b)) return static_cast<uint8_t>(b + (b < 0xC0 ? 0x10 : 0x20));
    return b;
}

uint8_t upperByte(uint8_t b) {
    if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 32);
    if (b == 0xFF) return 0x9F;  // ÿ
    if (isLowerPair(b)) return static_cast<uint8_t>(b - (b < 0xC0 ? 0x10 : 0x20));
    return b;
}

std::optional<double> parseNumber(const QString& text) {
    static const QRegularExpression re(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    if (!re.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double leadingValue(const QString& text) {
    // There is no end anchor, so "12abc" gives 12 and "abc" gives 0; group 1 leaves out the
    // leading spaces.
    static const QRegularExpression re(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    const auto m = re.match(text);
    if (!m.hasMatch()) return 0.0;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

std::optional<int16_t> wholeNumber(const QString& text) {
    const auto v = parseNumber(text);
    if (!v) return std::nullopt;
    const int64_t r = num::roundToInt(*v);
    // Checked in 64 bits before narrowing, so 40000 gives nothing instead of a wrapped value.
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<uint8_t> letterCode(const QString& text) {
    const auto b = firstByteLowered(text);
    if (!b) return std::nullopt;
    // "A" lowers to 97 and gives 1; "_" is 95, and -1 wraps to 255.
    return num::wrapU8(int64_t(*b) - 96);
}

std::optional<uint8_t> firingChart(const QString& text) {
    const auto b = firstByteLowered(text);
    if (!b) return std::nullopt;
    // "z" gives 26 and "1" gives -47; both fall outside 1..25 and become 0.
    const int c = int(*b) - 96;
    return static_cast<uint8_t>(c >= 1 && c <= 25 ? c : 0);
}

QString letterText(uint8_t code) {
    // Code 1 gives 97, then 'A'; code 255 wraps to 95, "_", which letterCode reads back as 255.
    const char byte = static_cast<char>(upperByte(num::wrapU8(int64_t(code) + 96)));
    return QString::fromStdString(recio::cp1252ToUtf8(std::string_view(&byte, 1)));
}

QString floatText(float v) {
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back as the same float, and
    // 64 bytes hold any float.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

std::optional<float> parseFloat(const QString& text) {
    const auto asDouble = parseNumber(text);
    if (!asDouble) return std::nullopt;
    // Reads the text again directly as a float, so it is rounded once and not first to a double;
    // from_chars takes no leading '+', so it is removed.
    std::string s = text.trimmed().toStdString();
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    float v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports both overflow and underflow this way, and the double read earlier tells
    // which one it is.
    if (r.ec == std::errc::result_out_of_range) {
        if (std::fabs(*asDouble) > FLT_MAX) return std::nullopt;
        return static_cast<float>(*asDouble);  // below the smallest float: rounds towards 0
    }
    // The text must be read to its end.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::string> LoadedValues::text(const QObject* box, const QString& now) const {
    const auto it = texts_.constFind(box);
    // The value counts only while the box shows exactly the text LOAD put there; after any edit
    // the caller reads the box itself.
    if (it == texts_.constEnd() || it->first != now) return std::nullopt;
    return it->second;
}

std::optional<uint32_t> LoadedValues::code(const QObject* box, const QString& now) const {
    const auto it = codes_.constFind(box);
    if (it == codes_.constEnd() || it->first != now) return std::nullopt;
    return it->second;
}

std::optional<std::filesystem::path> dialogPath(const QString& chosen, const std::filesystem::path& startFolder) {
    if (chosen.isEmpty()) return std::nullopt;
    const std::filesystem::path p(chosen.toStdU16String());
    // "C:/d/x.scn" uses C:/d; a bare "x.scn" uses startFolder; a relative "sub/x.scn" is refused
    // at 275, and a trailing separator leaves an empty name.
    const std::filesystem::path folder = p.has_parent_path() && p.is_absolute() ? p.parent_path() : startFolder;
    const std::filesystem::path name = p.filename();
    if (name.empty()) return std::nullopt;
    if (!p.is_absolute() && p.has_parent_path()) return std::nullopt;
    return paths::safeJoinExact(folder, name.string());
}

std::optional<QString> askSaveName(ICommonDialog& dialogs, ICommonDialog::FileRequest request,
                                   const std::function<QString(const QString&)>& finalName,
                                   const std::filesystem::path& startFolder) {
    // It loops only when the user declines to replace; the dialog opens again with the last choice
    // filled in.
    for (;;) {
        const auto chosen = dialogs.saveFile(request);
        if (!chosen || chosen->isEmpty()) return std::nullopt;
        const QString name = finalName(*chosen);
        const auto path = dialogPath(name, startFolder);
        std::error_code ec;
        // A name dialogPath refuses, or an error from exists, counts as no file, so the name is
        // returned without asking.
        if (!path || !std::filesystem::exists(*path, ec)) return name;
        if (dialogs.confirmOkCancel(fileTitle(name) + " already exists.\nDo you want to replace it?", kAppTitle))
            return name;
        request.fileName = *chosen;
    }
}

QString withExtension(const QString& chosen, const QString& ext) {
    // "a.SCN" stays as it is; "a" becomes "a.scn".
    return chosen.endsWith(ext, Qt::CaseInsensitive) ? chosen : chosen + ext;
}

QString damageSentence(const std::string& what, const QString& name, const recio::ReadStatus& read) {
    QString s = QString::fromStdString(recio::damageMessage(what, name.toStdString(), read));
    // Only the first character is upper-cased; an empty message stays empty.
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

QString unreadableSentence(const std::string& what, const QString& name) {
    QString s = QString::fromStdString(recio::unreadableMessage(what, name.toStdString()));
    if (!s.isEmpty()) s[0] = s[0].toUpper();
    return s;
}

QString fileTitle(const QString& path) { return QFileInfo(path).fileName(); }

// dropLast("abc", 1) gives "ab"; dropLast("ab", 2) gives "".
QString dropLast(const QString& s, int n) { return s.size() > n ? s.left(s.size() - n) : QString(); }

}  // namespace buildertext
