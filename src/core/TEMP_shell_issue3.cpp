// TEMPORARY stand-ins until the options and sound helpers land (issue 3).
#include "TEMP_shell_issue3.h"

#include <filesystem>
#include <string>

#include "shell/game.h"

namespace {
// Every option below is read and written under this application and section pair.
const char* kApp = "KORVAN";
const char* kSection = "Options";

// Passes `def` to the settings store as the fallback for a missing key.
std::string get(Game& g, const char* key, const std::string& def) {
    return g.settings().GetSetting(kApp, kSection, key, def);
}
// std::stol reads leading digits and ignores the rest, so "12abc" gives 12; any exception, from
// text with no number or a value out of range, gives `def`.
long num(const std::string& s, long def) {
    try { return std::stol(s); } catch (...) { return def; }
}
// Only the exact words "True" and "False" count; "true", "1" or an empty string give `def`.
bool boolean(const std::string& s, bool def) {
    if (s == "True") return true;
    if (s == "False") return false;
    return def;
}
void put(Game& g, const char* key, const std::string& v) { g.settings().SaveSetting(kApp, kSection, key, v); }
std::string b(bool v) { return v ? "True" : "False"; }
}  // namespace

namespace modOptions {

// These values match the fallbacks that subLoadOptions passes for each stored key, so a first run
// with no stored options behaves the same either way.
void subSetDefaultOptions(Game& g) {
    g.optDamageOutputSpeedMilSec = 1700;
    g.optStandardPauseMSec = 1000;
    g.optPieceSlide = true;
    g.optBackdropEnabled = true;
    g.optBackdropFileName = "Backdrop-Default.bmp";
    g.optHexColor = 255;
    g.ShowHexesOnMapFlag = false;
    g.optSlideSpeed = 2;
    g.optShowWeaponFireOutputDialog = true;
    g.optFivePhases = true;
    g.optEnableSkillPhase = true;
    g.optCasualtiesProportionalToSuperstructure = true;
    g.optShowWeaponAnimations = true;
    g.optStackingAllowed = true;
    g.optUseBeamPlus2Range = true;
    g.optUseBeamPlus3Range = true;
    g.optGeneralCTH = 0;
    g.flagSkipDamageOutputPause = false;
    g.optTHModAttackerSpeed = false;
    g.optTHModTargetSpeed = false;
}

// The first thirteen options are read from the store. The beam ranges, stacking, the general
// chance to hit and the skip flag are set to fixed values on every load instead, and the two speed
// modifiers are left as they are.
void subLoadOptions(Game& g) {
    g.optDamageOutputSpeedMilSec = static_cast<int16_t>(num(get(g, "optDamageOutputSpeedMilSec", "1700"), 1700));
    g.optStandardPauseMSec = static_cast<int16_t>(num(get(g, "optStandardPauseMSec", "1000"), 1000));
    g.optPieceSlide = boolean(get(g, "optPieceSlide", "True"), true);
    g.optBackdropEnabled = boolean(get(g, "optBackdropEnabled", "True"), true);
    g.optBackdropFileName = get(g, "optBackdropFileName", "Backdrop-Default.bmp");
    g.optHexColor = static_cast<int32_t>(num(get(g, "optHexColor", "255"), 255));
    g.ShowHexesOnMapFlag = boolean(get(g, "ShowHexesOnMapFlag", "False"), false);
    g.optSlideSpeed = static_cast<uint8_t>(num(get(g, "optSlideSpeed", "2"), 2));
    g.optShowWeaponFireOutputDialog = boolean(get(g, "optShowWeaponFireOutputDialog", "True"), true);
    g.optFivePhases = boolean(get(g, "optFivePhases", "True"), true);
    g.optEnableSkillPhase = boolean(get(g, "optEnableSkillPhase", "True"), true);
    g.optCasualtiesProportionalToSuperstructure =
        boolean(get(g, "optCasualtiesProportionalToSuperstructure", "True"), true);
    g.optShowWeaponAnimations = boolean(get(g, "optShowWeaponAnimations", "True"), true);
    g.flagSkipDamageOutputPause = false;
    g.optUseBeamPlus2Range = true;
    g.optUseBeamPlus3Range = true;
    g.optStackingAllowed = true;
    g.optGeneralCTH = 0;
}

// Writes exactly the thirteen keys that subLoadOptions reads. Booleans go out as "True" or "False"
// so that boolean() reads them back, and numbers go out in decimal.
void subSaveOptions(Game& g) {
    put(g, "optDamageOutputSpeedMilSec", std::to_string(g.optDamageOutputSpeedMilSec));
    put(g, "optStandardPauseMSec", std::to_string(g.optStandardPauseMSec));
    put(g, "optPieceSlide", b(g.optPieceSlide));
    put(g, "optBackdropEnabled", b(g.optBackdropEnabled));
    put(g, "optBackdropFileName", g.optBackdropFileName);
    put(g, "optHexColor", std::to_string(g.optHexColor));
    put(g, "ShowHexesOnMapFlag", b(g.ShowHexesOnMapFlag));
    put(g, "optSlideSpeed", std::to_string(g.optSlideSpeed));
    put(g, "optShowWeaponFireOutputDialog", b(g.optShowWeaponFireOutputDialog));
    put(g, "optFivePhases", b(g.optFivePhases));
    put(g, "optEnableSkillPhase", b(g.optEnableSkillPhase));
    put(g, "optCasualtiesProportionalToSuperstructure", b(g.optCasualtiesProportionalToSuperstructure));
    put(g, "optShowWeaponAnimations", b(g.optShowWeaponAnimations));
}

}  // namespace modOptions

namespace modMainModule {
// Plays the sound only when it exists as a regular file. The error_code overload makes a
// filesystem error count as a missing file instead of throwing.
void subPlayDefaultButtonSound(Game& g) {
    const auto p = g.sSoundsPath / "Button_Default.wav";
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) g.sound().Play(p.string());
}
}  // namespace modMainModule
