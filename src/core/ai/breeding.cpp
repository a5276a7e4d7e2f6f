#include "ai/breeding.h"

#include <algorithm>
#include <stdexcept>

#include "ai/default_strategy.h"
#include "ai/strategy.h"
#include "files/paths.h"
#include "rules/assessments.h"
#include "rules/main_module.h"
#include "rules/numeric.h"
#include "shell/game.h"
#include "shell/setup.h"

namespace modMainModule {

namespace {

constexpr uint8_t kShipsPerSide = 5;
constexpr uint8_t kNoParent = 255;

bool shipFileUsable(const Game& g, const std::string& name) {
    if (name.empty()) return false;
    const auto p = paths::safeJoin(g.sShipsPath, name + ".shp");
    return p && modMainModule::fnFileExists(*p);
}

// Start positions: side 1 in a column on the left, side 2 facing it on the right.
void placeShip(uint8_t slot, uint8_t& x, uint8_t& y, uint8_t& facing) {
    const uint8_t side = slot / kShipsPerSide;
    const uint8_t row = slot % kShipsPerSide;
    x = side == 0 ? 12 : 40;
    y = static_cast<uint8_t>(22 + 4 * row);
    facing = side == 0 ? 2 : 5;
}

// A whole number 0..n taken as a byte.
uint8_t draw(Game& g, int n) { return static_cast<uint8_t>(g.fnRandom(n)); }

void stepUp(uint8_t& v) {
    if (v < 255) ++v;
}
void stepDown(uint8_t& v) {
    if (v > 0) --v;
}

}  // namespace

bool subSetupBreedingRound(Game& g) {
    if (g.iBreedRound == 0) {
        const std::string name = g.screens().ChooseBreedingShip();
        if (!shipFileUsable(g, name)) {
            g.process().EndProcess();
            return false;
        }
        g.sBreedShipFile = name;
    }

    // The record bred last round, if any, is what every ship plays with now.
    const bool haveBred = g.iBreedRound > 0 && g.byBredShip < g.Strategies.size();
    const StrategyRecord bred = haveBred ? g.Strategies[g.byBredShip] : StrategyRecord{};

    g.ScenarioData = ScenarioRecord{};
    modGameSequence::subResetGameState(g);
    for (auto& e : g.MapElements) e.Visible = false;

    g.ResetShips();
    g.byNumShips = 2 * kShipsPerSide;
    g.byNumSides = 2;
    g.bySideShipsLeft[0] = kShipsPerSide;
    g.bySideShipsLeft[1] = kShipsPerSide;
    for (uint8_t i = 0; i < 20; ++i) {
        auto& ship = g.Ships[i];
        ship.HasEscapedFlag = false;
        if (i >= g.byNumShips) {
            ship.Status = 8;
            continue;
        }
        uint8_t x = 0, y = 0, facing = 1;
        placeShip(i, x, y, facing);
        std::string fileName = g.sBreedShipFile;
        try {
            ship.SetupShip(i, fileName, 0, static_cast<uint8_t>(i / kShipsPerSide), x, y, facing);
        } catch (const std::runtime_error&) {
            // The ship file went away and the placeholder is missing too.
            modGameSequence::subAbandonShips(g);
            g.process().EndProcess();
            return false;
        }
        if (ship.Status == 0) ship.Controller = 0;
    }

    modGameSequence::subSeedSensorKnowledge(g);

    for (uint8_t i = 0; i < g.byNumShips; ++i) {
        if (haveBred) {
            g.Strategies[i] = bred;
            modAI_Strategy::fnClampStrategy(g.Strategies[i]);  // a mutation may leave lower above upper
        } else {
            subReadStrategyFile(g, i, "default");
            subSetDefaultStrategyWeights(g.Strategies[i]);
        }
    }

    g.iBreedRound = num::wrapI16(g.iBreedRound + 1);
    return true;
}

void subScoreBreedingRound(Game& g) {
    // Every slot is cleared, so no mark from an earlier, larger battle survives.
    g.byBreedCandidate.fill(0);
    int best = 0;
    bool any = false;
    const uint8_t n = std::min<uint8_t>(g.byNumShips, 20);
    for (uint8_t j = 0; j < n; ++j) {
        const ShipClass& s = g.Ships[j];
        if (s.Status != 0) continue;
        int score = s.CurHull + s.CurPower + s.Crew;
        for (uint8_t b = 0; b < s.Beams; ++b)
            if (s.GetbyStatus_Beam(b) == 0) score += 1;
        for (uint8_t t = 0; t < s.Torps; ++t)
            if (s.GetbyStatus_Torp(t) == 0) score += 2;
        g.iBreedScore[j] = num::wrapI16(score);
        if (g.iBreedScore[j] >= best) {
            g.byBreedCandidate[j] = 255;
            best = g.iBreedScore[j];
            any = true;
        }
    }
    if (!any) {
        g.byBredShip = kNoParent;
        return;
    }

    uint8_t k = 0;
    do {
        k = draw(g, 19);
    } while (g.byBreedCandidate[k] != 255);
    g.byBredShip = k;

    StrategyRecord& r = g.Strategies[k];
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) {
            if (r.InitMoveLower < r.InitMoveUpper) ++r.InitMoveLower;
        } else {
            stepDown(r.InitMoveLower);
        }
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) stepUp(r.InitMoveUpper);
        else stepDown(r.InitMoveUpper);
    }
    if (draw(g, 99) < 5) {
        const uint8_t f = draw(g, 19);
        uint8_t& v = r.FavShield[f];
        if (draw(g, 1) == 1) v = v < 5 ? static_cast<uint8_t>(v + 1) : 0;
        else v = v > 0 ? static_cast<uint8_t>(v - 1) : 5;
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) stepUp(r.FavShieldUnits);
        else stepDown(r.FavShieldUnits);
    }
    if (draw(g, 99) < 5) {
        if (draw(g, 1) == 1) {
            if (r.FavForeOrAft < 9) ++r.FavForeOrAft;
        } else {
            stepDown(r.FavForeOrAft);
        }
    }
}

}  // namespace modMainModule
