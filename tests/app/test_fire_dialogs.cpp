/*
 * Tests the human fire dialogs: the fire announcement, the target chooser, the weapon choice and
 * the fire result box, together with fire resolution showing one result box per weapon. Dialogs
 * that open inside another dialog's modal loop are answered by `Answerer`, which polls the running
 * modal screens on a timer, while the first dialog is answered by `whenShown`. Outcomes are read
 * from ship 0's firing state, its "[FIRE]" log lines, click counts and the fixture's recorded
 * screen calls.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "action_test_support.h"
#include "app/screens/fire_dialogs.h"
#include "app/screens/weapon_choice.h"
#include "rules/fire.h"

using actiontest::ActionFixture;
using actiontest::renderedFace;

namespace {

// Expected button faces: the normal target face, the chosen target and a command button, compared
// loosely with `near`.
const QColor kFace(189, 192, 236), kChosen(255, 255, 192), kCommand(214, 160, 71);

bool near(const QColor& a, const QColor& b) {
    // Each channel may differ by at most 11 from the expected colour.
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

// Answers every screen of type T that shows until the object dies.
template <class T>
class Answerer {
public:
    explicit Answerer(std::function<void(T&)> action) {
        // Each tick answers the first visible T among the running modal screens. `busy_` stops
        // re-entry: an action that clicks a button which opens another modal loop keeps processing
        // timer ticks, and without the flag the same dialog would be answered again from inside
        // its own action.
        QObject::connect(&timer_, &QTimer::timeout, [this, action] {
            for (ModalScreen* s : ModalScreen::running())
                if (auto* t = dynamic_cast<T*>(s); t && t->isVisible() && !busy_) {
                    busy_ = true;
                    action(*t);
                    busy_ = false;
                    // Only one dialog is answered per tick.
                    return;
                }
        });
        // Polls every 5 ms. The timer is a member, so polling ends when the Answerer leaves scope.
        timer_.start(5);
    }

private:
    QTimer timer_;
    bool busy_ = false;
};

// Ship 0 (human, side 0) at (20, 30) facing up with a powered forward beam;
// ship 1 (side 1) two hexes ahead; ship 2 an ally beside it; ship 3 an enemy out of play.
struct FireTest : ActionFixture {
    FireTest() {
        // Facing 2 points up, so Raider at (20, 26) lies two hexes ahead. Beam 0 gets power 3, and
        // target id 0 is the firer itself, so no target is chosen at the start.
        ShipFixture(g, 0).at(20, 30, 2).human().name("Valiant").beam(2, 1, 5, 4).torp(2, 1, 2, 6);
        ShipFixture(g, 1).at(20, 26, 5).side(1).name("Raider");
        ShipFixture(g, 2).at(22, 26, 5).side(0).name("Escort");
        ShipFixture(g, 3).at(18, 26, 5).side(1).name("Wreck");
        // Status 2 takes the Wreck out of play.
        g.Ships[3].Status = 2;
        g.Ships[0].LetCurBeamPwr(0, 3);
        g.Ships[0].WeaponTargetID = 0;
        g.byFiringShip = 0;
        withSounds(4);
        writeDefaultClick();
    }
    ShipClass& firer() { return g.Ships[0]; }
    std::vector<std::string> fireLines() {
        std::vector<std::string> out;
        for (const auto& l : firer().LogLines())
            if (l.find("[FIRE]") != std::string::npos) out.push_back(l.substr(l.find("[FIRE]")));
        return out;
    }
};

}  // namespace

TEST_F(FireTest, TheAnnouncementSitsBottomRightAndNoHoldsFire) {
    firer().IsFiring = true;
    bool sawTarget = false;
    Answerer<ChooseTargetDialog> target([&](ChooseTargetDialog& d) {
        sawTarget = true;
        d.cmdCancel->click();
    });
    shelltest::whenShown<AnnounceFireDialog>([&](AnnounceFireDialog& d) {
        // The 259x207 box sits flush in the bottom-right corner of the 1024x768 screen, at (765,
        // 561).
        EXPECT_EQ(d.geometry(), QRect(1024 - 259, 768 - 207, 259, 207));
        EXPECT_EQ(d.labShipName->text(), "Valiant");
        EXPECT_EQ(d.Label1->text(), "Do you wish to fire weapons this phase?");
        d.cmdNeg->click();
    });
    fireDialogs::runHumanAnnounceFire(g);
    // No clears `IsFiring`, opens no target chooser, plays one click and writes no fire line.
    EXPECT_FALSE(firer().IsFiring);
    EXPECT_FALSE(sawTarget);
    EXPECT_EQ(clicks(0), 1);
    EXPECT_TRUE(fireLines().empty());
}

TEST_F(FireTest, TheWholeChainLeavesTargetLogLineAndOrders) {
    ShipFixture(g, 4).at(20, 34, 2).side(1).name("Chaser");  // behind: out of every arc
    std::vector<std::string> visible;
    shelltest::whenShown<AnnounceFireDialog>([&](AnnounceFireDialog& d) { d.cmdAff->click(); });
    // Records the modal screens visible while each dialog is up. The expected list has one name
    // per dialog, so the announcement is no longer visible during the target choice, and the
    // chooser is no longer visible during the weapon choice.
    Answerer<ChooseTargetDialog> target([&](ChooseTargetDialog& d) {
        for (ModalScreen* s : ModalScreen::running())
            if (s->isVisible()) visible.push_back(s->objectName().toStdString());
        EXPECT_TRUE(firer().IsFiring);
        ASSERT_EQ(d.cmdTargetShip.size(), 5u);
        // Button 4 is the Chaser behind the firer, which is disabled.
        EXPECT_FALSE(d.cmdTargetShip[4]->isEnabled());
        d.cmdTargetShip[1]->click();
        EXPECT_TRUE(g.bShowTargetHighlight);
        d.cmdConfirm->click();
    });
    Answerer<WeaponChoiceDialog> weapons([&](WeaponChoiceDialog& d) {
        for (ModalScreen* s : ModalScreen::running())
            if (s->isVisible()) visible.push_back(s->objectName().toStdString());
        EXPECT_TRUE(g.bShowTargetHighlight) << "the target stays marked while weapons are chosen";
        // Orders beam 0 only, so afterwards the beam is set to fire and torpedo 0 is not.
        d.cmdWeapon[0]->click();
        d.cmdDone->click();
    });
    fireDialogs::runHumanAnnounceFire(g);
    EXPECT_EQ(visible, (std::vector<std::string>{"dlgChooseTarget", "dlgChooseWeaponsToFire"}));
    EXPECT_TRUE(firer().IsFiring);
    EXPECT_EQ(firer().WeaponTargetID, 1);
    EXPECT_TRUE(firer().GetBeamToFire(0));
    EXPECT_FALSE(firer().GetTorpToFire(0));
    // The target highlight is cleared once the chain ends, and one fire line names the target.
    EXPECT_FALSE(g.bShowTargetHighlight);
    EXPECT_EQ(fireLines(), std::vector<std::string>{"[FIRE]Firing at Raider"});
}

TEST_F(FireTest, TargetButtonsNameEveryShipAndOnlyEnemiesInPlayAndInArcAreEnabled) {
    ChooseTargetDialog d(g);
    // The height is 33 pixels per ship button plus 105 (237 for 4 ships), and the dialog sits
    // flush bottom-right at (718, 531).
    EXPECT_EQ(d.size(), QSize(306, 33 * 4 + 105));
    EXPECT_EQ(d.pos(), QPoint(1024 - 306, 768 - (33 * 4 + 105)));
    ASSERT_EQ(d.cmdTargetShip.size(), 4u);
    const char* names[] = {"VALIANT", "RAIDER", "ESCORT", "WRECK"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.cmdTargetShip[i]->text(), names[i]);
        // Only Raider is enabled: VALIANT is the firer, ESCORT is on the firer's side and WRECK is
        // out of play.
        EXPECT_EQ(d.cmdTargetShip[i]->isEnabled(), i == 1) << i;
        // Button i sits at y = 91 + 33i, so button 3 is at y = 190.
        EXPECT_EQ(d.cmdTargetShip[i]->geometry(), QRect(10, 91 + 33 * i, 283, 31));
    }
    EXPECT_EQ(d.cmdConfirm->text(), "CONFIRM");
    // CONFIRM stays disabled while the stored target is the firer's own id 0.
    EXPECT_FALSE(d.cmdConfirm->isEnabled());
    EXPECT_TRUE(near(renderedFace(d.cmdCancel), kCommand));
}

TEST_F(FireTest, TwentyShipsMakeTheTargetDialog765PixelsHigh) {
    for (uint8_t i = 4; i < 20; ++i) ShipFixture(g, i).at(static_cast<int16_t>(2 * i), 60, 2).side(1);
    ChooseTargetDialog d(g);
    // 33 * 20 + 105 = 765.
    EXPECT_EQ(d.height(), 765);
    EXPECT_EQ(d.cmdTargetShip.size(), 20u);
}

TEST_F(FireTest, TheConfirmCaptionGivesTheFirstReasonThatApplies) {
    struct Case {
        uint8_t sensors, wpg;
        bool power;
        QString caption;
    };
    // The first and last cases differ only in WPG status 3, which turns NO VALID TARGETS into WPG
    // DOWN. Sensors 2 gives SENSORS DOWN, while sensors 1 with power gives CONFIRM, which is still
    // disabled because no target is chosen.
    for (const Case& c : {Case{0, 0, false, "NO VALID TARGETS"}, Case{2, 0, true, "SENSORS DOWN"},
                          Case{1, 0, true, "CONFIRM"}, Case{3, 2, true, "WPG DOWN"}, Case{0, 3, false, "WPG DOWN"}}) {
        firer().byStatus_Sensors = c.sensors;
        firer().byStatus_WPG = c.wpg;
        firer().LetCurBeamPwr(0, c.power ? 3 : 0);
        ChooseTargetDialog d(g);
        EXPECT_EQ(d.cmdConfirm->text(), c.caption);
        EXPECT_FALSE(d.cmdConfirm->isEnabled());
        // With any caption other than CONFIRM, every target button is disabled too.
        if (c.caption != "CONFIRM") {
            for (QPushButton* b : d.cmdTargetShip) EXPECT_FALSE(b->isEnabled()) << c.caption.toStdString();
        }
    }
}

TEST_F(FireTest, AOneShipScenarioLeavesOnlyCancel) {
    g.byNumShips = 1;
    ChooseTargetDialog d(g);
    ASSERT_EQ(d.cmdTargetShip.size(), 1u);
    EXPECT_FALSE(d.cmdTargetShip[0]->isEnabled());
    EXPECT_EQ(d.cmdConfirm->text(), "NO VALID TARGETS");
    // One button: 33 + 105 = 138.
    EXPECT_EQ(d.height(), 138);
}

TEST_F(FireTest, ChoosingATargetMarksOnlyItAndCentresTheMapOnIt) {
    ShipFixture(g, 4).at(22, 24, 5).side(1).name("Second");
    ChooseTargetDialog d(g);
    d.show();
    ASSERT_TRUE(d.cmdTargetShip[4]->isEnabled());
    // Each target click plays one click, and the last one clicked becomes the target.
    const int before = clicks(0);
    d.cmdTargetShip[1]->click();
    d.cmdTargetShip[4]->click();
    EXPECT_EQ(clicks(0), before + 2);
    EXPECT_EQ(firer().WeaponTargetID, 4);
    EXPECT_TRUE(g.bShowTargetHighlight);
    EXPECT_TRUE(d.cmdConfirm->isEnabled());
    // Only the chosen button takes the chosen face, and the earlier choice goes back to the normal
    // face.
    EXPECT_TRUE(near(renderedFace(d.cmdTargetShip[4]), kChosen));
    EXPECT_TRUE(near(renderedFace(d.cmdTargetShip[1]), kFace));
    const int16_t ox = g.iMapOffsetX, oy = g.iMapOffsetY;
    // Centring on ship 4 again leaves the offsets unchanged, so choosing it had already centred
    // the map on it.
    g.Ships[4].CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, ox);
    EXPECT_EQ(g.iMapOffsetY, oy);
    d.hide();
}

TEST_F(FireTest, CancelAfterATargetKeepsIsFiringWithNoOrdersAndNoLogLine) {
    shelltest::whenShown<AnnounceFireDialog>([&](AnnounceFireDialog& d) { d.cmdAff->click(); });
    Answerer<ChooseTargetDialog> target([&](ChooseTargetDialog& d) {
        // Cancel after picking Raider keeps `IsFiring` and the stored target, but clears the
        // highlight and leaves no weapon orders and no fire line.
        d.cmdTargetShip[1]->click();
        d.cmdCancel->click();
    });
    fireDialogs::runHumanAnnounceFire(g);
    EXPECT_TRUE(firer().IsFiring);
    EXPECT_EQ(firer().WeaponTargetID, 1);
    EXPECT_FALSE(g.bShowTargetHighlight);
    EXPECT_FALSE(firer().GetBeamToFire(0));
    EXPECT_TRUE(fireLines().empty());
    // YES, the target click and the closing of the target dialog.
    EXPECT_EQ(clicks(0), 3);
}

TEST_F(FireTest, ConfirmOnTheFirersOwnIdClosesTheChain) {
    ChooseTargetDialog d(g);
    d.cmdConfirm->setEnabled(true);  // a stored target of the firer itself
    bool sawWeapons = false;
    Answerer<WeaponChoiceDialog> weapons([&](WeaponChoiceDialog& w) {
        sawWeapons = true;
        w.cmdDone->click();
    });
    shelltest::whenShown<AnnounceFireDialog>([&](AnnounceFireDialog& a) { a.cmdAff->click(); });
    Answerer<ChooseTargetDialog> target([&](ChooseTargetDialog& t) {
        // Forces CONFIRM on while the stored target is still the firer's own id 0. The chain then
        // ends without a weapon choice or a fire line.
        t.cmdConfirm->setEnabled(true);
        t.cmdConfirm->click();
    });
    fireDialogs::runHumanAnnounceFire(g);
    EXPECT_FALSE(sawWeapons);
    EXPECT_TRUE(fireLines().empty());
}

TEST_F(FireTest, TacticalHidesTheAnnouncementForTheReport) {
    bool shownDuringReport = true;
    int reports = 0;
    // Records whether the announcement, the last running modal screen, is visible when each
    // tactical report opens.
    screens.onShow = [&](const std::string& n) {
        if (n != "TacticalReport") return;
        ++reports;
        shownDuringReport = ModalScreen::running().last()->isVisible();
    };
    // Tactical resets `byTacticalShip` from 7 to the firing ship's id 0.
    g.byTacticalShip = 7;
    shelltest::whenShown<AnnounceFireDialog>([&](AnnounceFireDialog& d) {
        d.cmdTactical->click();
        // Two Tactical clicks give two reports. The announcement is hidden during each and visible
        // again afterwards.
        d.cmdTactical->click();
        EXPECT_TRUE(d.isVisible());
        d.cmdNeg->click();
    });
    fireDialogs::runHumanAnnounceFire(g);
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(shownDuringReport);
    EXPECT_EQ(g.byTacticalShip, 0);
}

TEST_F(FireTest, KeysOfTheFireDialogsActForTheFiringShipWithAClick) {
    // The moving ship is 3, yet F1 reports ship 0: the keys act for the firing ship.
    g.byMovingShip = 3;
    AnnounceFireDialog a(g);
    a.show();
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_F1);
    EXPECT_EQ(g.byStatusReportShip, 0);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "StatusReport", "ShowCallerAgain"}));
    // One click is played for the key and another by the report.
    EXPECT_EQ(clicks(0), 2);  // every key clicks, the report clicks again
    a.hide();

    ChooseTargetDialog t(g);
    t.show();
    const bool moves = g.ShowMovesFlag;
    // M toggles the show-moves flag from the target chooser as well.
    QTest::keyClick(&t, Qt::Key_M);
    EXPECT_EQ(g.ShowMovesFlag, !moves);
    t.hide();
}

TEST_F(FireTest, TheEdgeTimerOfTheFireDialogsCentresOnTheFiringShip) {
    g.byMovingShip = 1;
    AnnounceFireDialog a(g);
    // Stops the timer so that `tick` runs only when called, with the cursor at the bottom edge and
    // the middle button reported as held.
    a.edgeTimer()->stop();
    a.show();
    a.cursorPos = [] { return QPoint(400, 767); };
    a.middleButtonDown = [] { return true; };
    a.tick();
    const int16_t ox = g.iMapOffsetX, oy = g.iMapOffsetY;
    // Centring on ship 0 leaves the offsets unchanged, so the tick centred on the firing ship, not
    // on moving ship 1.
    firer().CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, ox);
    EXPECT_EQ(g.iMapOffsetY, oy);
    a.hide();
}

// ---- Fire result ---------------------------------------------------------------------

TEST_F(FireTest, TheFireResultBoxShowsItsLabelsAndClosesOnOkOrAnyKeyButEsc) {
    FireOutputLabels labels{"Valiant", "BEAM 1 FIRED", "TARGET: Raider", "SHIELD 2 HIT", "4 POINTS OF DAMAGE"};
    shelltest::whenShown<FireOutputBox>([&](FireOutputBox& b) {
        // The 321x168 box sits flush bottom-right at (703, 600).
        EXPECT_EQ(b.geometry(), QRect(1024 - 321, 768 - 168, 321, 168));
        EXPECT_EQ(b.labFiringShipName->text(), "Valiant");
        EXPECT_EQ(b.labAction->text(), "BEAM 1 FIRED");
        EXPECT_EQ(b.labTargetShipName->text(), "TARGET: Raider");
        EXPECT_EQ(b.labShield->text(), "SHIELD 2 HIT");
        EXPECT_EQ(b.labDammage->text(), "4 POINTS OF DAMAGE");
        b.cmdOk->click();
    });
    fireDialogs::runFireOutput(g, labels);
    // Closing with OK plays one default click.
    EXPECT_EQ(defaultClicks(), 1);

    shelltest::whenShown<FireOutputBox>([&](FireOutputBox& b) {
        b.setFocus();
        // Escape opens the options and leaves the box up, and then any other key, here X, closes
        // it with a second default click.
        QTest::keyClick(&b, Qt::Key_Escape);
        EXPECT_TRUE(b.isVisible());
        EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});
        QTest::keyClick(&b, Qt::Key_X);
    });
    fireDialogs::runFireOutput(g, labels);
    EXPECT_EQ(defaultClicks(), 2);
}

TEST_F(FireTest, FireResolutionShowsOneBoxPerWeaponTorpedoesFirstOnlyInPlayWithTheOption) {
    shelltest::ScriptedDialogs dialogs;
    ShellEnv env{g, dialogs, ShellHooks{}};
    ShellScreens shell(env);
    // Routes screen calls through a real `ShellScreens`, with weapon animations off, so fire
    // resolution runs its own result boxes.
    g.svc.screens = &shell;
    g.optShowWeaponAnimations = false;
    // A second `beam` call gives the firer a second beam, which the expected BEAM 2 box relies on.
    ShipFixture(g, 0).beam(2, 1, 5, 4);
    firer().LetCurBeamPwr(1, 2);
    firer().LetCurTorpPwr(0, 2);
    for (uint8_t b = 0; b < 2; ++b) firer().LetBeamToFire(b, true);
    firer().LetTorpToFire(0, true);
    firer().WeaponTargetID = 1;
    std::vector<std::string> actions;
    Answerer<FireOutputBox> answer([&](FireOutputBox& b) {
        actions.push_back(b.labAction->text().toStdString());
        b.cmdOk->click();
    });
    struct Case {
        uint8_t mode;
        bool option;
        std::vector<std::string> boxes;
    };
    const std::vector<std::string> all = {"TORPEDO 1 FIRED", "BEAM 1 FIRED", "BEAM 2 FIRED"};
    // Game mode 0 with the option on shows three boxes, torpedo first. Turning the option off, or
    // using mode 1, shows none.
    for (const Case& c : {Case{0, true, all}, Case{0, false, {}}, Case{1, true, {}}}) {
        actions.clear();
        g.byGameMode = c.mode;
        g.optShowWeaponFireOutputDialog = c.option;
        // Powers are set again before each case so that every case starts with the same weapon
        // powers.
        firer().LetCurBeamPwr(0, 3);
        firer().LetCurBeamPwr(1, 2);
        firer().LetCurTorpPwr(0, 2);
        modMainModule::subResolveFire(g, 0, 1);
        EXPECT_EQ(actions, c.boxes) << int(c.mode) << c.option;
    }
}
