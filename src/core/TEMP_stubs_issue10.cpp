// TEMPORARY stand-ins (issue 10) for ship members whose real home is
// ship_power.cpp, which is being built elsewhere. Each follows the rule of the
// real member so the computer opponent's tests mean something. Delete each one
// as soon as the real member lands.
#include "rules/assessments.h"
#include "rules/numeric.h"
#include "rules/ship.h"
#include "shell/game.h"

// Cuts the request by whole ratio steps until it fits the free power. For example, with amt 7,
// AllocPwr 5, MoveRatioPwr 2 and MoveRatioMove 2, it moves 5 power and adds round(5/2*2) = 5
// movement points.
void ShipClass::TransferPwrToMovement(uint8_t amt) {
    int a = amt;
    // A ratio of zero or less is taken as 1, so the loop below can end.
    const int ratio = MoveRatioPwr > 0 ? MoveRatioPwr : 1;
    while (a > AllocPwr && a > 0) a -= ratio;
    if (a <= 0) return;
    AllocPwr = static_cast<int16_t>(AllocPwr - a);
    PwrToMove = static_cast<int16_t>(PwrToMove + a);
    MovementPoints = num::wrapU8(num::roundToInt(static_cast<double>(a) / ratio * MoveRatioMove + MovementPoints));
}

void ShipClass::TransferPwrToBeam(uint8_t amt, uint8_t num) {
    const int b = beam(num);
    if (byStatus_Beam[b] == 3) return;
    int a = amt;
    // Limited first by the free power, then by the beam's headroom. With amt 6, AllocPwr 4,
    // CurBeamPwr 2 and BeamMaxPwr 5, 3 power moves.
    if (AllocPwr < a) a = AllocPwr;
    if (CurBeamPwr[b] + a > BeamMaxPwr[b]) a = BeamMaxPwr[b] - CurBeamPwr[b];
    if (a <= 0) return;
    AllocPwr = static_cast<int16_t>(AllocPwr - a);
    CurBeamPwr[b] = static_cast<uint8_t>(CurBeamPwr[b] + a);
}

void ShipClass::TransferPwrToTorp(uint8_t num) {
    const int t = beam(num);
    // Arming is all or nothing: the full arming cost must be free, the tube must be empty and its
    // status must not be 3.
    if (TorpArmPwr[t] > AllocPwr || CurTorpPwr[t] != 0 || byStatus_Torp[t] == 3) return;
    AllocPwr = static_cast<int16_t>(AllocPwr - TorpArmPwr[t]);
    CurTorpPwr[t] = static_cast<uint8_t>(CurTorpPwr[t] + TorpArmPwr[t]);
}

void ShipClass::TransferPwrToShield(uint8_t amt, uint8_t num) {
    const int s = shield(num);
    if (amt == 0 || byStatus_ShieldGenerator[s] == 3) return;
    if (ShieldRatioPwr == 0 || ShieldRatioPts == 0) return;
    int a = amt;
    while (a > AllocPwr && a > 0) a -= ShieldRatioPwr;
    if (a <= 0) return;
    int pts = static_cast<int>(num::roundToInt(static_cast<double>(a) / ShieldRatioPwr * ShieldRatioPts));
    while (Shield[s] + pts > MaxShieldPwr[s] && a > 0) {
        a -= ShieldRatioPwr;
        pts -= ShieldRatioPts;
    }
    if (a <= 0) return;
    AllocPwr = static_cast<int16_t>(AllocPwr - a);
    Shield[s] = static_cast<int16_t>(Shield[s] + pts);
    ShieldAllocatedPower[s] = num::wrapU8(ShieldAllocatedPower[s] + a);
}

bool ShipClass::fnTestCanBeamFire(uint8_t byBeamID) {
    return byStatus_Beam[beam(byBeamID)] < 2 && CurBeamPwr[beam(byBeamID)] != 0;
}

bool ShipClass::fnTestCanTorpFire(uint8_t byTorpID) {
    return byStatus_Torp[beam(byTorpID)] < 2 && CurTorpPwr[beam(byTorpID)] != 0;
}

// Starts from the charged power and adds 1 for each range band (optimum, +2, +3) that reaches the
// current weapon target.
int16_t ShipClass::fnGetCurBeamDamage(uint8_t byBeamID) {
    const int b = beam(byBeamID);
    const uint8_t r = modAssessments::fnGetRange(*g, IDNumber, WeaponTargetID);
    int d = CurBeamPwr[b];
    if (r <= BeamOpt[b]) ++d;
    if (r <= BeamPlus2Range[b]) ++d;
    if (r <= BeamPlus3Range[b]) ++d;
    return static_cast<int16_t>(d);
}
