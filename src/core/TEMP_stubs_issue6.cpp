// TEMPORARY stand-ins (issue 6 only) for operations that other work provides:
// geometry, charts, shield absorption, map centring and the sound helpers.
// They follow the rules closely enough for the tests of this branch.
// Delete this file (and TEMP_sounds_issue6.h) at merge.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TEMP_sounds_issue6.h"
#include "rules/assessments.h"
#include "rules/numeric.h"
#include "rules/ship.h"
#include "shell/game.h"

namespace modAssessments {

uint8_t fnGetRange(const Game& g, uint8_t a, uint8_t b) {
    const auto& A = g.Ships.at(a);
    const auto& B = g.Ships.at(b);
    const int dx = num::wrapU8(std::abs(A.Xpos - B.Xpos)), dy = num::wrapU8(std::abs(A.Ypos - B.Ypos));
    const int c = dx / 2;
    return num::wrapU8(dy <= c ? c : c + (dy - c) / 2);
}

namespace {
const int kStep[7][2] = {{0, 0}, {-2, -1}, {0, -2}, {2, -1}, {2, 1}, {0, 2}, {-2, 1}};
int wrapDir(int k) { return num::modNonNeg(k - 1, 6) + 1; }
int sideValue(int k, int dx, int dy) {
    k = wrapDir(k);
    return kStep[k][1] * dx - kStep[k][0] * dy;
}
}  // namespace

uint8_t fnGetArcCodeOfHex(const Game& g, uint8_t observer, int16_t X, int16_t Y) {
    const auto& o = g.Ships.at(observer);
    const int dx = X - o.Xpos, dy = Y - o.Ypos, F = o.Facing;
    if ((dx == 0 && dy == 0) || F < 1 || F > 6) return 0;
    uint8_t code = 0;
    if (sideValue(F, dx, dy) > 0) code |= 1;
    if (sideValue(F, dx, dy) < 0) code |= 4;
    if (sideValue(F - 1, dx, dy) < 0 && sideValue(F + 1, dx, dy) > 0) code |= 2;
    if (sideValue(F - 2, dx, dy) > 0 && sideValue(F + 2, dx, dy) < 0) code |= 8;
    return code;
}

uint8_t fnGetArcCode(const Game& g, uint8_t observer, uint8_t target) {
    const auto& t = g.Ships.at(target);
    return fnGetArcCodeOfHex(g, observer, t.Xpos, t.Ypos);
}

// Without the tie rules: the tests keep attackers off the boundary rays.
int16_t fnGetShieldFacing(Game& g, uint8_t attacker, uint8_t target) {
    const auto& a = g.Ships.at(attacker);
    const auto& t = g.Ships.at(target);
    const int dx = a.Xpos - t.Xpos, dy = a.Ypos - t.Ypos;
    int D = 1;
    if (dy <= 0 && 2 * dy >= 3 * dx) D = 1;
    if (2 * dy <= 3 * dx && 2 * dy <= -3 * dx) D = 2;
    if (2 * dy >= -3 * dx && dy <= 0) D = 3;
    if (dy >= 0 && 2 * dy <= 3 * dx) D = 4;
    if (2 * dy >= 3 * dx && 2 * dy >= -3 * dx) D = 5;
    if (2 * dy <= -3 * dx && dy >= 0) D = 6;
    return static_cast<int16_t>(num::modNonNeg(D - t.Facing + 1, 6) + 1);
}

namespace {
const uint8_t kCharts[26][25] = {
    {},
    {80, 60, 40, 20},
    {50, 50, 40, 40, 30, 30, 20, 20, 10, 10},
    {100, 80, 60, 40, 10},
    {100, 90, 70, 50, 10},
    {80, 70, 60, 50, 40, 30, 20, 10},
    {100, 90, 70, 60, 40, 30, 20, 10},
    {70, 70, 60, 60, 50, 50, 40, 30, 20, 10},
    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
};
}  // namespace

uint8_t fnGetChartToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart) {
    const int r = fnGetRange(g, attacker, target);
    if (chart < 1 || chart > 8 || r < 1 || r > 24) return 0;
    return kCharts[chart][r - 1];
}

int16_t fnGetChanceToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart, uint8_t weaponStatus) {
    const auto& a = g.Ships.at(attacker);
    int c = fnGetChartToHit(g, attacker, target, chart) + a.SkillBonus_HelmMod;
    c -= a.Casualties >= 70 ? 100 : a.Casualties >= 60 ? 30 : a.Casualties >= 40 ? 20 : a.Casualties >= 20 ? 10 : 0;
    if (weaponStatus == 1) c -= 10;
    if (weaponStatus >= 2) c = 0;
    return static_cast<int16_t>(c < 0 ? 0 : c);
}

int16_t fnGetBeamRangeBonus(const Game& g, uint8_t ship, uint8_t beam, uint8_t range) {
    auto& s = const_cast<ShipClass&>(g.Ships.at(ship));
    int16_t b = 0;
    if (range <= s.GetBeamOpt(beam)) ++b;
    if (g.optUseBeamPlus2Range && range <= s.GetBeamPlus2Range(beam)) ++b;
    if (g.optUseBeamPlus3Range && range <= s.GetBeamPlus3Range(beam)) ++b;
    return b;
}

uint8_t fnGetPlasmaTorpDamage(uint8_t code, uint8_t range) {
    static const uint8_t t253[] = {24, 20, 20, 16, 16, 12, 8, 4};
    static const uint8_t t254[] = {32, 32, 32, 24, 24, 24, 20, 20, 16, 16, 12, 12, 8, 8};
    static const uint8_t t255[] = {28, 28, 28, 28, 24, 24, 24, 24, 20, 20, 20, 16, 16, 12, 12};
    if (range < 1) return 0;
    if (code == 253 && range <= 8) return t253[range - 1];
    if (code == 254 && range <= 14) return t254[range - 1];
    if (code == 255 && range <= 15) return t255[range - 1];
    return 0;
}

int16_t fnGetFatalDamageThreshold(Game& g, uint8_t attacker, uint8_t target) {
    const int f = fnGetShieldFacing(g, attacker, target);
    auto& t = g.Ships.at(target);
    const double s = g.bKnowsShields[attacker][target] ? t.GetShield(static_cast<uint8_t>(f - 1))
                                                       : t.GetMaxShieldPwr(static_cast<int16_t>(f - 1));
    const double r = g.fnRandom(30);
    const double factor = 1.2 + r / 100;
    return num::roundI16(s + g.iLastKnownHull[attacker][target] * factor);
}

}  // namespace modAssessments

void ShipClass::ReduceShield(uint8_t i, uint8_t dam) {
    const int n = i + 1;
    const uint8_t gen = GetbyStatus_ShieldGenerator(i);
    if (gen == 0) {
        const int v = GetShield(i) - dam;
        LetShield(i, num::wrapI16(v));
        if (v > 0) {
            AddEntryToLog("[SHLD]Facing " + std::to_string(n) + " hit for " + std::to_string(dam) + " damage: Shield holding");
        } else if (v == 0) {
            AddEntryToLog("[SHLD]Facing " + std::to_string(n) + " hit for " + std::to_string(dam) +
                          " damage: Shield down due to absorption of maximum damage");
        } else {
            AddEntryToLog("[SHLD]Facing " + std::to_string(n) + " hit for " + std::to_string(dam) +
                          " damage: Shield breached (" + std::to_string(-v) + " internal damage)");
            AddDamageScript(static_cast<int16_t>(-v), i);
            LetShield(i, 0);
        }
    } else {
        AddEntryToLog("[SHLD]Facing " + std::to_string(n) + " was hit: Shield down due to " +
                      (gen == 2 ? "damaged" : "inoperative") + " generator (" + std::to_string(dam) + " internal damage)");
        AddDamageScript(dam, i);
    }
}

void ShipClass::AddDamageScript(int16_t amt, uint8_t TargShield) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%d", amt, TargShield);
    DamageScripts.emplace_back(buf);
}

void ShipClass::CenterMapOnThisShip() {
    const float w = static_cast<float>(g->map().ShipPicWidth(IDNumber));
    const int16_t px = num::roundI16(num::wrapI16(Xpos * g->byMapScaleX + g->iMapOriginX) - w / 2);
    const int16_t py = num::roundI16(num::wrapI16(Ypos * g->byMapScaleY + g->iMapOriginY) - w / 2);
    g->iMapOffsetX = num::roundI16((g->iScreenWidthPx - w) / 2 - px);
    g->iMapOffsetY = num::roundI16((g->iScreenHeightPx - w) / 2 - py);
}

namespace modMainModule {
namespace {
void play(Game& g, const std::string& name) {
    const auto p = g.sSoundsPath / (name + ".wav");
    std::error_code ec;
    if (!name.empty() && std::filesystem::is_regular_file(p, ec)) g.sound().Play(p.string());
}
}  // namespace
void subPlayBeamSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).BeamSound); }
void subPlayTorpSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).TorpSound); }
void subPlayPainSound(Game& g, uint8_t ship) { play(g, g.Ships.at(ship).PainSound); }
}  // namespace modMainModule
