#pragma once
// A bare battle map for geometry and movement tests: ships placed by hand,
// escape flags and map features set directly.
#include <cstdint>

#include "support/test_support.h"

// A game whose twenty slots are all out of play until a ship is placed.
struct Board {
    Game g;
    Board() {
        for (auto& s : g.Ships) s.Status = 8;
    }
    ShipClass& place(uint8_t id, int16_t x, int16_t y, int16_t facing, uint8_t side = 0) {
        ShipFixture f(g, id);
        f.at(x, y, facing).side(side);
        f.ship().Status = 0;
        return f.ship();
    }
    void escape(uint8_t slot, int16_t flag = 1) { g.ScenarioData.ShipSlots[slot].EscapeFlag = flag; }
    void feature(int i, int16_t x, int16_t y, bool blocks = true) {
        g.MapElements[i].Xpos = x;
        g.MapElements[i].Ypos = y;
        g.MapElements[i].BlocksMovementFlag = blocks;
    }
};
