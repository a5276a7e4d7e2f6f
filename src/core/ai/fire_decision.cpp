/*
 * Decides whether a computer ship fires in this phase and at which enemy. fnAI_AnnounceFire first
 * holds fire when the ship's status is not 0, no weapon has power, the sensors are at 2 or above,
 * or the weapons power grid is down. Otherwise it sums two damages for each enemy and picks a
 * target from those sums. The two helpers then set IsFiring, the target and the log line, and give
 * the return value.
 */
#include "ai/fire_decision.h"

#include <algorithm>
#include <array>
#include <string>

#include "rules/assessments.h"
#include "rules/numeric.h"
#include "game/game.h"

namespace {

// An index that cannot be a ship, so ship 0 stays a valid target.
constexpr int kNone = -1;

int16_t holdFire(ShipClass& s, const char* reason) {
    s.IsFiring = false;
    s.AddEntryToLog(std::string("[FIRE]Holding fire (") + reason + ")");
    return 0;
}

int16_t fireAt(Game& g, ShipClass& s, int target, const char* reason) {
    ShipClass& t = g.Ships.at(static_cast<size_t>(target));
    s.WeaponTargetID = static_cast<uint8_t>(target);
    s.IsFiring = true;
    s.AddEntryToLog("[FIRE]Firing at " + t.ShipName + reason);
    return 1;
}

}  // namespace

namespace modAI_AnnounceFire {

int16_t fnAI_AnnounceFire(Game& g, uint8_t byShipID) {
    ShipClass& s = g.Ships.at(byShipID);
    if (s.Status != 0) {
        s.IsFiring = false;
        return 0;
    }

    // A total of zero here means no weapon holds any current power.
    const int beams = std::min<int>(s.Beams, 16), torps = std::min<int>(s.Torps, 16);
    int total = 0;
    for (int i = 0; i < beams; ++i) total += s.GetCurBeamPwr(static_cast<uint8_t>(i));
    for (int i = 0; i < torps; ++i) total += s.GetCurTorpPwr(static_cast<uint8_t>(i));

    // Each failing condition writes its own log line, so one call may log several reasons.
    if (!(s.byStatus_Sensors < 2 && total != 0 && s.byStatus_WPG == 0)) {
        s.IsFiring = false;
        if (total == 0) s.AddEntryToLog("[FIRE]Holding fire (No powered weapons)");
        if (s.byStatus_Sensors == 2) s.AddEntryToLog("[FIRE]Holding fire (Sensors are damaged)");
        if (s.byStatus_Sensors == 3) s.AddEntryToLog("[FIRE]Holding fire (Sensors are inoperative)");
        if (s.byStatus_WPG != 0) s.AddEntryToLog("[FIRE]Holding fire (Weaponry Power Grid is down)");
        return 0;
    }

    const int numShips = std::min<int>(g.byNumShips, static_cast<int>(g.Ships.size()));
    auto isEnemy = [&](int t) {
        const ShipClass& o = g.Ships[static_cast<size_t>(t)];
        return t != byShipID && o.Side != s.Side && o.Status == 0;
    };

    // Expected damage, and the same weapons' damage at the best reachable chance.
    std::array<double, 21> ExpDam{}, ModDam{};
    for (int t = 0; t < numShips; ++t) {
        if (!isEnemy(t)) continue;
        const auto tgt = static_cast<uint8_t>(t);
        const uint8_t arc = modAssessments::fnGetArcCode(g, byShipID, tgt);
        const int16_t modifier = modAssessments::fnGetToHitModifier(g, byShipID);
        // The chance at the best reachable modifier: a modifier of -20 gives 80, so ModDam counts
        // damage at 0.8.
        const double best = num::wrapI16(100 + modifier);
        auto add = [&](int16_t chance, double damage) {
            // A 60% chance at 10 damage adds 6 to ExpDam.
            ExpDam[t] += chance / 100.0 * damage;
            ModDam[t] += best * damage / 100.0;
        };
        for (int i = 0; i < beams; ++i) {
            const auto b = static_cast<uint8_t>(i);
            if (!s.fnTestCanBeamFire(b) || (s.GetBeamArc(b) & arc) == 0) continue;
            // Range bonuses count toward the current weapon target, not toward t.
            const double damage = s.fnGetCurBeamDamage(b);
            add(modAssessments::fnGetChanceToHit(g, byShipID, tgt, s.GetBeamAcc(b), s.GetbyStatus_Beam(b)), damage);
        }
        for (int i = 0; i < torps; ++i) {
            const auto p = static_cast<uint8_t>(i);
            if (!s.fnTestCanTorpFire(p) || (s.GetTorpArc(p) & arc) == 0) continue;
            // Plasma codes 253..255 count as that many points.
            const double damage = s.GetTorpDam(p);
            add(modAssessments::fnGetChanceToHit(g, byShipID, tgt, s.GetTorpAcc(p), s.GetbyStatus_Torp(p)), damage);
        }
    }

    // The best target and the crippling target. Every enemy costs one threshold draw.
    int bestTarget = kNone, crippling = kNone;
    double bestSoFar = 0;
    for (int t = 0; t < numShips; ++t) {
        if (!isEnemy(t)) continue;
        // The strict comparison against a start of 0 keeps enemies with no expected damage out; on
        // a tie the lower index stays.
        if (ExpDam[t] > bestSoFar) {
            bestSoFar = ExpDam[t];
            bestTarget = t;
        }
        // This call runs for every enemy, even one that cannot become the crippling target, so the
        // number of draws stays fixed.
        const int16_t Fatal = modAssessments::fnGetFatalDamageThreshold(g, byShipID, static_cast<uint8_t>(t));
        // Keeps the enemy with the largest expected damage above its threshold; on a tie the
        // earlier one stays.
        if (ExpDam[t] > Fatal && (crippling == kNone || ExpDam[t] > ExpDam[crippling])) crippling = t;
    }

    if (crippling == kNone) {
        int nearlyBest = kNone;
        for (int t = 0; t < numShips; ++t)
            if (ExpDam[t] > 0.8 * ModDam[t]) nearlyBest = t;
        if (nearlyBest != kNone) return fireAt(g, s, nearlyBest, " (As good of a shot as I'm going to get)");
    }

    if (crippling != kNone) return fireAt(g, s, crippling, " (Crippling shot possible)");
    // Before the last phase, an enemy that is neither crippling nor close to its best shot is not
    // worth firing at.
    if (g.iCurPhase != g.byLastPhase) return holdFire(s, "Waiting for a better shot");
    if (bestTarget == kNone) return holdFire(s, "No suitable targets");
    return fireAt(g, s, bestTarget, " (Taking best shot available before turn ends)");
}

}  // namespace modAI_AnnounceFire
