#include "app/builders/builder_text.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "files/paths.h"
#include "files/record_io.h"
#include "rules/numeric.h"

namespace buildertext {
namespace {

// The first character of a text (a whole surrogate pair) as one single-byte code.
std::optional<uint8_t> firstByte(const QString& text, bool lower) {
    if (text.isEmpty()) return std::nullopt;
    QString first = text.left(text.at(0).isHighSurrogate() ? 2 : 1);
    if (lower) first = first.toLower();
    const std::string bytes = recio::utf8ToCp1252(first.toStdString());
    return bytes.empty() ? uint8_t('?') : static_cast<uint8_t>(bytes[0]);
}

}  // namespace

std::optional<double> parseNumber(const QString& text) {
    static const QRegularExpression re(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    if (!re.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double leadingValue(const QString& text) {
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
    if (r < -32768 || r > 32767) return std::nullopt;
    return static_cast<int16_t>(r);
}

std::optional<uint8_t> letterCode(const QString& text) {
    const auto b = firstByte(text, true);
    if (!b) return std::nullopt;
    return num::wrapU8(int64_t(*b) - 96);
}

std::optional<uint8_t> firingChart(const QString& text) {
    const auto b = firstByte(text, true);
    if (!b) return std::nullopt;
    const int c = int(*b) - 96;
    return static_cast<uint8_t>(c >= 1 && c <= 25 ? c : 0);
}

QString letterText(uint8_t code) {
    const char byte = static_cast<char>(num::wrapU8(int64_t(code) + 96));
    return QString::fromStdString(recio::cp1252ToUtf8(std::string_view(&byte, 1))).toUpper();
}

std::optional<std::filesystem::path> dialogPath(const QString& chosen, const std::filesystem::path& startFolder) {
    if (chosen.isEmpty()) return std::nullopt;
    const std::filesystem::path p(chosen.toStdU16String());
    const std::filesystem::path folder = p.has_parent_path() && p.is_absolute() ? p.parent_path() : startFolder;
    const std::filesystem::path name = p.filename();
    if (name.empty()) return std::nullopt;
    if (!p.is_absolute() && p.has_parent_path()) return std::nullopt;
    return paths::safeJoin(folder, name.string());
}

QString fileTitle(const QString& path) { return QFileInfo(path).fileName(); }

QString dropLast(const QString& s, int n) { return s.size() > n ? s.left(s.size() - n) : QString(); }

}  // namespace buildertext
