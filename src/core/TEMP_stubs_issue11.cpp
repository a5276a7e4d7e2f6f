// TEMPORARY STAND-INS (issue 11): the chance to hit and the standard pause,
// which are being built elsewhere. Delete this file when the real ones land.
#include <cstdint>

#include "rules/assessments.h"
#include "shell/game.h"

namespace modAssessments {

namespace {

constexpr uint8_t kChartLongest[26] = {0, 4, 10, 5, 5, 8, 8, 10, 10, 12, 10, 15, 12, 14,
                                       13, 14, 18, 14, 16, 16, 18, 20, 21, 20, 22, 24};
constexpr uint8_t kCharts[26][24] = {
    {},
    {80, 60, 40, 20},
    {50, 50, 40, 40, 30, 30, 20, 20, 10, 10},
    {100, 80, 60, 40, 10},
    {100, 90, 70, 50, 10},
    {80, 70, 60, 50, 40, 30, 20, 10},
    {100, 90, 70, 60, 40, 30, 20, 10},
    {70, 70, 60, 60, 50, 50, 40, 30, 20, 10},
    {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
    {80, 80, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 60, 40, 20, 10},
    {80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10},
    {100, 100, 90, 90, 80, 70, 60, 50, 40, 30, 20, 10},
    {100, 90, 80, 70, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 70, 60, 50, 40, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 70, 60, 50, 50, 40, 30, 20, 10},
    {80, 80, 80, 70, 70, 70, 60, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10},
    {100, 100, 100, 90, 90, 80, 80, 70, 60, 50, 40, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 30, 20, 10},
    {100, 100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 40, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 10},
    {100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10},
    {90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 60, 50, 50, 50, 40, 40, 30, 30, 20, 20, 10},
    {100, 100, 100, 100, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 10},
    {100, 100, 100, 90, 90, 90, 80, 80, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10},
    {100, 100, 100, 90, 90, 90, 80, 80, 80, 70, 70, 70, 60, 60, 50, 50, 40, 40, 30, 30, 20, 20, 10, 10},
};

int casualtyPenalty(int16_t c) { return c < 20 ? 0 : c < 40 ? 10 : c < 60 ? 20 : c < 70 ? 30 : 100; }

}  // namespace

int16_t fnGetChanceToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart, uint8_t weaponStatus) {
    const uint8_t range = fnGetRange(g, attacker, target);
    int c = 0;
    if (chart >= 1 && chart <= 25 && range >= 1 && range <= kChartLongest[chart]) c = kCharts[chart][range - 1];
    const ShipClass& a = g.Ships[attacker];
    if (g.optTHModAttackerSpeed) c -= a.RealMovesForTurn;
    if (g.optTHModTargetSpeed) c -= 2 * g.Ships[target].RealMovesForTurn;
    c = static_cast<int16_t>(c - casualtyPenalty(a.Casualties) + a.SkillBonus_HelmMod);
    if (weaponStatus == 1) c -= 10;
    if (weaponStatus >= 2) c = 0;
    return static_cast<int16_t>(c < 0 ? 0 : c);
}

}  // namespace modAssessments

namespace modPauses {

void subStandardPause(Game& g) {
    if (g.byGameMode != 2) g.pacer().Wait(g.optStandardPauseMSec);
}

}  // namespace modPauses
