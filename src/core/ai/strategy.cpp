/*
 * Loads and saves the per-ship strategy records kept in g.Strategies. Reading starts from the
 * built-in default and lays over it whatever bytes the named file holds, which is found through
 * the case-insensitive join. Writing builds a time-stamped bred name, joins it exactly and hands a
 * copy of the record to the record writer. Any write failure is reported in a message box. The
 * weight setter overwrites only the evaluation fields of a record.
 */
#include "ai/strategy.h"

#include <algorithm>
#include <vector>

#include "ai/default_strategy.h"
#include "files/paths.h"
#include "files/record_io.h"
#include "rules/main_module.h"
#include "game/game.h"

namespace modMainModule {

recio::ReadStatus subReadStrategyFile(Game& g, uint8_t byShipID, const std::string& sName) {
    recio::ReadStatus st;
    // A slot past the table returns the empty status and leaves every record as it was.
    if (byShipID >= g.Strategies.size()) return st;
    // Read as written: the rules give every byte value a meaning or a harmless no-op.
    StrategyRecord rec = modAI_Strategy::fnDefaultStrategy();
    // With no folder known, the default is stored without touching the disk.
    if (!g.sStrategiesPath.empty()) {
        const auto p = paths::safeJoin(g.sStrategiesPath, sName + ".str");
        if (p && fnFileExists(*p)) st = recio::readRecordFile(*p, rec);
    }
    // The slot is overwritten even when the file is missing or short, so no earlier strategy
    // survives a read.
    g.Strategies[byShipID] = rec;
    return st;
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

std::string fnBredStrategyFileName(const std::string& sName, const std::tm& when) {
    char stamp[32];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; every field is zero-padded,
    // so 9:05:07 gives "_090507".
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min, when.tm_sec);
    return sName + "_Bred" + stamp + ".str";
}

bool subWriteStrategyFile(Game& g, uint8_t byShipID, const std::string& sName) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills `local` itself instead of a shared static buffer.
    localtime_r(&now, &local);
    return subWriteStrategyFile(g, byShipID, sName, local);
}

bool subWriteStrategyFile(Game& g, uint8_t byShipID, const std::string& sName, const std::tm& when) {
    const std::string name = fnBredStrategyFileName(sName, when);
    std::string error;
    bool ok = false;
    if (byShipID >= g.Strategies.size()) {
        error = "there is no strategy slot " + std::to_string(byShipID);
    } else if (g.sStrategiesPath.empty()) {
        error = "the strategies folder is not known";
    } else if (const auto p = paths::safeJoinExact(g.sStrategiesPath, name); !p) {
        error = "the name cannot be used for a file";
    } else {
        const StrategyRecord copy = g.Strategies[byShipID];
        ok = recio::writeRecordFile(*p, copy, &error);
    }
    // Each failure, including the writer's own error text, reaches the player here, and the caller
    // still gets false.
    if (!ok) g.screens().MessageBox("The strategy file " + name + " could not be written: " + error);
    return ok;
}

}  // namespace modMainModule
