#include "ai/computer_opponent.h"

#include "ai/fire_decision.h"
#include "ai/power.h"

void ComputerOpponent::subAI_AllocatePower(Game& g, uint8_t ship) { modAI_PowerAllocation::subAI_AllocatePower(g, ship); }

// The ship stays where it is until the movement search is in.
void ComputerOpponent::subAI_MoveShip(Game& /*g*/, uint8_t /*ship*/) {}

int ComputerOpponent::fnAI_AnnounceFire(Game& g, uint8_t ship) { return modAI_AnnounceFire::fnAI_AnnounceFire(g, ship); }
