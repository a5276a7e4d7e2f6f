/*
 * Checks the weapon choice dialog that a firing ship's human player uses to pick beams and tubes
 * against the ship's current target. Each test builds a firer and a target through the fixture,
 * sets powers and damage states on the firer, then builds the dialog from the game state. The
 * tests read back the rows' text, the button captions, the painted pixels and the layout. Clicks
 * on the weapon buttons, on toggle-all and on done are then traced into the ship's fire flags and
 * the sound counter.
 */
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "action_test_support.h"
#include "caption_test_support.h"
#include "app/screens/weapon_choice.h"
#include "rules/assessments.h"

using actiontest::ActionFixture;
using actiontest::renderedFace;

namespace {

// Treats colours as equal when each channel differs by less than 12, so small rendering
// differences in the face colour still pass.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

const QColor kFace(189, 192, 236), kChosen(255, 255, 192), kOrange(255, 142, 30), kRed(255, 0, 0);

// Ship 0 fires from (20, 30) facing up at ship 1, two hexes ahead.
struct WeaponTest : ActionFixture {
    // Every test shares the target ship 1, named Raider on side 1, and ship 0 as the firing ship;
    // the shown tests use only sound 0 of the two sounds prepared.
    WeaponTest() {
        ShipFixture(g, 1).at(20, 26, 5).side(1).name("Raider");
        g.byFiringShip = 0;
        withSounds(2);
    }
    // Returns the fixture so a test can chain beam and torp calls onto the firer; the target ID is
    // set here, so each test that calls this aims at ship 1.
    ShipFixture firer() {
        ShipFixture f(g, 0);
        f.at(20, 30, 2).human().name("Valiant");
        g.Ships[0].WeaponTargetID = 1;
        return f;
    }
    ShipClass& ship() { return g.Ships[0]; }
    // Collects the weapon button captions in row order, for comparing whole states at once.
    static std::vector<QString> captions(const WeaponChoiceDialog& d) {
        std::vector<QString> v;
        for (QPushButton* b : d.cmdWeapon) v.push_back(b->text());
        return v;
    }
    // The button's top in the dialog's coordinates.
    static int topInDialog(WeaponChoiceDialog& d, QPushButton* b) { return b->mapTo(&d, QPoint(0, 0)).y(); }
};

}  // namespace

TEST_F(WeaponTest, RowsAreBeamsThenTubesOnConsecutiveButtons) {
    firer().beam(2, 1, 5, 4).beam(2, 1, 5, 4).torp(2, 1, 2, 6);
    for (uint8_t b = 0; b < 2; ++b) ship().LetCurBeamPwr(b, 3);
    ship().LetCurTorpPwr(0, 2);
    WeaponChoiceDialog d(g);
    // Height is 168 plus 28 per row: three rows give 84 + 168 = 252.
    EXPECT_EQ(d.size(), QSize(304, 3 * 28 + 168));
    // The dialog sits in the screen's bottom-right corner: 1024 - 304 = 720 across, 768 - 252 =
    // 516 down.
    EXPECT_EQ(d.pos(), QPoint(1024 - 304, 768 - 252));
    ASSERT_EQ(d.rows().size(), 3u);
    EXPECT_EQ(d.rows()[0].type, "BEAM");
    EXPECT_EQ(d.rows()[1].type, "BEAM");
    EXPECT_EQ(d.rows()[2].type, "TORP");
    // Rows start at 167 and step by 28, so the tops are 167, 195 and 223.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(topInDialog(d, d.cmdWeapon[k]), 167 + 28 * k);
    EXPECT_FALSE(d.rowScroll->isVisible());
    EXPECT_FALSE(d.labFiringShipName->isVisible());
    EXPECT_EQ(d.labFiringShipName->text(), "VALIANT");
    EXPECT_EQ(d.Label1->text(), "Raider");

    // The tube's order comes from the third button.
    d.cmdWeapon[2]->click();
    // Done writes the chosen rows into the ship: only the tube was clicked, so both beams stay off
    // while the ship is marked as firing.
    d.cmdDone->click();
    EXPECT_FALSE(ship().GetBeamToFire(0));
    EXPECT_FALSE(ship().GetBeamToFire(1));
    EXPECT_TRUE(ship().GetTorpToFire(0));
    EXPECT_TRUE(ship().IsFiring);
}

// Torp 0 has no power, so it reads UNPOWERED; torp 1 reads READY once powered at 2.
TEST_F(WeaponTest, AShipWithOnlyTubesStartsOnTheFirstButton) {
    firer().torp(2, 1, 2, 6).torp(2, 1, 2, 6);
    ship().LetCurTorpPwr(1, 2);
    WeaponChoiceDialog d(g);
    ASSERT_EQ(d.cmdWeapon.size(), 2u);
    EXPECT_EQ(topInDialog(d, d.cmdWeapon[0]), 167);
    EXPECT_EQ(captions(d), (std::vector<QString>{"UNPOWERED", "READY"}));
    EXPECT_EQ(d.rows()[0].type, "TORP");
}

// Arc 2 puts the target in arc and arc 8 puts it out. The captions show the order of precedence:
// damage outranks missing power, a WPG fault outranks inoperative, and a repaired status of 1
// still reads READY.
TEST_F(WeaponTest, CaptionsColoursAndColumnsFollowTheWeaponsState) {
    struct Case {
        uint8_t arc, power, status, sensors, wpg;
        QString caption;
        QColor face;
        bool printed;  // chance and damage printed, not "--"
    };
    const Case cases[] = {
        {2, 3, 0, 0, 0, "READY", kFace, true},
        {8, 0, 0, 0, 0, "UNPOWERED", kFace, false},       // no power, out of arc
        {8, 3, 0, 0, 0, "NOT IN ARC", kFace, false},
        {2, 3, 1, 0, 0, "READY", kFace, true},            // repaired
        {2, 3, 2, 0, 0, "DAMAGED", kOrange, false},
        {8, 0, 2, 0, 0, "DAMAGED", kOrange, false},
        {2, 3, 3, 0, 0, "INOPERATIVE", kRed, false},
        {2, 3, 0, 2, 0, "SENSORS DOWN", kOrange, true},   // the columns keep what eligibility printed
        {2, 3, 3, 2, 2, "WPG DOWN", kOrange, false},
    };
    for (const Case& c : cases) {
        // ResetShips clears the target as well, so each case rebuilds both ships before building
        // its dialog.
        g.ResetShips();
        g.byNumShips = 0;
        ShipFixture(g, 1).at(20, 26, 5).side(1).name("Raider");
        firer().beam(c.arc, 1, 5, 4);
        ship().LetCurBeamPwr(0, c.power);
        ship().LetbyStatus_Beam(0, c.status);
        ship().byStatus_Sensors = c.sensors;
        ship().byStatus_WPG = c.wpg;
        WeaponChoiceDialog d(g);
        d.show();
        QPushButton* b = d.cmdWeapon.at(0);
        EXPECT_EQ(b->text(), c.caption);
        // Only a READY weapon can be chosen; every other caption disables its button.
        EXPECT_EQ(b->isEnabled(), c.caption == "READY") << c.caption.toStdString();
        EXPECT_TRUE(near(renderedFace(b), c.face)) << c.caption.toStdString();
        if (!b->isEnabled()) EXPECT_TRUE(captiontest::showsGreyedCaption(b));
        // Chance and damage print only where the weapon is eligible, whatever its caption says.
        EXPECT_EQ(d.rows()[0].cth != "--", c.printed) << c.caption.toStdString();
        EXPECT_EQ(d.rows()[0].dam != "--", c.printed) << c.caption.toStdString();
        d.hide();
    }
}

TEST_F(WeaponTest, ChanceAndDamageAgainstTheTarget) {
    g.optUseBeamPlus2Range = true;
    firer().beam(2, 1, 5, 4, 1).beam(2, 1, 5, 4, 1).torp(2, 1, 2, 6).torp(2, 1, 4, 254).torp(15, 1, 2, 6);
    ship().LetCurBeamPwr(0, 3);
    ship().LetCurBeamPwr(1, 2);
    ship().LetbyStatus_Beam(1, 1);
    // Arms each of the three tubes, rows 2 to 4, at exactly its arming power.
    for (uint8_t t = 0; t < 3; ++t) ship().LetCurTorpPwr(t, ship().GetTorpArmPwr(t));
    ASSERT_EQ(modAssessments::fnGetRange(g, 0, 1), 2);
    const int chance = modAssessments::fnGetChanceToHit(g, 0, 1, 1, 0);
    // A chance above 10 keeps the repaired beam's chance, which is 10 lower, above zero.
    ASSERT_GT(chance, 10);
    WeaponChoiceDialog d(g);
    const auto& r = d.rows();
    EXPECT_EQ(r[0].cth, QString::number(chance) + "%");
    EXPECT_EQ(r[0].dam, "4");  // power 3, +1 within the optimum range (the +2 range is 1)
    EXPECT_EQ(r[1].cth, QString::number(chance - 10) + "%");
    // The second beam gets power 2 plus the same +1 within optimum range, giving 3.
    EXPECT_EQ(r[1].dam, "3");
    EXPECT_EQ(r[2].dam, "6");
    EXPECT_EQ(r[3].dam, QString::number(modAssessments::fnGetPlasmaTorpDamage(254, 2)));
    EXPECT_EQ(r[0].arc, "F");
    // The fifth tube, with arc value 15, prints all four arc letters.
    EXPECT_EQ(r[4].arc, "FPSA");
}

TEST_F(WeaponTest, RowTextIsPaintedAndSurvivesARepaint) {
    firer().beam(2, 1, 5, 4).beam(8, 1, 5, 4);
    ship().LetCurBeamPwr(0, 3);
    WeaponChoiceDialog d(g);
    d.show();
    // Counts the pixels in a grabbed image whose lightness is above the threshold, asserting first
    // that the rectangle lies inside the dialog.
    auto whiteIn = [&](QRect r, int lightness = 200) {
        const QImage img = d.grab().toImage();
        EXPECT_TRUE(img.rect().contains(r)) << "reads outside the dialog";
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y).lightness() > lightness;
        return n;
    };
    for (int k = 0; k < 2; ++k) {
        // Samples each row 4 pixels below its top, inside the text band.
        const int y = 167 + 28 * k + 4;
        EXPECT_GT(whiteIn(QRect(12, y, 30, 18)), 5) << k;   // BEAM
        EXPECT_GT(whiteIn(QRect(48, y, 20, 18)), 2) << k;   // the arc
        EXPECT_GT(whiteIn(QRect(80, y, 30, 18)), 2) << k;   // chance or "--"
        // Two columns between the type and the arc must stay dark, so "BEAM" does not run into the
        // arc text.
        EXPECT_EQ(whiteIn(QRect(46, y, 2, 18), 80), 0) << k;  // "BEAM" stays clear of the arc
    }
    // Two rows make the dialog end below the second row: no room for a third.
    EXPECT_EQ(d.height(), 167 + 28 * 2 + 1);
    d.hide();
    d.show();
    // After hide and show, the first row's text at 167 + 4 = 171 is still painted.
    EXPECT_GT(whiteIn(QRect(12, 171, 30, 18)), 5);
    d.hide();
}

// Beam 2 is damaged and the tube is unpowered, so only beams 0 and 1 can change.
TEST_F(WeaponTest, ToggleAllInvertsEveryEnabledRowAndTwiceRestores) {
    firer().beam(2, 1, 5, 4).beam(2, 1, 5, 4).beam(2, 1, 5, 4).torp(2, 1, 2, 6);
    for (uint8_t b = 0; b < 3; ++b) ship().LetCurBeamPwr(b, 3);
    ship().LetbyStatus_Beam(2, 2);
    WeaponChoiceDialog d(g);
    d.show();
    d.cmdWeapon[0]->click();
    const std::vector<QString> mix = {"FIRING", "READY", "DAMAGED", "UNPOWERED"};
    EXPECT_EQ(captions(d), mix);
    EXPECT_TRUE(near(renderedFace(d.cmdWeapon[0]), kChosen));
    const int before = clicks(0);
    d.cmdToggleAll->click();
    // Each toggle-all plays sound 0 once.
    EXPECT_EQ(clicks(0), before + 1);
    EXPECT_EQ(captions(d), (std::vector<QString>{"READY", "FIRING", "DAMAGED", "UNPOWERED"}));
    EXPECT_TRUE(near(renderedFace(d.cmdWeapon[0]), kFace));
    // The chosen face follows the FIRING caption onto the second button.
    EXPECT_TRUE(near(renderedFace(d.cmdWeapon[1]), kChosen));
    d.cmdToggleAll->click();
    EXPECT_EQ(captions(d), mix);
    d.hide();
}

// Done with no row chosen clears the ship's earlier fire orders and the target highlight, and
// plays sound 0.
TEST_F(WeaponTest, DoneWithNothingChosenHoldsFireAndClearsTheHighlight) {
    firer().beam(2, 1, 5, 4);
    ship().LetCurBeamPwr(0, 3);
    ship().IsFiring = true;
    ship().LetBeamToFire(0, true);
    g.bShowTargetHighlight = true;
    WeaponChoiceDialog d(g);
    const int before = clicks(0);
    d.cmdDone->click();
    EXPECT_EQ(clicks(0), before + 1);
    EXPECT_FALSE(ship().IsFiring);
    EXPECT_FALSE(ship().GetBeamToFire(0));
    EXPECT_FALSE(g.bShowTargetHighlight);
}

// 32 rows would need 32 * 28 + 168 = 1064 pixels, so the dialog is capped at the 768-pixel screen,
// moved to the top, and given a scroll bar.
TEST_F(WeaponTest, ThirtyTwoRowsFitTheScreenAndScroll) {
    auto f = firer();
    for (int i = 0; i < 16; ++i) f.beam(2, 1, 5, 4).torp(2, 1, 2, 6);
    for (uint8_t i = 0; i < 16; ++i) ship().LetCurBeamPwr(i, 1);
    g.iScreenHeightPx = 768;
    WeaponChoiceDialog d(g);
    d.show();
    EXPECT_EQ(d.height(), 768);
    EXPECT_EQ(d.y(), 0);
    ASSERT_EQ(d.cmdWeapon.size(), 32u);
    EXPECT_TRUE(d.rowScroll->isVisible());
    QPushButton* last = d.cmdWeapon.back();
    EXPECT_GT(topInDialog(d, last), 768);
    d.rowScroll->setValue(d.rowScroll->maximum());
    const int top = topInDialog(d, last);
    // At full scroll the last button lies wholly on screen and stays below the area above the
    // rows.
    EXPECT_GT(top, 160);
    EXPECT_LE(top + last->height(), 768);
    d.hide();

    // Twenty-one rows still fit without scrolling: 756 pixels.
    g.ResetShips();
    g.byNumShips = 0;
    ShipFixture(g, 1).at(20, 26, 5).side(1);
    auto f2 = firer();
    // Sixteen beams then five tubes give 21 * 28 + 168 = 756 pixels, which is within 768.
    for (int i = 0; i < 21; ++i) i < 16 ? (void)f2.beam(2, 1, 5, 4) : (void)f2.torp(2, 1, 2, 6);
    WeaponChoiceDialog d2(g);
    EXPECT_EQ(d2.height(), 756);
    // The dialog is never shown, so visibility is judged relative to the dialog itself.
    EXPECT_FALSE(d2.rowScroll->isVisibleTo(&d2));
}

// F3 opens the firing ship's log through the shared screens handler, which hides the dialog first
// and shows it again afterwards.
TEST_F(WeaponTest, KeysGoToTheSharedHandlerForTheFiringShip) {
    firer().beam(2, 1, 5, 4);
    WeaponChoiceDialog d(g);
    d.show();
    d.setFocus();
    QTest::keyClick(&d, Qt::Key_F3);
    EXPECT_EQ(g.dlgLog_LogShipID, 0);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "ShipLog", "ShowCallerAgain"}));
    d.hide();
}
