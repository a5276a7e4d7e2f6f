/*
 * Hands each of the three decisions for a computer ship unchanged to the power, movement and fire
 * modules, behind the turn sequence's interface.
 */
#include "ai/computer_opponent.h"

#include "ai/fire_decision.h"
#include "ai/movement.h"
#include "ai/power.h"

void ComputerOpponent::subAI_AllocatePower(Game& g, uint8_t ship) { modAI_PowerAllocation::subAI_AllocatePower(g, ship); }

void ComputerOpponent::subAI_MoveShip(Game& g, uint8_t ship) { modAI_Movement::subAI_MoveShip(g, ship); }

int ComputerOpponent::fnAI_AnnounceFire(Game& g, uint8_t ship) { return modAI_AnnounceFire::fnAI_AnnounceFire(g, ship); }
