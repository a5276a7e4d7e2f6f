// Local screenshot driver (not committed).
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QPixmap>
#include <filesystem>
#include "action_test_support.h"
#include "app/screens/begin_turn_card.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/fonts.h"
#include "app/screens/helm.h"
#include "app/screens/power_screen.h"
#include "app/screens/repair_screen.h"
#include "app/screens/sensors_report.h"
#include "app/screens/status_report.h"
#include "app/screens/weapon_choice.h"
#include "app/screens/widgets.h"
#include "builder_test_support.h"
namespace fs = std::filesystem;
// Shots reuses the action fixture unchanged; the test below relies on its game state g and its
// folder dir.
struct Shots : actiontest::ActionFixture {};
static void snap(const std::string& name) {
    // Twenty rounds of event processing with 20 ms waits, about 400 ms, let the shown widget lay
    // out and paint before the whole primary screen is grabbed; the PNG is written under
    // /tmp/shots, which must already exist.
    for (int i = 0; i < 20; ++i) { QCoreApplication::processEvents(); QTest::qWait(20); }
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString("/tmp/shots/" + name + ".png"));
}
// The DISABLED_ prefix makes gtest skip this test unless disabled tests are asked for.
TEST_F(Shots, DISABLED_Take) {
    fonts::loadShipped(widgets::qpath(buildertest::shippedFolder() / "Fonts"));
    // Every shipped ship file is copied into the fixture's folder before SetupShip names one of
    // them.
    for (const auto& e : fs::directory_iterator(buildertest::shippedFolder() / "Ships"))
        buildertest::copyShipped(dir.path(), "Ships", e.path().filename().string());
    const QSize sz = QGuiApplication::primaryScreen()->size();
    // The game takes the real screen size, and its width prefixes every file name, so shots taken
    // on different screens do not overwrite each other.
    g.iScreenWidthPx = sz.width(); g.iScreenHeightPx = sz.height();
    const std::string tag = std::to_string(sz.width());
    // The SHIP environment variable replaces the first ship's file name when set.
    const char* files[] = {getenv("SHIP") ? getenv("SHIP") : "Vorthan Dominator", "Quessan Mirrorblade"};
    g.ResetShips();
    for (uint8_t id = 0; id < 2; ++id) {
        std::string name = files[id];
        g.Ships[id].SetupShip(id, name, 1, id, 20, id == 0 ? 30 : 26, id == 0 ? 2 : 5);
        g.Ships[id].ShipName = "Indomitable Spirit of the Outer Reaches";
        g.Ships[id].CaptName = "Alexandrina Montgomery-Vasquez-Oyelaran";
    }
    g.byNumShips = 2;
    ShipClass& s = g.Ships[0];
    // Each of the 16 mounts gets full beam or arming power, and statuses cycle 0 to 3 with tubes
    // one step ahead of beams, so every status appears for both kinds.
    for (uint8_t i = 0; i < 16; ++i) {
        s.LetCurBeamPwr(i, s.GetBeamMaxPwr(i)); s.LetCurTorpPwr(i, s.GetTorpArmPwr(i));
        s.LetbyStatus_Beam(i, i % 4); s.LetbyStatus_Torp(i, (i + 1) % 4);
    }
    s.byStatus_Communications = 2; s.byStatus_SPG = 3; s.LetbyStatus_ShieldGenerator(2, 3);
    for (uint8_t v = 0; v < 2; ++v) for (uint8_t t = 0; t < 2; ++t) g.bKnowsBeams[v][t] = g.bKnowsTorps[v][t] = true;
    // Every screen's ship selector points at ship 0, the ship filled in above.
    g.byStatusReportShip = g.byScannerShip = g.byAllocShip = g.byRepairShip = g.byFiringShip = 0;
    s.ScannerTargetID = 0; s.WeaponTargetID = 1;
    std::filesystem::create_directories("/tmp/shots");
    { StatusReportScreen r(g, nullptr); r.Activate(); r.show(); r.centreOn(sz.width(), sz.height()); snap(tag + "_status"); }
    { SensorsReportScreen r(g, nullptr); r.Activate(); r.show(); snap(tag + "_sensors"); }
    { PowerScreen p(g, nullptr); p.show(); snap(tag + "_power"); }
    { RepairScreen r(g); r.show(); snap(tag + "_repair"); }
    { WeaponChoiceDialog d(g); d.show(); snap(tag + "_weapons"); }
    { BeginTurnCard c(g); c.show(); snap(tag + "_begin"); }
    { AnnounceFireDialog d(g); d.show(); snap(tag + "_announce"); }
    { ChooseTargetDialog d(g); d.show(); snap(tag + "_target"); }
    { FireOutputBox b(g); FireOutputLabels l; l.labFiringShipName = s.ShipName; l.labAction = "fires Disruptor Lance at";
      l.labTargetShipName = g.Ships[1].ShipName; l.labShield = "Shield 1 absorbs 3"; l.labDammage = "4 internal damage";
      b.setLabels(l); b.show(); snap(tag + "_result"); }
    { Helm h(g); h.show(); snap(tag + "_helm"); }
}
