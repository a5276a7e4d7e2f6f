/*
 * Drives one turn of play. It first resets bonuses, shields and fired flags, resets sensors, runs
 * the optional skill phase and has each ship in play allocate power. It then applies shield
 * bonuses and re-power amounts, rolls initiative and sets each ship's moves. After that it repeats
 * sensors, movement, pause, fire, repair and bookkeeping for three or five phases. Movers and fire
 * announcers are picked one per pass by the two modAssessments helpers. byGameStage records where
 * the turn stands, and a set bGameOver ends the turn after that phase.
 */
#include "shell/turn.h"

#include "rules/animations.h"
#include "rules/fire.h"
#include "rules/numeric.h"
#include "game/game.h"
#include "shell/human_turn.h"
#include "shell/pauses.h"
#include "shell/sensors.h"
#include "shell/skill_phase.h"
#include "shell/victory.h"

namespace modAssessments {

// Returns 255 when no ship qualifies. The <= lets a later slot with equal points replace an
// earlier one: ships 2 and 5 both at 3 points give 5.
uint8_t fnGetNextShipToMove(const Game& g) {
    uint8_t best = 255;
    int fewest = 0;
    for (int i = 0; i < g.byNumShips; ++i) {
        const auto& s = g.Ships[i];
        if (s.Status != 0 || g.bHasMoved[i] || s.MovementPoints > 100) continue;
        if (best == 255 || s.MovementPoints <= fewest) {
            best = static_cast<uint8_t>(i);
            fewest = s.MovementPoints;
        }
    }
    return best;
}

// lowest starts at 101, so a ship the fire phase has marked with 101 is never picked. When no ship
// qualifies, slot 0 comes back, and the caller checks its status.
uint8_t fnGetLowestTacticalAdvantageShip(const Game& g) {
    uint8_t best = 0;
    int lowest = 101;
    for (int i = 0; i < g.byNumShips; ++i) {
        const auto& s = g.Ships[i];
        if (s.Status == 0 && s.TacticalAdvantage < lowest) {
            best = static_cast<uint8_t>(i);
            lowest = s.TacticalAdvantage;
        }
    }
    return best;
}

}  // namespace modAssessments

namespace modGameSequence {

namespace {
// In game mode 2, the map is neither shown nor refreshed and explosions are not animated.
bool breeding(const Game& g) { return g.byGameMode == 2; }

// A side's count of ships in play goes down by one; an eliminated side (255)
// or an empty one stays as it is.
void countDownSide(Game& g, uint8_t side) {
    if (side >= 4) return;
    uint8_t& left = g.bySideShipsLeft[side];
    if (left > 0 && left != 255) --left;
}
}  // namespace

// Example: 7 power allocated at a ratio of 2 power to 3 points gives 7 / 2 × 3 = 10.5. That rounds
// half to even to 10, then is capped at maxPts.
uint8_t fnShieldRePowerAmount(uint8_t allocated, uint8_t ratioPwr, uint8_t ratioPts, uint8_t maxPts) {
    if (ratioPwr == 0) return 0;
    const double amount = num::roundHalfEven(static_cast<double>(allocated) / ratioPwr * ratioPts);
    return amount > maxPts ? maxPts : static_cast<uint8_t>(amount);
}

void subDetermineTacticalAdvantage(Game& g) {
    for (int i = 0; i < g.byNumShips; ++i) {
        auto& s = g.Ships[i];
        // wrapU8 keeps the sum within a byte. With captain skill 60 and fnRandom returning 4, the
        // advantage is 60 + 4 + 1 = 65.
        s.TacticalAdvantage = num::wrapU8(s.CaptSkill + static_cast<int>(g.fnRandom(9)) + 1);
    }
}

void subPlayTurn(Game& g) {
    g.map().HideMap();
    const int n = g.byNumShips;
    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        // Bonuses from the previous turn's skill phase are cleared before this turn's skill phase
        // can set them.
        s.SkillBonus_Power = 0;
        s.SkillBonus_HelmMod = 0;
        s.SkillBonus_Shield = 0;
    }
    for (int i = 0; i < n; ++i)
        for (uint8_t sh = 0; sh < 6; ++sh) {
            g.Ships[i].LetShieldAllocatedPower(sh, 0);
            g.Ships[i].LetShield(sh, 0);
        }
    for (int i = 0; i < n; ++i)
        for (int w = 0; w <= 15; ++w) g.bBeamFired[i][w] = false;
    for (int i = 0; i < n; ++i)
        for (int w = 0; w <= 15; ++w) g.bTorpFired[i][w] = false;

    // -1 marks the time before the first phase, while sensors are reset and the skill phase runs.
    g.iCurPhase = -1;
    modMainModule::subResetSensors(g);
    if (g.optEnableSkillPhase) subSkillPhase(g);
    g.byGameStage = 1;

    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        s.MovementPoints = 0;
        if (s.Status != 0) continue;
        if (s.Controller == 1)
            modMainModule::subHumanPowerAllocation(g, static_cast<uint8_t>(i));
        else
            g.ai().subAI_AllocatePower(g, static_cast<uint8_t>(i));
        s.subLogPowerAllocation();
    }

    // The shield bonus goes only to shields that received points during allocation, so it must
    // follow the allocation loop.
    if (g.optEnableSkillPhase)
        for (int i = 0; i < n; ++i)
            for (uint8_t sh = 0; sh < 6; ++sh) {
                auto& s = g.Ships[i];
                if (s.GetShield(sh) > 0) s.LetShield(sh, num::wrapI16(s.GetShield(sh) + s.SkillBonus_Shield));
            }

    // The re-power amounts come from this turn's allocation. Each repair phase restores an
    // undamaged shield below its maximum to this value.
    for (int i = 0; i < n; ++i)
        for (uint8_t sh = 0; sh < 6; ++sh) {
            auto& s = g.Ships[i];
            s.LetShieldRePowerAmount(sh, fnShieldRePowerAmount(s.GetShieldAllocatedPower(sh), s.ShieldRatioPwr,
                                                               s.ShieldRatioPts, s.GetMaxShieldPwr(sh)));
        }

    subDetermineTacticalAdvantage(g);
    for (int i = 0; i < n; ++i) g.Ships[i].InitMovesPerPhase();

    // Phases are numbered from 0, so 4 means five phases and 2 means three.
    g.byLastPhase = g.optFivePhases ? 4 : 2;
    const int last = g.byLastPhase;
    for (g.iCurPhase = 0; g.iCurPhase <= last; ++g.iCurPhase) {
        modMainModule::subSensorPhase(g);
        subMovementPhase(g);
        modPauses::subStandardPause(g);
        modPauses::subOfferLeave(g);
        // Fire is skipped once the game is over, but repairs and bookkeeping still run before the
        // turn returns.
        if (!g.bGameOver) subFirePhase(g);
        subRepairPhase(g);
        subEndOfPhaseBookkeeping(g);
        // A finished game returns here, so the turn number does not advance.
        if (g.bGameOver) return;
    }
    g.iTurnNumber = num::wrapI16(g.iTurnNumber + 1);
}

void subMovementPhase(Game& g) {
    g.byGameStage = 2;
    if (!breeding(g)) g.map().ShowMap();
    for (bool& b : g.bHasMoved) b = false;

    for (int k = 0; k < g.byNumShips; ++k) {
        const uint8_t s = modAssessments::fnGetNextShipToMove(g);
        if (s == 255 || g.Ships[s].Status != 0) continue;
        auto& ship = g.Ships[s];
        if (ship.Controller == 1) {
            modMainModule::subHumanMovement(g, s);
        } else {
            if (ship.GetMovesForPhase(g.iCurPhase) > 0) {
                ship.CenterMapOnThisShip();
                g.ai().subAI_MoveShip(g, s);
            }
            // A computer ship is marked as moved even when it has no moves this phase, so it is
            // not picked again.
            g.bHasMoved[s] = true;
        }
        // Leaving past row 66 counts as escaping. The ship leaves play with status 8 and its side
        // loses one ship in play, before the escape and victory checks run.
        if (ship.Ypos > 66) {
            ship.HasEscapedFlag = true;
            ship.Status = 8;
            ship.AddEntryToLog(std::string_view("[FIRE]Successfully escaped"));
            countDownSide(g, ship.Side);
        }
        modMainModule::subCheckForEscapes(g);
        modPauses::subOfferLeave(g);
    }
    if (!breeding(g)) g.map().CustomRefresh();
}

void subFirePhase(Game& g) {
    const int n = g.byNumShips;
    g.byGameStage = 3;
    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        for (uint8_t b = 0; b < s.Beams; ++b) s.LetBeamToFire(b, false);
        for (uint8_t t = 0; t < s.Torps; ++t) s.LetTorpToFire(t, false);
    }
    // The captain skills are saved here so that the 101 markers set during announcements can be
    // undone afterwards.
    uint8_t captSkill[21] = {};
    for (int i = 0; i < n; ++i) {
        g.bHasAnnounced[i] = false;
        captSkill[i] = g.Ships[i].CaptSkill;
        g.Ships[i].IsFiring = false;
    }

    // Runs n passes, each picking the lowest advantage still below 101. Every picked ship is set
    // to 101, so each ship announces at most once.
    for (int k = 0; k < n; ++k) {
        const uint8_t s = modAssessments::fnGetLowestTacticalAdvantageShip(g);
        auto& ship = g.Ships[s];
        if (ship.Status != 0) g.bHasAnnounced[s] = true;
        if (ship.Status == 0 && !g.bHasAnnounced[s]) {
            if (ship.Controller == 1) {
                if (!breeding(g)) g.map().CustomRefresh();
                modMainModule::fnHumanAnnounceFire(g, s);
            } else {
                g.ai().fnAI_AnnounceFire(g, s);
            }
            g.bHasAnnounced[s] = true;
        }
        ship.TacticalAdvantage = 101;
    }
    // Later fire phases of the turn go by captain skill alone.
    for (int i = 0; i < n; ++i) g.Ships[i].TacticalAdvantage = captSkill[i];

    // Computer ships that announced fire choose their weapons before any fire is resolved, so
    // every choice is made on the same state.
    g.byGameStage = 4;
    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        if (s.IsFiring && s.Controller == 0) s.subChooseWeaponsToFire();
    }
    // Fire resolves in slot order, not in initiative order.
    for (int i = 0; i < n; ++i) {
        if (!g.Ships[i].IsFiring) continue;
        g.byFiringShip = static_cast<uint8_t>(i);
        modMainModule::subResolveFire(g, static_cast<uint8_t>(i), g.Ships[i].WeaponTargetID);
        modPauses::subOfferLeave(g);
    }
    // Damage scripts play only after all fire has resolved.
    for (int i = 0; i < n; ++i) g.Ships[i].PlayAndClearDamageScripts();
}

void subRepairPhase(Game& g) {
    const int n = g.byNumShips;
    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        if (s.Status != 0 || !s.fnNeedsRepair()) continue;
        if (s.Controller == 1) {
            modPauses::subOfferLeaveBeforeScreen(g);
            g.byRepairShip = static_cast<uint8_t>(i);
            g.map().HideMap();
            g.screens().Repair();
            g.map().ShowMap();
        } else {
            s.fnAI_DoRepairs();
        }
    }
    for (int i = 0; i < n; ++i) {
        auto& s = g.Ships[i];
        // Shields are restored only when the ship's byStatus_SPG and that shield's generator
        // status are both 0. Only shields below their maximum are set to their re-power amount.
        if (s.byStatus_SPG == 0)
            for (uint8_t sh = 0; sh < 6; ++sh)
                if (s.GetShield(sh) < s.GetMaxShieldPwr(sh) && s.GetbyStatus_ShieldGenerator(sh) == 0)
                    s.LetShield(sh, s.GetShieldRePowerAmount(sh));
        s.fnClearJustDamagedFlags();
    }
}

// A ship whose scanner target is out of play while its sensors status is 1 turns its scanner on
// itself and resets that status to 0.
void subEndOfPhaseBookkeeping(Game& g) {
    for (int i = 0; i < g.byNumShips; ++i) {
        auto& s = g.Ships[i];
        const uint8_t t = s.ScannerTargetID;
        if (t < g.Ships.size() && g.Ships[t].Status != 0 && s.byStatus_Sensors == 1) {
            s.ScannerTargetID = static_cast<uint8_t>(i);
            s.byStatus_Sensors = 0;
        }
        // Ships in play (0) and ships already settled (8) are skipped. Any other status is a loss,
        // handled once here because the ship then becomes 8.
        if (s.Status == 0 || s.Status == 8) continue;
        // The explosion plays only when power or hull is below 1 or casualties exceed 99.
        if (!breeding(g) && (s.CurPower < 1 || s.CurHull < 1 || s.Casualties > 99))
            modMyGraphics::subAnimateExplosion(g, static_cast<uint8_t>(i));
        countDownSide(g, s.Side);
        s.Status = 8;
        s.AddEntryToLog(std::string_view("[FIRE]FINAL LOG ENTRY: Vessel destroyed"));
        // Zeroing the moves of phases 0 to byLastPhase keeps the lost ship out of all later
        // movement.
        for (int p = 0; p <= g.byLastPhase; ++p) s.LetMovesForPhase(static_cast<int16_t>(p), 0);
        s.MovementPoints = 0;
        // The victory check runs once for each ship lost here.
        modMainModule::subCheckForVictory(g);
        modPauses::subOfferLeave(g);
    }
}

}  // namespace modGameSequence
