#pragma once
// Sensor knowledge: what each ship knows of every other ship (the seven
// knowledge tables and the last-known values of Game, indexed [observer][target]).
#include <cstdint>

class Game;

namespace modMainModule {

// Turn start: clears every knowledge flag between used slots (the last-known
// values stay), re-aims the scanners of ships in play and lets computer ships
// with working sensors roll for a lock on their nearest enemy.
void subResetSensors(Game& g);

// Start of a phase: one d100 for the whole phase; each ship re-aims, refreshes
// its last-known values, may reveal one unknown item of its scanner target and
// shares status with its side over working communications.
void subSensorPhase(Game& g);

// Refreshes the observer's last-known hull, power and crew of every enemy for
// the items it knows. Does nothing unless the observer is in play with working sensors.
void subUpdateScannedValues(Game& g, uint8_t observer);

}  // namespace modMainModule
