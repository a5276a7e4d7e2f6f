#pragma once
// modAssessments: hex geometry, arcs and range (assessments.cpp) and the firing
// charts, chance to hit and weapon damage tables (charts.cpp). Ship arguments
// are IDs into g.Ships.
#include <cstdint>

class Game;

namespace modAssessments {

// ---- Geometry (assessments.cpp) ----------------------------------------------
uint8_t fnGetRange(const Game& g, uint8_t a, uint8_t b);
uint8_t fnGetArcCode(const Game& g, uint8_t observer, uint8_t target);
uint8_t fnGetArcCodeOfHex(const Game& g, uint8_t observer, int16_t X, int16_t Y);
// Shield number 1..6 of the target that faces the attacker (may draw on ray ties).
int16_t fnGetShieldFacing(Game& g, uint8_t attacker, uint8_t target);
uint8_t fnGetNearestEnemy(const Game& g, uint8_t ship);
bool fnIsBlockedAhead(const Game& g, uint8_t ship);
bool fnIsHexFree(const Game& g, int16_t X, int16_t Y);

// ---- Charts and chance to hit (charts.cpp) ---------------------------------------
uint8_t fnGetChartToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart);
int16_t fnGetChanceToHit(const Game& g, uint8_t attacker, uint8_t target, uint8_t chart, uint8_t weaponStatus);
int16_t fnGetAttackerSpeedMod(const Game& g, uint8_t attacker, uint8_t target);
int16_t fnGetTargetSpeedMod(const Game& g, uint8_t attacker, uint8_t target);
int16_t fnGetToHitModifier(Game& g, double ship);
int16_t fnGetBeamRangeBonus(const Game& g, uint8_t ship, uint8_t beam, uint8_t range);
uint8_t fnGetPlasmaTorpDamage(uint8_t code, uint8_t range);
int16_t fnGetFatalDamageThreshold(Game& g, uint8_t attacker, uint8_t target);

}  // namespace modAssessments
