// TEMPORARY (issue 8): minimal stand-ins for operations that other areas are
// building right now, so the set-up and the turn link and run. Each one goes as
// soon as the real code has been merged.
#include "TEMP_stubs_issue8.h"

#include "rules/assessments.h"
#include "shell/game.h"

namespace modMainModule {
void subSetupMapElements(Game& g) {
    g.BackdropAnchor.ID = 0;
    g.BackdropAnchor.Xpos = 26;
    g.BackdropAnchor.Ypos = 33;
    g.BackdropAnchor.BlocksMovementFlag = false;
    g.BackdropAnchor.BlocksWeaponsFlag = false;
    g.BackdropAnchor.Visible = true;
}
void subPlayButtonSound(Game&, uint8_t) {}
void subResetSensors(Game&) {}
void subSensorPhase(Game&) {}
void subCheckForVictory(Game&) {}
void subCheckForEscapes(Game&) {}
void subResolveFire(Game&, uint8_t, uint8_t) {}
int fnHumanAnnounceFire(Game&, uint8_t) { return 0; }
}  // namespace modMainModule

namespace modPauses {
void subStandardPause(Game&) {}
}

namespace modGameSequence {
void subSkillPhase(Game&) {}
}

namespace modMyGraphics {
void subAnimateExplosion(Game&, uint8_t) {}
}

void ShipClass::SetupShip(uint8_t ID, std::string&, uint8_t control, uint8_t newside, uint8_t x, uint8_t y,
                          uint8_t newfacing) {
    IDNumber = ID;
    Controller = control;
    Side = newside;
    Xpos = x;
    Ypos = y;
    Facing = newfacing;
    if (LogEntries.size() < 2) LogEntries.resize(2);
}
void ShipClass::CenterMapOnThisShip() {}
void ShipClass::InitMovesPerPhase() {}
void ShipClass::subLogPowerAllocation() {}
void ShipClass::subChooseWeaponsToFire() {}
void ShipClass::PlayAndClearDamageScripts() {}
bool ShipClass::fnNeedsRepair() { return false; }
void ShipClass::fnAI_DoRepairs() {}
void ShipClass::fnClearJustDamagedFlags() {}

namespace modAssessments {
uint8_t fnGetNearestEnemy(const Game&, uint8_t) { return 0; }
}
