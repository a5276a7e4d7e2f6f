/*
 * Checks the repair screen for one ship: its buttons' captions, colours and enabled states for
 * each item's status, the roll that repairs or fails, and the help text it shows. The fixture
 * gives ship 0 two beams and a tube and ship 1 no weapons, and g.byRepairShip picks which ship the
 * screen opens on. Tests that roll hold a ScriptedRandom inside a ScriptGuard for the screen's
 * whole life. Colours are read from the rendered button face and compared within a tolerance.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "action_test_support.h"
#include "caption_test_support.h"
#include "app/screens/repair_screen.h"

using actiontest::ActionFixture;
using actiontest::renderedFace;

namespace {

// Colours match when each channel differs by less than 12, so slight shading of a rendered face
// still counts as the expected colour.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

// Expected faces: green for OPERATIONAL and for a repaired system, yellow for a REPAIRED weapon,
// orange for DAMAGED and REPAIR FAILED, red for INOPERATIVE.
const QColor kGreen(0, 255, 0), kYellow(255, 255, 0), kOrange(255, 142, 30), kRed(255, 0, 0);

struct RepairTest : ActionFixture {
    // Ship 1 gets only a name and a class, so a screen opened on it has no weapon rows.
    RepairTest() {
        ShipFixture(g, 0).human().name("Valiant").hull(40).power(20).beam(2, 1, 5, 4, 0, 0, "Lance").beam(10, 1, 5, 4)
            .torp(2, 1, 2, 6, "Dart");
        ShipFixture(g, 1).human().name("Defiant");
        g.Ships[1].ClassName = "Warden";
        g.byRepairShip = 1;
    }
    // Ship 1 by default, the one the screen opens on unless a test sets byRepairShip.
    ShipClass& ship(int i = 1) { return g.Ships[i]; }
    // Every repair button that exists.
    static std::vector<QPushButton*> repairButtons(RepairScreen& r) {
        // Weapon buttons exist only for mounted weapons, so null entries are skipped.
        std::vector<QPushButton*> v = {r.cmdRepair_Sensors, r.cmdRepair_Communications, r.cmdRepair_SPG,
                                       r.cmdRepair_WPG, r.cmdRepair_MPC};
        for (auto* b : r.cmdShieldGen) v.push_back(b);
        for (auto* b : r.cmdRepair_Beam)
            if (b) v.push_back(b);
        for (auto* b : r.cmdRepair_Torp)
            if (b) v.push_back(b);
        return v;
    }
};

}  // namespace

TEST_F(RepairTest, ButtonsShowEachItemsStateAndOnlyWorkableDamageIsEnabled) {
    g.byRepairShip = 0;
    ShipClass& s = ship(0);
    // Both at status 2 show DAMAGED, but communications, marked as damaged this phase, stays
    // disabled while sensors can be pressed.
    s.byStatus_Sensors = 2;
    s.byStatus_Communications = 2;
    ShipTestAccess::ConsecutiveTimesSystemRepaired(s)[2] = -1;  // damaged this phase
    // Status 3 shows INOPERATIVE in red, and the item cannot be repaired here.
    s.byStatus_SPG = 3;
    // Status 1 shows OPERATIONAL for the maneuver converter but REPAIRED in yellow for beam 1.
    s.byStatus_MPC = 1;
    s.LetbyStatus_ShieldGenerator(3, 2);
    s.LetbyStatus_Beam(1, 1);
    s.LetbyStatus_Torp(0, 2);
    RepairScreen r(g);
    r.show();
    struct Expect {
        QPushButton* b;
        QString caption;
        QColor face;
        bool enabled;
    };
    // Only damaged items that may be worked on now are enabled: sensors, generator 3 and tube 0.
    for (const Expect& e : {Expect{r.cmdRepair_Sensors, "DAMAGED", kOrange, true},
                            Expect{r.cmdRepair_Communications, "DAMAGED", kOrange, false},
                            Expect{r.cmdRepair_SPG, "INOPERATIVE", kRed, false},
                            Expect{r.cmdRepair_WPG, "OPERATIONAL", kGreen, false},
                            Expect{r.cmdRepair_MPC, "OPERATIONAL", kGreen, false},
                            Expect{r.cmdShieldGen[3], "DAMAGED", kOrange, true},
                            Expect{r.cmdShieldGen[0], "OPERATIONAL", kGreen, false},
                            Expect{r.cmdRepair_Beam[0], "OPERATIONAL", kGreen, false},
                            Expect{r.cmdRepair_Beam[1], "REPAIRED", kYellow, false},
                            Expect{r.cmdRepair_Torp[0], "DAMAGED", kOrange, true}}) {
        EXPECT_EQ(e.b->text(), e.caption);
        EXPECT_EQ(e.b->isEnabled(), e.enabled) << e.caption.toStdString();
        EXPECT_TRUE(near(renderedFace(e.b), e.face)) << e.caption.toStdString();
        // Every disabled button must also draw its caption greyed.
        if (!e.enabled) {
            EXPECT_TRUE(captiontest::showsGreyedCaption(e.b));
        }
    }
    // Ship 0 mounts two beams and one tube, so beam 2 and tube 1 have no buttons.
    EXPECT_EQ(r.cmdRepair_Beam[2], nullptr);
    EXPECT_EQ(r.cmdRepair_Torp[1], nullptr);
    // Beam 1 sits one 20-pixel row below the first weapon row at 135, where tube 0 stands in its
    // own column at x 856.
    EXPECT_EQ(r.cmdRepair_Beam[1]->geometry(), QRect(624, 155, 136, 20));
    EXPECT_EQ(r.cmdRepair_Torp[0]->geometry(), QRect(856, 135, 136, 20));
    EXPECT_EQ(r.controls().ShipNameLabel->text(), "VALIANT");
    // Before any attempt the subtitle shows the opening help.
    EXPECT_EQ(r.labSubtitle->text(), RepairScreen::openingHelp());
    r.hide();
}

TEST_F(RepairTest, ASuccessfulBeamRepairTurnsYellowAndEndsTheRepairs) {
    g.byRepairShip = 0;
    // The weapons power grid is damaged too, which shows that one success blocks every other
    // repair this phase.
    ship(0).LetbyStatus_Beam(1, 2);
    ship(0).byStatus_WPG = 2;
    ScriptedRandom dice{0};  // d10 of 1
    ScriptGuard guard(g, dice);
    RepairScreen r(g);
    r.show();
    ASSERT_TRUE(r.cmdRepair_Beam[1]->isEnabled());
    r.cmdRepair_Beam[1]->click();
    EXPECT_EQ(r.cmdRepair_Beam[1]->text(), "REPAIRED");
    EXPECT_TRUE(near(renderedFace(r.cmdRepair_Beam[1]), kYellow));
    // A success leaves beam 1 at status 1, not 0, with the caption REPAIRED on a yellow face.
    EXPECT_EQ(ship(0).GetbyStatus_Beam(1), 1);
    EXPECT_EQ(r.labSubtitle->text(), "Beam 2 repaired. No further repairs are possible during this phase. Press the "
                                     "CLOSE button to continue.");
    // Every button is disabled now, and each keeps the colour of its status.
    for (QPushButton* b : repairButtons(r)) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
        // The expected colour is read back from the caption, and any caption but these three means
        // INOPERATIVE, red.
        const QColor face = b->text() == "OPERATIONAL" ? kGreen
                            : b->text() == "REPAIRED"  ? kYellow
                            : b->text() == "DAMAGED"   ? kOrange
                                                       : kRed;
        EXPECT_TRUE(near(renderedFace(b), face)) << b->text().toStdString();
        EXPECT_TRUE(captiontest::showsGreyedCaption(b));
    }
    // The grid was never tried, so it stays DAMAGED at status 2.
    EXPECT_EQ(r.cmdRepair_WPG->text(), "DAMAGED");
    EXPECT_EQ(ship(0).byStatus_WPG, 2);
    r.hide();
}

TEST_F(RepairTest, AFailedGeneratorRepairStaysOrangeAndNamesTheGenerator) {
    // On ship 1, generator 4 damaged.
    ship().LetbyStatus_ShieldGenerator(4, 2);
    ScriptedRandom dice{9};  // d10 of 10
    ScriptGuard guard(g, dice);
    RepairScreen r(g);
    r.cmdShieldGen[4]->click();
    EXPECT_EQ(r.cmdShieldGen[4]->text(), "REPAIR FAILED");
    EXPECT_TRUE(near(renderedFace(r.cmdShieldGen[4]), kOrange));
    EXPECT_FALSE(r.cmdShieldGen[4]->isEnabled());
    EXPECT_TRUE(captiontest::showsGreyedCaption(r.cmdShieldGen[4]));
    // The help numbers generators from 1, so index 4 reads 5.
    EXPECT_TRUE(r.labSubtitle->text().startsWith("Shield Generator 5 repair attempt failed."));
    // A failure leaves the status as it was.
    EXPECT_EQ(ship().GetbyStatus_ShieldGenerator(4), 2);
}

TEST_F(RepairTest, SystemsAreNamedInTheHelpTextAsTheShipNamesThem) {
    struct Case {
        // Member pointers pair each system's button with its status field, so one loop covers all
        // five.
        QPushButton* RepairScreen::*button;
        uint8_t ShipClass::*status;
        QString name;
    };
    const Case cases[] = {{&RepairScreen::cmdRepair_Sensors, &ShipClass::byStatus_Sensors, "Sensors"},
                          {&RepairScreen::cmdRepair_Communications, &ShipClass::byStatus_Communications, "Communications"},
                          {&RepairScreen::cmdRepair_SPG, &ShipClass::byStatus_SPG, "Shield Power Grid"},
                          {&RepairScreen::cmdRepair_WPG, &ShipClass::byStatus_WPG, "Weapons Power Grid"},
                          {&RepairScreen::cmdRepair_MPC, &ShipClass::byStatus_MPC, "Maneuver Power Converter"}};
    // One damage level: a d10 of 8 or less repairs.
    ship().byTimesHit_Sensors = ship().byTimesHit_Communications = ship().byTimesHit_SPG = ship().byTimesHit_WPG =
        ship().byTimesHit_MPC = 1;
    // Each pass builds a new screen and new dice and damages one system; systems repaired in
    // earlier passes are already back at 0.
    for (const Case& c : cases) {
        ship().*c.status = 2;
        ScriptedRandom dice{0};
        ScriptGuard guard(g, dice);
        RepairScreen r(g);
        (r.*c.button)->click();
        EXPECT_EQ((r.*c.button)->text(), "REPAIRED");
        // A repaired system returns to status 0 on a green face, unlike a repaired beam, which
        // keeps status 1 in yellow.
        EXPECT_TRUE(near(renderedFace(r.*c.button), kGreen));
        EXPECT_TRUE(r.labSubtitle->text().startsWith(c.name + " repaired.")) << c.name.toStdString();
        EXPECT_EQ(ship().*c.status, 0);
    }
}

TEST_F(RepairTest, CloseWithoutAnAttemptChangesNothingAndTheScreenIsCentred) {
    // Centred on a 1280 x 1024 screen, the window's top-left lands at (128, 128).
    g.iScreenWidthPx = 1280;
    g.iScreenHeightPx = 1024;
    ship().byStatus_Sensors = 2;
    const auto log = ship().LogLines();
    // The callback runs once the screen is shown and presses CANCEL without trying a repair.
    shelltest::whenShown<RepairScreen>([&](RepairScreen& r) {
        EXPECT_EQ(r.pos(), QPoint(128, 128));
        r.cmdCancel->click();
    });
    shelltest::ScriptedDialogs dialogs;
    ShellEnv env{g, dialogs, ShellHooks{}};
    ShellScreens shell(env);
    // Opened through ShellScreens::Repair; closing without an attempt leaves the status, the log
    // and the sounds untouched.
    shell.Repair();
    EXPECT_EQ(ship().byStatus_Sensors, 2);
    EXPECT_EQ(ship().LogLines(), log);
    EXPECT_TRUE(sound.played.empty());
}

// Two items damaged alike, one repairable now and one damaged this phase:
// both orange, and the one that cannot be pressed reads so at a glance.
TEST_F(RepairTest, ADamagedItemThatWaitsLooksApartFromOneThatCanBeRepaired) {
    g.byRepairShip = 0;
    ShipClass& s = ship(0);
    s.byStatus_Sensors = 2;
    s.byStatus_Communications = 2;
    ShipTestAccess::ConsecutiveTimesSystemRepaired(s)[2] = -1;  // damaged this phase
    RepairScreen r(g);
    r.show();
    ASSERT_TRUE(r.cmdRepair_Sensors->isEnabled());
    ASSERT_FALSE(r.cmdRepair_Communications->isEnabled());
    // One pixel in from each edge, so the outer row and column on every side are left out of the
    // comparison.
    const QRect inside = r.cmdRepair_Sensors->rect().adjusted(1, 1, -1, -1);
    const QImage now = r.cmdRepair_Sensors->grab().toImage().copy(inside);
    const QImage waits = r.cmdRepair_Communications->grab().toImage().copy(inside);
    // The two images must differ while both faces stay orange.
    EXPECT_TRUE(now != waits) << "the item that waits looks like the one that can be repaired";
    EXPECT_TRUE(near(renderedFace(r.cmdRepair_Sensors), kOrange));
    EXPECT_TRUE(near(renderedFace(r.cmdRepair_Communications), kOrange));
}

TEST_F(RepairTest, AShipWithoutWeaponsHasNoWeaponButtonsOrRows) {
    RepairScreen r(g);
    r.show();
    for (auto* b : r.cmdRepair_Beam) EXPECT_EQ(b, nullptr);
    for (auto* b : r.cmdRepair_Torp) EXPECT_EQ(b, nullptr);
    // Nothing at all is printed on the screen's surface: no weapon names and no legend.
    EXPECT_TRUE(r.surface().printed().empty());
    r.hide();
}

TEST_F(RepairTest, TheWeaponRowsAndLegendArePrintedBesideTheButtons) {
    g.byRepairShip = 0;
    // Beam 0 is given the name Lance and a maximum power of 5 through the test access.
    ShipTestAccess::MountedBeamType_Name(ship(0))[0] = "Lance";
    ShipTestAccess::MountedBeamType_MaxPower(ship(0))[0] = 5;
    RepairScreen r(g);
    r.show();
    const auto at = [&](double x, double y) {
        QStringList out;
        for (const auto& t : r.surface().printedAt(x, y)) out << t.text;
        return out;
    };
    // Weapon rows start at y 138 and step 20: beam 0's name at x 549, text at x 595 in rows 138
    // and 158 for the two beams, the tube's name at x 780, and the legend's Lance at y 499.
    EXPECT_EQ(modFormsShared::iWeaponRowTop, 138);
    EXPECT_EQ(at(549, 138), QStringList{"Lance"});
    EXPECT_EQ(at(595, 138), QStringList{"F"});
    EXPECT_EQ(at(595, 158), QStringList{"FA"});
    EXPECT_EQ(at(780, 138), QStringList{"Dart"});
    EXPECT_EQ(at(567, 480 + 19), QStringList{"Lance"});
    r.hide();
}
