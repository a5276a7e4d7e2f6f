/*
 * Keeps the option variables in Game in step with the settings store. subSetDefaultOptions writes
 * built-in defaults, subLoadOptions reads each key as text and falls back to the option's default
 * when parsing or the range check fails, and subSaveOptions writes the same thirteen keys back.
 * Flags are stored as "True"/"False" and numbers as decimal text, the forms a load parses.
 * setFixedOptions resets the unstored options after the defaults and after each load.
 */
#include "shell/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "game/game.h"

namespace modOptions {
namespace {

constexpr int16_t kDefDamageOutputSpeed = 1700;
constexpr int16_t kDefStandardPause = 1000;
constexpr const char* kDefBackdrop = "Backdrop-Default.bmp";
constexpr int32_t kDefHexColor = 255;  // red (&H00BBGGRR)
constexpr uint8_t kDefSlideSpeed = 2;

std::string trim(const std::string& s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto b = std::find_if(s.begin(), s.end(), notSpace);
    const auto e = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    // For an empty or all-space string b is not before e, so the result is empty.
    return b < e ? std::string(b, e) : std::string();
}

// "True" / "False" in any case; a whole number reads as non-zero = true.
std::optional<bool> parseBool(const std::string& text) {
    std::string t = trim(text);
    // Lower-casing lets "TRUE" or "False" match. Example: "0" reads false, "-3" reads true, and
    // "yes" gives nothing.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (t == "true") return true;
    if (t == "false") return false;
    if (auto n = fnParseWholeNumber(t, INT32_MIN, INT32_MAX)) return *n != 0;
    return std::nullopt;
}

const char* boolText(bool v) { return v ? "True" : "False"; }

// Options that are not stored, as after every load.
void setFixedOptions(Game& g) {
    // These are never written by subSaveOptions. A load reapplies them, so a value changed in a
    // run does not survive a reload.
    g.flagSkipDamageOutputPause = false;
    g.optUseBeamPlus2Range = true;
    g.optUseBeamPlus3Range = true;
    g.optStackingAllowed = true;
    g.optGeneralCTH = 0;
}

struct Reader {
    Game& g;
    std::string get(const char* key, const std::string& def) {
        return g.settings().GetSetting(kSettingsApp, kOptionsSection, key, def);
    }
    int16_t pause(const char* key, int16_t def) {
        // The default goes in as text, so a missing key parses back to it. A stored "40000" is
        // above kPauseMax and also falls back to the default.
        const auto v = fnParseWholeNumber(get(key, std::to_string(def)), kPauseMin, kPauseMax);
        return v ? static_cast<int16_t>(*v) : def;
    }
    // Text that is neither a boolean word nor a whole number gives the default.
    bool flag(const char* key, bool def) { return parseBool(get(key, boolText(def))).value_or(def); }
};

}  // namespace

std::optional<long long> fnParseWholeNumber(const std::string& text, long long lo, long long hi) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    const char* first = t.data();
    // from_chars does not accept a leading '+', so it is skipped here. "+-5" keeps its '+' and
    // fails, and a lone "+" fails too.
    if (*first == '+' && t.size() > 1 && t[1] != '-') ++first;
    long long v = 0;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // The whole trimmed text must be consumed, so "12ab" fails. A value that overflows long long
    // sets ec and also fails.
    if (ec != std::errc() || end != t.data() + t.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

void subSetDefaultOptions(Game& g) {
    g.optDamageOutputSpeedMilSec = kDefDamageOutputSpeed;
    g.optStandardPauseMSec = kDefStandardPause;
    g.optPieceSlide = true;
    g.optBackdropEnabled = true;
    g.optBackdropFileName = kDefBackdrop;
    g.optHexColor = kDefHexColor;
    g.ShowHexesOnMapFlag = false;
    g.optSlideSpeed = kDefSlideSpeed;
    g.optShowWeaponFireOutputDialog = true;
    g.optFivePhases = true;
    g.optEnableSkillPhase = true;
    g.optCasualtiesProportionalToSuperstructure = true;
    g.optShowWeaponAnimations = true;

    setFixedOptions(g);
    // The two speed modifiers are set false here only. Neither a load nor a save touches them.
    g.optTHModAttackerSpeed = false;
    g.optTHModTargetSpeed = false;
}

void subLoadOptions(Game& g) {
    Reader r{g};
    g.optDamageOutputSpeedMilSec = r.pause("optDamageOutputSpeedMilSec", kDefDamageOutputSpeed);
    g.optStandardPauseMSec = r.pause("optStandardPauseMSec", kDefStandardPause);
    g.optPieceSlide = r.flag("optPieceSlide", true);
    g.optBackdropEnabled = r.flag("optBackdropEnabled", true);
    g.optBackdropFileName = r.get("optBackdropFileName", kDefBackdrop);
    {
        // A colour is accepted only in 0..0xFFFFFF; anything else gives red, 255.
        const auto v = fnParseWholeNumber(r.get("optHexColor", std::to_string(kDefHexColor)), 0, 0xFFFFFF);
        g.optHexColor = v ? static_cast<int32_t>(*v) : kDefHexColor;
    }
    g.ShowHexesOnMapFlag = r.flag("ShowHexesOnMapFlag", false);
    {
        const auto v = fnParseWholeNumber(r.get("optSlideSpeed", std::to_string(kDefSlideSpeed)), kSlideSpeedMin, kSlideSpeedMax);
        g.optSlideSpeed = v ? static_cast<uint8_t>(*v) : kDefSlideSpeed;
    }
    g.optShowWeaponFireOutputDialog = r.flag("optShowWeaponFireOutputDialog", true);
    g.optFivePhases = r.flag("optFivePhases", true);
    g.optEnableSkillPhase = r.flag("optEnableSkillPhase", true);
    g.optCasualtiesProportionalToSuperstructure = r.flag("optCasualtiesProportionalToSuperstructure", true);
    g.optShowWeaponAnimations = r.flag("optShowWeaponAnimations", true);

    setFixedOptions(g);
}

bool subSaveOptions(Game& g, std::string* why) {
    ISettingsStore& s = g.settings();
    bool stored = true;
    const auto put = [&](const char* key, const std::string& value) {
        std::string problem;
        // Every key is still written after a failure, but only the first failure sets the result
        // and `why`. `why` is untouched on success.
        if (!s.SaveSetting(kSettingsApp, kOptionsSection, key, value, &problem) && stored) {
            stored = false;
            if (why) *why = problem;
        }
    };
    put("optDamageOutputSpeedMilSec", std::to_string(g.optDamageOutputSpeedMilSec));
    put("optStandardPauseMSec", std::to_string(g.optStandardPauseMSec));
    put("optPieceSlide", boolText(g.optPieceSlide));
    put("optBackdropEnabled", boolText(g.optBackdropEnabled));
    put("optBackdropFileName", g.optBackdropFileName);
    put("optHexColor", std::to_string(g.optHexColor));
    put("ShowHexesOnMapFlag", boolText(g.ShowHexesOnMapFlag));
    put("optSlideSpeed", std::to_string(g.optSlideSpeed));
    put("optShowWeaponFireOutputDialog", boolText(g.optShowWeaponFireOutputDialog));
    put("optFivePhases", boolText(g.optFivePhases));
    put("optEnableSkillPhase", boolText(g.optEnableSkillPhase));
    put("optCasualtiesProportionalToSuperstructure", boolText(g.optCasualtiesProportionalToSuperstructure));
    put("optShowWeaponAnimations", boolText(g.optShowWeaponAnimations));
    return stored;
}

}  // namespace modOptions
