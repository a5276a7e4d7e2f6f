#include "ai/power.h"

#include <algorithm>

#include "rules/assessments.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// Arc bits of a weapon mount.
constexpr uint8_t kArcPort = 1, kArcForward = 2, kArcStarboard = 4, kArcAft = 8;

// A draw 0..n taken as a Byte.
uint8_t draw(Game& g, int n) { return num::wrapU8(static_cast<int64_t>(g.fnRandom(n))); }

// k purchases of `ratio` power as a Byte amount. Past 255 the amount stays at
// the largest whole number of purchases that fits, so it never wraps.
uint8_t purchases(int k, uint8_t ratio) {
    if (ratio == 0 || k <= 0) return 0;
    const int fit = 255 / ratio;
    return static_cast<uint8_t>(std::min(k, fit) * ratio);
}

// The purchases: none is attempted once the power is spent.
void buyMovement(ShipClass& s, uint8_t amt) {
    if (s.AllocPwr > 0 && amt > 0) s.TransferPwrToMovement(amt);
}
void buyBeam(ShipClass& s, uint8_t amt, uint8_t beam) {
    if (s.AllocPwr > 0) s.TransferPwrToBeam(amt, beam);
}
void buyTorp(ShipClass& s, uint8_t tube) {
    if (s.AllocPwr > 0) s.TransferPwrToTorp(tube);
}
void buyShield(ShipClass& s, uint8_t amt, uint8_t shield) {
    if (s.AllocPwr > 0 && amt > 0) s.TransferPwrToShield(amt, shield);
}

bool generatorUsable(const ShipClass& s, uint8_t shield) { return s.GetbyStatus_ShieldGenerator(shield) < 3; }

// Mounts in use; a count beyond the mounts a ship can carry is not trusted.
int beamCount(const ShipClass& s) { return std::min<int>(s.Beams, 16); }
int torpCount(const ShipClass& s) { return std::min<int>(s.Torps, 16); }

// Lowers the record's speed range by the engine damage: half the lost power,
// rounded, in whole movement purchases. The record keeps the result.
void cutSpeedRange(const ShipClass& s, StrategyRecord& st) {
    const int lost = int{s.MaxPower} - int{s.CurPower};
    uint8_t cut = 0;
    if (lost > 0) {  // power above the maximum is no loss
        const int ratio = std::max<int>(s.MoveRatioPwr, 1);
        cut = num::satU8(num::roundToInt(lost / 2.0) / ratio);
    }
    st.InitMoveLower = cut > st.InitMoveLower ? uint8_t{0} : static_cast<uint8_t>(st.InitMoveLower - cut);
    st.InitMoveUpper = cut < st.InitMoveUpper ? static_cast<uint8_t>(st.InitMoveUpper - cut) : uint8_t{1};
}

// Shields beside a weapon: a draw below FavForeOrAft picks the fore one.
void shieldsBehindArmedTubes(Game& g, ShipClass& s, const StrategyRecord& st) {
    const uint8_t amt = purchases(3, s.ShieldRatioPwr);
    auto reinforce = [&](uint8_t sh) {
        if (generatorUsable(s, sh)) buyShield(s, amt, sh);
    };
    for (int i = 0; i < torpCount(s); ++i) {
        const auto t = static_cast<uint8_t>(i);
        if (s.GetCurTorpPwr(t) == 0) continue;
        const uint8_t arc = s.GetTorpArc(t);
        if (arc & kArcForward) reinforce(1);
        if (arc & kArcPort) reinforce(draw(g, 9) < st.FavForeOrAft ? 0 : 5);
        if (arc & kArcStarboard) reinforce(draw(g, 9) < st.FavForeOrAft ? 2 : 3);
        if (arc & kArcAft) reinforce(4);
    }
}

// Action 2: a random beam and the shield on its side.
void randomBeamAndShield(Game& g, ShipClass& s, const StrategyRecord& st) {
    const int n = beamCount(s);
    if (n == 0) return;
    const uint8_t b = std::min<uint8_t>(draw(g, n - 1), static_cast<uint8_t>(n - 1));
    const uint8_t d = draw(g, 9);
    buyBeam(s, 1, b);
    const uint8_t two = purchases(2, s.ShieldRatioPwr), three = purchases(3, s.ShieldRatioPwr);
    // Below FavPoweredShieldInWpnArc only a shield that already holds points gets more.
    auto side = [&](uint8_t sh, uint8_t amt) {
        if (d < st.FavPoweredShieldInWpnArc && s.GetShield(sh) <= 0) return;
        buyShield(s, amt, sh);
    };
    const uint8_t arc = s.GetBeamArc(b);
    if (arc & kArcForward) side(1, two);
    if (arc & kArcPort) {
        if (draw(g, 9) < st.FavForeOrAft) side(0, two);
        else side(5, three);
    }
    if (arc & kArcStarboard) {
        if (draw(g, 9) < st.FavForeOrAft) side(2, three);
        else side(3, three);
    }
    if (arc & kArcAft) buyShield(s, two, 4);
}

void closingAction(Game& g, uint8_t id, ShipClass& s, const StrategyRecord& st, uint8_t code) {
    const int n = beamCount(s);
    switch (code) {
    case 1:
        buyMovement(s, purchases(1, s.MoveRatioPwr));
        break;
    case 2:
        randomBeamAndShield(g, s, st);
        break;
    case 3:
        if (n > 0) buyBeam(s, 1, std::min<uint8_t>(draw(g, n - 1), static_cast<uint8_t>(n - 1)));
        break;
    case 4:
        modAI_PowerAllocation::subAI_ReinforceRandomShield(g, id);
        break;
    case 5:
        for (int i = 0; i < n; ++i)
            if (s.GetBeamArc(static_cast<uint8_t>(i)) & kArcForward) buyBeam(s, 1, static_cast<uint8_t>(i));
        break;
    default:
        break;  // not an action: the draw is spent
    }
}

}  // namespace

namespace modAI_PowerAllocation {

void subAI_AllocatePower(Game& g, uint8_t byShipID) {
    ShipClass& s = g.Ships.at(byShipID);
    if (!s.fnTestIsInGame()) return;
    StrategyRecord& st = g.Strategies.at(byShipID);
    g.byAllocShip = byShipID;

    // A fresh allocation.
    for (int i = 0; i < beamCount(s); ++i) s.LetCurBeamPwr(static_cast<uint8_t>(i), 0);
    for (int i = 0; i < torpCount(s); ++i) s.LetCurTorpPwr(static_cast<uint8_t>(i), 0);
    for (uint8_t sh = 0; sh < 6; ++sh) s.LetShield(sh, 0);
    s.MovementPoints = 0;
    s.PwrToMove = 0;
    // Engines knocked below nothing give nothing to spend.
    s.AllocPwr = std::max<int16_t>(num::wrapI16(int{s.CurPower} + s.SkillBonus_Power), 0);

    const uint8_t range = modAssessments::fnGetRange(g, byShipID, s.ScannerTargetID);

    // Speed from the record's range, after the damage cut.
    cutSpeedRange(s, st);
    const int span = st.InitMoveUpper >= st.InitMoveLower ? st.InitMoveUpper - st.InitMoveLower : 0;
    const int speed = st.InitMoveLower + draw(g, span);
    buyMovement(s, purchases(speed, s.MoveRatioPwr));

    // Operational beams in the favoured arc.
    for (int i = 0; i < beamCount(s); ++i) {
        const auto b = static_cast<uint8_t>(i);
        if (s.GetbyStatus_Beam(b) == 0 && (s.GetBeamArc(b) & st.FavBeamArc) != 0) buyBeam(s, 1, b);
    }

    // Torpedoes when the scanner target is near (no target: range 0).
    if (range < 32)
        for (int i = 0; i < torpCount(s); ++i)
            if (s.GetbyStatus_Torp(static_cast<uint8_t>(i)) < 3) buyTorp(s, static_cast<uint8_t>(i));

    // Favoured shields.
    const uint8_t one = purchases(1, s.ShieldRatioPwr);
    for (int u = 0; u < st.FavShieldUnits; ++u) {
        const uint8_t sh = st.FavShield[draw(g, 19) % 20];
        if (sh < 6 && generatorUsable(s, sh)) buyShield(s, one, sh);  // any other number names no shield
    }

    shieldsBehindArmedTubes(g, s, st);

    // A point for every beam when there is power for all of them.
    if (s.Beams > 0 && s.AllocPwr >= s.Beams)
        for (int i = 0; i < beamCount(s); ++i)
            if (s.GetbyStatus_Beam(static_cast<uint8_t>(i)) != 3) buyBeam(s, 1, static_cast<uint8_t>(i));

    // Random actions from the record until the power is spent.
    for (int n = 0; s.AllocPwr >= 1 && n < 1000; ++n) closingAction(g, byShipID, s, st, st.FavActions[draw(g, 19) % 20]);

    s.RealMovesForTurn = s.MovementPoints;
}

void subAI_ReinforceRandomShield(Game& g, uint8_t byShipID) {
    ShipClass& s = g.Ships.at(byShipID);
    const StrategyRecord& st = g.Strategies.at(byShipID);
    for (int t = 0; t < 10; ++t) {
        const uint8_t sh = draw(g, 5) % 6;
        const uint8_t d = draw(g, 9);
        const uint8_t left = sh == 0 ? 5 : static_cast<uint8_t>(sh - 1);
        const uint8_t right = sh == 5 ? 0 : static_cast<uint8_t>(sh + 1);
        if (s.GetShield(left) <= 0 && s.GetShield(right) <= 0) continue;
        if (d < st.FavPoweredShield && s.GetShield(sh) <= 0) continue;
        buyShield(s, purchases(2, s.ShieldRatioPwr), sh);
        return;
    }
}

}  // namespace modAI_PowerAllocation
