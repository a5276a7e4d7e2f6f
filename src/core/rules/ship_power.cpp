// Power transfers, the power log, weapon readiness and the computer's weapon choice.
#include <string>

#include "rules/assessments.h"
#include "rules/numeric.h"
#include "rules/ship.h"
#include "game/game.h"

namespace {

// Steps `amt` down by `ratio` until it fits into `available`; never below 0.
// `ratio` must be at least 1.
int stepDownToFit(int amt, int ratio, int available) {
    // Only amounts above available are reduced, one ratio at a time, so the result keeps amt's
    // remainder rather than becoming a multiple. Amt 7, ratio 3, available 2 steps 7 → 4 → 1 and
    // returns 1. Amt 5, ratio 2, available 0 steps down to −1 and returns 0.
    while (amt > available) {
        amt -= ratio;
        if (amt <= 0) return 0;
    }
    return amt;
}

}  // namespace

// ---- Transfers ---------------------------------------------------------------

void ShipClass::TransferPwrToMovement(uint8_t amt) {
    // No power ratio: the step-down could not end and nothing is bought.
    if (MoveRatioPwr == 0) return;
    // The power bought never exceeds AllocPwr, and it moves from the pool into PwrToMove.
    const int a = stepDownToFit(amt, MoveRatioPwr, AllocPwr);
    PwrToMove = num::wrapI16(PwrToMove + a);
    AllocPwr = num::wrapI16(AllocPwr - a);
    if (a != 0) {
        // Extra moves are scaled by MoveRatioMove per MoveRatioPwr and added to the current
        // points: 4 power at 2 power per move on 3 points gives 5. InitMovesPerPhase reads
        // MovementPoints, so the phase split reflects this only if it runs afterwards.
        const double moves = static_cast<double>(a) / MoveRatioPwr * MoveRatioMove + MovementPoints;
        MovementPoints = num::satU8(num::roundToInt(moves));
    }
}

void ShipClass::TransferPwrToBeam(uint8_t amt, uint8_t num) {
    const int b = beam(num);
    if (byStatus_Beam[b] == 3) return;
    int a = amt;
    if (AllocPwr < a) a = AllocPwr;
    // Power is capped first by the pool, then by the beam's headroom: maximum 5, current 3 and a
    // request of 4 with 10 available gives 2.
    if (CurBeamPwr[b] + a > BeamMaxPwr[b]) a = BeamMaxPwr[b] - CurBeamPwr[b];
    if (a <= 0) return;  // nothing fits: never take power back
    AllocPwr = num::wrapI16(AllocPwr - a);
    CurBeamPwr[b] = num::satU8(CurBeamPwr[b] + a);
}

void ShipClass::TransferPwrToTorp(uint8_t num) {
    const int t = beam(num);
    // Arming is all or nothing: the full TorpArmPwr must be available and the torpedo must hold no
    // power yet. A second call on an armed torpedo therefore does nothing.
    if (TorpArmPwr[t] > AllocPwr || CurTorpPwr[t] != 0 || byStatus_Torp[t] == 3) return;
    AllocPwr = num::wrapI16(AllocPwr - TorpArmPwr[t]);
    CurTorpPwr[t] = num::satU8(CurTorpPwr[t] + TorpArmPwr[t]);
}

void ShipClass::TransferPwrToShield(uint8_t amt, uint8_t num) {
    const int s = shield(num);
    if (amt == 0 || byStatus_ShieldGenerator[s] == 3) return;
    if (ShieldRatioPwr == 0 || ShieldRatioPts == 0) return;  // a ratio of 0 buys nothing
    // The request is first cut to what the pool can pay, then the points are rounded from the
    // ratio.
    int a = stepDownToFit(amt, ShieldRatioPwr, AllocPwr);
    if (a == 0) return;
    int pts = num::roundI16(static_cast<double>(a) / ShieldRatioPwr * ShieldRatioPts);
    // The request is then cut one ratio step at a time until the shield stays within its maximum.
    // Take ratio 2 power for 3 points, a request of 4 and a shield at 4 of 8. The request gives 6
    // points, which is too many. One step down gives 2 power for 3 points, leaving the shield at
    // 7.
    while (Shield[s] + pts > MaxShieldPwr[s]) {
        a -= ShieldRatioPwr;
        pts -= ShieldRatioPts;
        if (a <= 0) return;  // nothing fits (a shield already at or above its maximum)
    }
    if (pts < 0) return;
    AllocPwr = num::wrapI16(AllocPwr - a);
    Shield[s] = num::wrapI16(Shield[s] + pts);
    // ShieldAllocatedPower keeps the power spent per shield, separate from the points gained, and
    // the power log reads it.
    ShieldAllocatedPower[s] = num::satU8(ShieldAllocatedPower[s] + a);
}

// ---- The power log -------------------------------------------------------------

void ShipClass::subLogPowerAllocation() {
    // Only nonzero torpedo, beam and shield entries are logged, but the movement line is written
    // every time, even for 0.
    const std::string head = "[POWR]Power allocation: ";
    for (int t = 0; t < Torps; ++t)
        if (CurTorpPwr[beam(t)] != 0)
            AddEntryToLog(head + std::to_string(CurTorpPwr[t]) + " power allocated to torpedo " + std::to_string(t + 1));
    for (int b = 0; b < Beams; ++b)
        if (CurBeamPwr[beam(b)] != 0)
            AddEntryToLog(head + std::to_string(CurBeamPwr[b]) + " power allocated to beam " + std::to_string(b + 1));
    for (int s = 0; s < 6; ++s)
        if (ShieldAllocatedPower[s] != 0)
            AddEntryToLog(head + std::to_string(ShieldAllocatedPower[s]) + " power allocated to shield " +
                          std::to_string(s + 1));
    AddEntryToLog(head + std::to_string(PwrToMove) + " power allocated to movement");
}

// ---- Readiness ----------------------------------------------------------------------

bool ShipClass::fnTestCanBeamFire(uint8_t byBeamID) {
    const int b = beam(byBeamID);
    // A weapon can fire only below status 2 and with power in it. A damaged weapon (2) is held
    // back, even though the damage rules still count it for arcs.
    return byStatus_Beam[b] < 2 && CurBeamPwr[b] != 0;
}

bool ShipClass::fnTestCanTorpFire(uint8_t byTorpID) {
    const int t = beam(byTorpID);
    return byStatus_Torp[t] < 2 && CurTorpPwr[t] != 0;
}

// Weapons are usable only while sensor status is at most 1 and the weaponry grid status is exactly
// 0, so any grid damage stops all fire.
bool ShipClass::fnGetCanWeaponsBeFired() { return !(byStatus_Sensors > 1 || byStatus_WPG != 0); }

bool ShipClass::fnCanHitShip(uint8_t byTargetShipID) {
    const uint8_t arc = modAssessments::fnGetArcCode(*g, IDNumber, byTargetShipID);
    const ShipClass& target = g->Ships.at(byTargetShipID);
    // A target that is not active (Status other than 0), this ship itself, or a ship on the same
    // side is rejected before any weapon is checked.
    if (target.Status != 0 || byTargetShipID == IDNumber || target.Side == Side) return false;
    for (int b = 0; b < Beams; ++b)
        if (fnGetCanWeaponsBeFired() && byStatus_Beam[beam(b)] < 2 && CurBeamPwr[b] != 0 && (arc & BeamArc[b]) != 0)
            return true;
    for (int t = 0; t < Torps; ++t)
        if (fnGetCanWeaponsBeFired() && byStatus_Torp[beam(t)] < 2 && CurTorpPwr[t] != 0 && (arc & TorpArc[t]) != 0)
            return true;
    return false;
}

int16_t ShipClass::fnGetCurBeamDamage(uint8_t byBeamID) {
    const int b = beam(byBeamID);
    const int r = modAssessments::fnGetRange(*g, IDNumber, WeaponTargetID);
    int d = CurBeamPwr[b];
    // Each range band reached adds one: power 4 at range 2 with bands 3, 2 and 1 gives 4 + 1 + 1 =
    // 6.
    if (r <= BeamOpt[b]) ++d;
    if (r <= BeamPlus2Range[b]) ++d;
    if (r <= BeamPlus3Range[b]) ++d;
    return static_cast<int16_t>(d);
}

int16_t ShipClass::fnDetermineNumberOfEnemies() {
    int16_t n = 0;
    // Counts the active ships on other sides among the first byNumShips entries.
    for (int i = 0; i < g->byNumShips; ++i) {
        const ShipClass& s = g->Ships.at(static_cast<size_t>(i));
        if (s.Status == 0 && s.Side != Side) ++n;
    }
    return n;
}

// ---- The computer's weapon choice ----------------------------------------------------

void ShipClass::subChooseWeaponsToFire() {
    const uint8_t arc = modAssessments::fnGetArcCode(*g, IDNumber, WeaponTargetID);
    // Expected damage may grow to one and a half times the fatal damage threshold before weapons
    // are held back.
    const int16_t threshold =
        num::roundI16(modAssessments::fnGetFatalDamageThreshold(*g, IDNumber, WeaponTargetID) * 1.5);
    int16_t expected = 0;

    // One order: fire when ready and bearing, and (with more than one enemy,
    // before the last phase) only while the expected damage is below the threshold.
    auto order = [&](bool ready, uint8_t weaponArc, uint8_t chart, uint8_t status, double damage) {
        if (!ready || (arc & weaponArc) == 0) return false;
        // With a single enemy, or in the last phase, every ready and bearing weapon fires and
        // expected damage is not tracked.
        if (fnDetermineNumberOfEnemies() == 1 || g->iCurPhase == g->byLastPhase) return true;
        // Otherwise a weapon fires while the running total is still below the threshold, and its
        // expected damage (hit chance in percent times damage) is added afterwards. With threshold
        // 10 and total 8, a 60% shot for 5 fires and brings the total to 11, so the next weapon is
        // held.
        if (expected < threshold) {
            const int16_t c = modAssessments::fnGetChanceToHit(*g, IDNumber, WeaponTargetID, chart, status);
            expected = num::roundI16(expected + c / 100.0 * damage);
            return true;
        }
        return false;
    };

    // Torpedoes are weighed before beams, so they use up the expected-damage budget first.
    for (int t = 0; t < Torps; ++t) {
        const int i = beam(t);
        TorpToFire[i] = order(fnTestCanTorpFire(static_cast<uint8_t>(i)), TorpArc[i], TorpAcc[i], byStatus_Torp[i],
                              TorpDam[i]);
    }
    for (int b = 0; b < Beams; ++b) {
        const int i = beam(b);
        BeamToFire[i] = order(fnTestCanBeamFire(static_cast<uint8_t>(i)), BeamArc[i], BeamAcc[i], byStatus_Beam[i],
                              fnGetCurBeamDamage(static_cast<uint8_t>(i)));
    }
}
