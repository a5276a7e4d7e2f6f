#pragma once
// The computer opponent that the turn sequence talks to: power allocation,
// movement and the fire decision of one computer ship.
#include "game/services.h"

class ComputerOpponent : public IComputerOpponent {
public:
    void subAI_AllocatePower(Game& g, uint8_t ship) override;
    void subAI_MoveShip(Game& g, uint8_t ship) override;
    int fnAI_AnnounceFire(Game& g, uint8_t ship) override;
};
