#include "ai/strategy.h"

#include "files/paths.h"
#include "files/record_io.h"
#include "shell/game.h"

namespace modMainModule {

void subReadStrategyFile(Game& g, uint8_t byShipID, const std::string& sName) {
    if (byShipID >= g.Strategies.size()) return;
    StrategyRecord rec{};
    if (const auto p = paths::safeJoin(g.sStrategiesPath, sName + ".str"))
        if (!recio::readRecordFile(*p, rec)) rec = StrategyRecord{};
    g.Strategies[byShipID] = rec;
}

void subSetDefaultStrategyWeights(StrategyRecord& r) {
    r.BeamMult = 6;            r.BeamAdd = 0;
    r.TorpMult = 15;           r.TorpAdd = 0;
    r.MainShieldMult = 6;      r.MainShieldAdd = 0;
    r.AdjShieldMult = 2;       r.AdjShieldAdd = 0;
    r.FarShieldMult = 1;       r.FarShieldAdd = 0;
    r.FavorTargAftMult = 2;    r.FavorTargAftAdd = 0;
    r.AvoidEnemyFrontMult = 1; r.AvoidEnemyFrontAdd = 0;
    r.RetreatMult = 2;         r.RetreatAdd = 0;
    r.FinalRndMult = 20;
}

}  // namespace modMainModule
