/*
 * Small shared helpers: the game's random draw, file and folder checks, rounding and sign tests,
 * and the fixed setup of the backdrop anchor.
 */
#include "rules/main_module.h"

#include <system_error>

#include "rules/numeric.h"
#include "game/game.h"

namespace modMainModule {

// Forwards to the game's Dice, so each call is one draw from the shared stream, or one scripted
// value.
double fnRandom(Game& g, double n) { return g.dice.fnRandom(n); }

namespace {
// Number of characters (UTF-8 code points) in a text.
size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

std::string fnStripTrailingSlash(const std::string& text) {
    // Only one trailing slash goes, and only from texts longer than 3 characters, so "C:\" keeps
    // it.
    if (charCount(text) > 3 && (text.back() == '/' || text.back() == '\\')) return text.substr(0, text.size() - 1);
    return text;
}

bool fnFileExists(const std::filesystem::path& path, bool folder) {
    if (path.empty()) return false;
    const std::filesystem::path p(fnStripTrailingSlash(path.string()));
    const std::string name = p.filename().string();
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") return false;  // hidden
    std::error_code ec;
    const auto st = std::filesystem::status(p, ec);
    if (ec) return false;
    if (std::filesystem::is_regular_file(st)) return true;
    return folder && std::filesystem::is_directory(st);
}

int16_t fnRoundUp(double d) {
    double r = num::roundHalfEven(d);
    // Half-even rounding then a step up when below d gives the ceiling: 2.5 gives 3, 2.1 gives 3,
    // -2.5 gives -2; the result saturates to int16.
    if (d > r) r += 1;
    return num::satI16(num::roundToInt(r));
}

int16_t fnZeroFloor(int16_t i) { return i >= 0 ? i : int16_t(0); }

bool fnIsEven(int16_t i) { return i % 2 == 0; }

void subSetupMapElements(Game& g) {
    MapElementClass& a = g.BackdropAnchor;
    a.ID = 0;
    a.Xpos = 26;
    a.Ypos = 33;
    a.BlocksMovementFlag = false;
    a.BlocksWeaponsFlag = false;
    a.Visible = true;
}

}  // namespace modMainModule
