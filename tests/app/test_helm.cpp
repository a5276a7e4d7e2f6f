/*
 * Tests the movement helm: how it opens for the moves left and the converter status
 * `byStatus_MPC`, the nine move buttons and their pictures, Cancel, refused moves, the
 * ship-browsing buttons, edge scrolling, wheel zoom, key routing, report buttons and a run through
 * the shell. The fixture puts ship 0 at (20, 30) facing 2 (straight up) with 3 moves in phase 1.
 * Checks compare the ship's position tuple, the enabled state of the move buttons in grid order,
 * map offsets and scales, refresh counts, clicks and the screen calls recorded by the fixture.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "action_test_support.h"
#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/screens/helm.h"
#include "app/services/qt_pacer.h"
#include "rules/hex.h"
#include "shell/keys.h"

using actiontest::ActionFixture;

namespace {

struct HelmTest : ActionFixture {
    HelmTest() {
        g.iCurPhase = 1;
        ShipFixture(g, 0).at(20, 30, 2).human().name("Valiant");
        g.Ships[0].LetMovesForPhase(1, 3);
        g.byMovingShip = 0;
        withSounds(1);
    }
    ShipClass& ship() { return g.Ships[0]; }
    struct Where {
        int16_t x, y, facing;
        bool operator==(const Where&) const = default;
    };
    Where where() { return {ship().Xpos, ship().Ypos, ship().Facing}; }
    // Lists the enabled state of each move button in `moveButtons()` order, which is grid order.
    static std::vector<bool> enabled(const Helm& h) {
        std::vector<bool> v;
        for (QPushButton* b : h.moveButtons()) v.push_back(b->isEnabled());
        return v;
    }
};

const std::vector<bool> kAllMoves(9, true), kNoMoves(9, false);
// Only grid button 4, the one-hex forward move, is enabled.
const std::vector<bool> kForwardOnly = {false, false, false, false, true, false, false, false, false};

}  // namespace

TEST_F(HelmTest, OpeningStatesFollowTheMovesAndTheConverter) {
    struct Case {
        uint8_t moves, converter;
        QString label;
        std::vector<bool> moveButtons;
        bool confirm;
    };
    // With 0 moves every move button is off and CONFIRM is on. Converter status 2 leaves forward
    // only, and status 3 with 0 moves leaves none. Cancel always starts disabled.
    for (const Case& c : {Case{0, 0, "0 MOVES", kNoMoves, true}, Case{1, 0, "1 MOVE", kAllMoves, false},
                          Case{2, 0, "2 MOVES", kAllMoves, false}, Case{3, 2, "3 MOVES", kForwardOnly, false},
                          Case{0, 3, "0 MOVES", kNoMoves, true}}) {
        ship().LetMovesForPhase(1, c.moves);
        ship().byStatus_MPC = c.converter;
        Helm h(g);
        EXPECT_EQ(h.labNumberOfMoves->text(), c.label);
        EXPECT_EQ(enabled(h), c.moveButtons) << c.label.toStdString();
        EXPECT_EQ(h.cmdConfirm->isEnabled(), c.confirm);
        EXPECT_FALSE(h.cmdCancel->isEnabled());
        EXPECT_EQ(h.objectName(), "dlgMovementInterface");
    }
}

TEST_F(HelmTest, OpensCentredOnTheShipFlushInTheBottomRightCorner) {
    g.iScreenWidthPx = 1280;
    g.iScreenHeightPx = 1024;
    Helm h(g);
    // The 198x499 helm sits flush in the bottom-right corner of a 1280x1024 screen, at (1082,
    // 525).
    EXPECT_EQ(h.geometry(), QRect(1280 - 198, 1024 - 499, 198, 499));
    const int16_t ox = g.iMapOffsetX, oy = g.iMapOffsetY;
    // Centring again leaves the offsets unchanged, so opening the helm had already centred the map
    // on the ship.
    ship().CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, ox);
    EXPECT_EQ(g.iMapOffsetY, oy);
    EXPECT_GE(map.refreshes, 1);
    // The start position, facing and moves are kept so that Cancel can restore them.
    EXPECT_EQ(h.iStartXpos, 20);
    EXPECT_EQ(h.iStartYpos, 30);
    EXPECT_EQ(h.iStartFacing, 2);
    EXPECT_EQ(h.iStartMoves, 3);
}

TEST_F(HelmTest, EachButtonUsesOneMoveAndTheTwoHexButtonsMoveTwoHexes) {
    // In grid order, row 0 holds the two-hex moves (forward then port, double forward, forward
    // then starboard). Row 1 moves one hex forward, turning to facing 1, straight on, or turning
    // to facing 3. Row 2 turns in place to facing 1, holds, or turns in place to facing 3.
    struct Case {
        int button;  // grid order
        Where after;
    };
    // Facing 2 is straight up: forward is (0, -2), port (-2, -1), starboard (+2, -1).
    for (const Case& c : {Case{0, {18, 27, 2}}, Case{1, {20, 26, 2}}, Case{2, {22, 27, 2}}, Case{3, {20, 28, 1}},
                          Case{4, {20, 28, 2}}, Case{5, {20, 28, 3}}, Case{6, {20, 30, 1}}, Case{7, {20, 30, 2}},
                          Case{8, {20, 30, 3}}}) {
        // Each case starts again from the fixture's position with 3 moves.
        ship().Xpos = 20;
        ship().Ypos = 30;
        ship().Facing = 2;
        ship().LetMovesForPhase(1, 3);
        Helm h(g);
        h.moveButtons()[c.button]->click();
        EXPECT_EQ(where(), c.after) << "button " << c.button;
        // Every button costs exactly one move, including the two-hex ones, so 3 becomes 2.
        EXPECT_EQ(ship().GetMovesForPhase(1), 2) << "button " << c.button;
        EXPECT_EQ(h.labNumberOfMoves->text(), "2 MOVES");
    }
    EXPECT_TRUE(screens.messages.empty());
}

// Each move picture draws the move the button makes: as many steps as hexes
// passed, ending where the ship ends as the map draws it, the filled ship
// pointing along its heading at the end (a slide keeps it, a turn changes it).
TEST_F(HelmTest, EachMovePictureShowsWhereAndHowItsMoveEnds) {
    // Hexes passed per button, in grid order. `angleOf` turns a facing's hex step into a screen
    // angle using 46x50 pixels per hex, the same scale used for the real displacement below.
    const int stepsOf[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
    auto angleOf = [](int facing) { return std::atan2(hex::stepY(facing) * 50.0, hex::stepX(facing) * 46.0); };
    auto degrees = [](double a) { return a * 180.0 / M_PI; };
    for (int b = 0; b < 9; ++b) {
        if (b == 7) continue;  // HOLD is a word
        ship().Xpos = 20;
        ship().Ypos = 30;
        ship().Facing = 2;
        ship().LetMovesForPhase(1, 3);
        Helm h(g);
        h.moveButtons()[b]->click();
        // A plan's path has one point more than its steps.
        const Helm::MovePlan plan = Helm::movePlan(b);
        ASSERT_EQ(static_cast<int>(plan.path.size()) - 1, stepsOf[b]) << "button " << b;
        const QPointF moved = plan.path.back() - plan.path.front();
        const QPointF real((ship().Xpos - 20) * 46.0, (ship().Ypos - 30) * 50.0);
        // The overall direction drawn must match the ship's real displacement to within 0.01
        // degrees. Moves that stay in the hex have no direction to check.
        if (stepsOf[b] > 0) {
            EXPECT_NEAR(degrees(std::atan2(moved.y(), moved.x())), degrees(std::atan2(real.y(), real.x())), 0.01)
                << "button " << b;
        }
        EXPECT_NEAR(degrees(plan.startHeading), degrees(angleOf(2)), 0.01) << "button " << b;
        EXPECT_NEAR(degrees(plan.endHeading), degrees(angleOf(ship().Facing)), 0.01) << "button " << b;
        // `turns` is true exactly when the facing changed.
        EXPECT_EQ(plan.turns, ship().Facing != 2) << "button " << b;

        // In the picture, the filled ship's nose (its pixel farthest from its
        // middle) points along the end heading.
        const QImage pic = Helm::movePicture(b).toImage();
        const QColor ink = Helm::pictureShip();
        std::vector<QPointF> solid;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) {
                const QColor c = pic.pixelColor(x, y);
                // Pixels whose summed channel difference from the ship colour is under 30 count as
                // the filled ship.
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 30)
                    solid.emplace_back(x + 0.5, y + 0.5);
            }
        ASSERT_GT(solid.size(), 30u) << "button " << b;
        QPointF mid;
        for (const QPointF& pt : solid) mid += pt / static_cast<double>(solid.size());
        // The centroid of the filled ship must lie within 3 pixels of the path's end point.
        EXPECT_LT(std::hypot(mid.x() - plan.path.back().x(), mid.y() - plan.path.back().y()), 3) << "button " << b;
        QPointF nose = mid;
        // The nose is the filled pixel farthest from the centroid, and its angle must be within 15
        // degrees of the end heading.
        for (const QPointF& pt : solid)
            if (std::hypot(pt.x() - mid.x(), pt.y() - mid.y()) > std::hypot(nose.x() - mid.x(), nose.y() - mid.y()))
                nose = pt;
        EXPECT_NEAR(degrees(std::atan2(nose.y() - mid.y(), nose.x() - mid.x())), degrees(plan.endHeading), 15)
            << "button " << b;
    }
}

TEST_F(HelmTest, ThreeMovesLockTheHelmAndCancelPutsTheShipBack) {
    Helm h(g);
    const int before = clicks(0);
    // Three clicks use all 3 moves, ending at (20, 24) facing 3, which locks every move button and
    // enables CONFIRM and CANCEL.
    h.cmdForward->click();
    h.cmdDoubleForward->click();
    h.cmdRight->click();
    EXPECT_EQ(where(), (Where{20, 24, 3}));
    EXPECT_EQ(h.labNumberOfMoves->text(), "0 MOVES");
    EXPECT_EQ(enabled(h), kNoMoves);
    EXPECT_TRUE(h.cmdConfirm->isEnabled());
    EXPECT_TRUE(h.cmdCancel->isEnabled());
    EXPECT_EQ(clicks(0), before + 3);

    // Cancel restores the start position and all 3 moves and plays no sound.
    h.cmdCancel->click();
    EXPECT_EQ(clicks(0), before + 3) << "CANCEL plays no sound";
    EXPECT_EQ(where(), (Where{20, 30, 2}));
    EXPECT_EQ(ship().GetMovesForPhase(1), 3);
    EXPECT_EQ(h.labNumberOfMoves->text(), "3 MOVES");
    EXPECT_EQ(enabled(h), kAllMoves);
    EXPECT_FALSE(h.cmdConfirm->isEnabled());
    EXPECT_FALSE(h.cmdCancel->isEnabled());

    // CANCEL may be used again.
    h.cmdLeft->click();
    h.cmdLeft->click();
    h.cmdHold->click();
    h.cmdCancel->click();
    EXPECT_EQ(where(), (Where{20, 30, 2}));
    EXPECT_EQ(ship().GetMovesForPhase(1), 3);
}

TEST_F(HelmTest, ARefusedMoveChangesNothing) {
    // The enemy sits in the hex straight ahead. Each of the four buttons is refused with an
    // "Invalid move!" message, and none of them changes the position or the moves.
    ShipFixture(g, 1).at(20, 28, 5).side(1);  // straight ahead
    Helm h(g);
    for (QPushButton* b : {h.cmdForward, h.cmdDoubleForward, h.cmdSlidePort, h.cmdForwardLeft}) {
        b->click();
        EXPECT_EQ(where(), (Where{20, 30, 2}));
        EXPECT_EQ(ship().GetMovesForPhase(1), 3);
        EXPECT_EQ(h.labNumberOfMoves->text(), "3 MOVES");
    }
    EXPECT_EQ(screens.messages, std::vector<std::string>(4, "Invalid move!"));
    // CONFIRM stays off while moves remain.
    EXPECT_FALSE(h.cmdConfirm->isEnabled());
}

TEST_F(HelmTest, ADamagedConverterOffersOnlyForwardBeforeAndAfterCancel) {
    ship().byStatus_MPC = 2;
    // With converter status 2 and two moves, only forward is offered. Two forwards reach (20, 26),
    // and Cancel offers forward only again.
    ship().LetMovesForPhase(1, 2);
    Helm h(g);
    EXPECT_EQ(enabled(h), kForwardOnly);
    h.cmdForward->click();
    h.cmdForward->click();
    EXPECT_EQ(where(), (Where{20, 26, 2}));
    EXPECT_EQ(enabled(h), kNoMoves);
    EXPECT_TRUE(h.cmdConfirm->isEnabled());
    EXPECT_TRUE(h.cmdCancel->isEnabled());
    h.cmdCancel->click();
    EXPECT_EQ(enabled(h), kForwardOnly);
    EXPECT_FALSE(h.cmdConfirm->isEnabled());
}

TEST_F(HelmTest, WithTheConverterDownARefusedForwardMoveLetsTheShipStay) {
    // With converter status 3, CONFIRM starts disabled. A refused forward move enables it even
    // though the ship has not moved and still has 3 moves.
    ship().byStatus_MPC = 3;
    ShipFixture(g, 1).at(20, 28, 5).side(1);
    Helm h(g);
    EXPECT_FALSE(h.cmdConfirm->isEnabled());
    h.cmdForward->click();
    EXPECT_EQ(screens.messages, std::vector<std::string>{"Invalid move!"});
    EXPECT_TRUE(h.cmdConfirm->isEnabled());
    EXPECT_EQ(where(), (Where{20, 30, 2}));
    EXPECT_EQ(ship().GetMovesForPhase(1), 3);
}

TEST_F(HelmTest, ShipButtonsStepThroughOtherShipsInPlayAndWrap) {
    // Ships 1 to 5 stand at (4i, 10). Ship 3 (status 2) and ship 4 (status 8) are skipped, and so
    // is ship 2, the moving ship.
    for (uint8_t i = 1; i < 6; ++i) ShipFixture(g, i).at(static_cast<int16_t>(4 * i), 10, 2);
    g.Ships[3].Status = 2;
    g.Ships[4].Status = 8;
    g.byMovingShip = 2;
    g.Ships[2].LetMovesForPhase(1, 1);
    Helm h(g);
    std::vector<int> visited;
    for (int k = 0; k < 4; ++k) {
        h.cmdMap_NextShip->click();
        visited.push_back(h.byMapShip);
    }
    // Next visits 1, 5, 0 and 1 again, wrapping from 5 back to 0.
    EXPECT_EQ(visited, (std::vector<int>{1, 5, 0, 1}));
    // The map is centred on the ship found.
    const int16_t ox = g.iMapOffsetX;
    g.Ships[1].CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, ox);
    visited.clear();
    for (int k = 0; k < 3; ++k) {
        h.cmdMap_PrevShip->click();
        visited.push_back(h.byMapShip);
    }
    // Prev walks back the other way from ship 1: 0, 5, 1.
    EXPECT_EQ(visited, (std::vector<int>{0, 5, 1}));
    EXPECT_EQ(where(), (Where{20, 30, 2}));  // ship 0 untouched
}

TEST_F(HelmTest, ShipButtonsWithNoOtherShipInPlayDoNothing) {
    // The only other ship is out of play, so both buttons leave `byMapShip` at 0 and leave the
    // offsets and refresh count unchanged.
    ShipFixture(g, 1).at(4, 10, 2);
    g.Ships[1].Status = 2;
    Helm h(g);
    const int16_t ox = g.iMapOffsetX, oy = g.iMapOffsetY;
    const int refreshes = map.refreshes;
    h.cmdMap_NextShip->click();
    h.cmdMap_PrevShip->click();
    EXPECT_EQ(h.byMapShip, 0);
    EXPECT_EQ(g.iMapOffsetX, ox);
    EXPECT_EQ(g.iMapOffsetY, oy);
    EXPECT_EQ(map.refreshes, refreshes);
}

TEST_F(HelmTest, YourShipRecentresWithoutASound) {
    Helm h(g);
    const int16_t ox = g.iMapOffsetX;
    g.iMapOffsetX = 5;
    const int before = clicks(0);
    // The centre button restores the offset moved to 5 and plays no click.
    h.cmdMap_Center->click();
    EXPECT_EQ(g.iMapOffsetX, ox);
    EXPECT_EQ(clicks(0), before);
}

TEST_F(HelmTest, TheEdgeTimerScrollsAndCentresOnlyWhileTheHelmShowsAndNothingWaits) {
    Helm h(g);
    // Stops the timer and injects the cursor and the middle-button state, so each `tick` is driven
    // by hand.
    h.edgeTimer()->stop();
    QPoint cursor(500, 400);
    bool middle = false;
    h.cursorPos = [&] { return cursor; };
    h.middleButtonDown = [&] { return middle; };
    g.iMapOffsetX = 0;
    g.iMapOffsetY = 0;

    // While the helm is hidden, ticks scroll nothing even with the cursor at the left edge.
    h.tick();  // hidden: nothing
    cursor = QPoint(0, 300);
    h.tick();
    EXPECT_EQ(g.iMapOffsetX, 0);

    h.show();
    int refreshes = map.refreshes;
    // At the left edge the X offset rises by 10, with one refresh.
    h.tick();
    EXPECT_EQ(g.iMapOffsetX, 10);
    EXPECT_EQ(map.refreshes, refreshes + 1);
    cursor = QPoint(1023, 767);
    refreshes = map.refreshes;
    // In the bottom-right corner, X falls by 10 and Y by 10, with one refresh for each axis.
    h.tick();
    EXPECT_EQ(g.iMapOffsetX, 0);
    EXPECT_EQ(g.iMapOffsetY, -10);
    EXPECT_EQ(map.refreshes, refreshes + 2);
    cursor = QPoint(0, 0);
    // In the top-left corner, both offsets rise by 10.
    h.tick();
    EXPECT_EQ(g.iMapOffsetX, 10);
    EXPECT_EQ(g.iMapOffsetY, 0);

    // Inside a pause the timer leaves the map alone.
    QtPacer qtPacer;
    bool ticked = false;
    QTimer::singleShot(0, [&] {
        h.tick();
        ticked = true;
    });
    // The tick queued inside `Wait`'s pause leaves the offset at 10 even though the cursor is
    // still in the corner.
    qtPacer.Wait(40);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(g.iMapOffsetX, 10);

    cursor = QPoint(500, 400);
    middle = true;
    // Holding the middle button centres the map on ship 0, which moves the offsets away from 10.
    h.tick();
    const int16_t cx = g.iMapOffsetX, cy = g.iMapOffsetY;
    ship().CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, cx);
    EXPECT_EQ(g.iMapOffsetY, cy);
    EXPECT_NE(cx, 10);

    // Once the helm is hidden again, the left edge scrolls nothing.
    h.hide();
    g.iMapOffsetX = 0;
    cursor = QPoint(0, 400);
    h.tick();
    EXPECT_EQ(g.iMapOffsetX, 0);
}

TEST_F(HelmTest, TheWheelZoomsByOnePixelAMessage) {
    Helm h(g);
    h.show();
    auto wheel = [&](int delta) {
        // A Shift-modified wheel event sent to a helm button zooms: -120 adds one pixel to each
        // scale (46 to 47, 50 to 51) and keeps the map centred on the ship.
        QWheelEvent e(QPointF(50, 50), QPointF(900, 600), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(h.cmdStatus, &e);
    };
    g.byMapScaleX = 46;
    g.byMapScaleY = 50;
    wheel(-120);
    EXPECT_EQ(g.byMapScaleX, 47);
    EXPECT_EQ(g.byMapScaleY, 51);
    const int16_t ox = g.iMapOffsetX;
    ship().CenterMapOnThisShip();
    EXPECT_EQ(g.iMapOffsetX, ox);
    wheel(120);
    wheel(120);
    EXPECT_EQ(g.byMapScaleX, 45);
    EXPECT_EQ(g.byMapScaleY, 49);

    // Zooming out stops at scales 2 and 1, and zooming in stops at 255 and 200. At the upper limit
    // the map is still refreshed once.
    g.byMapScaleX = 2;
    g.byMapScaleY = 1;
    wheel(120);
    EXPECT_EQ(g.byMapScaleX, 2);
    EXPECT_EQ(g.byMapScaleY, 1);
    g.byMapScaleX = 255;
    g.byMapScaleY = 200;
    const int refreshes = map.refreshes;
    h.MouseWheel(0, -120, 0, 0);
    EXPECT_EQ(g.byMapScaleX, 255);
    EXPECT_EQ(g.byMapScaleY, 200);
    EXPECT_EQ(map.refreshes, refreshes + 1);

    // A report opened from the helm takes the wheel; the helm has it again afterwards.
    QWidget* hookedDuringReport = &h;
    // While the log report shows, no form holds the wheel hook. The helm takes it back afterwards
    // and drops it when hidden.
    screens.onShow = [&](const std::string&) { hookedDuringReport = modMouseWheel::hookedForm(); };
    h.cmdLog->click();
    EXPECT_EQ(hookedDuringReport, nullptr);
    EXPECT_EQ(modMouseWheel::hookedForm(), &h);
    h.hide();
    EXPECT_EQ(modMouseWheel::hookedForm(), nullptr);
}

// The map window stands behind the helm: the wheel over it zooms as over the
// helm, while the helm runs modally. Fractions of a notch add up to whole notches.
TEST_F(HelmTest, TheWheelOverTheMapZoomsWhileTheHelmRuns) {
    PictureStore store;
    // The map window is shown behind the helm, and wheel events are sent to it while `exec()` runs
    // the helm.
    auto mapOwner = std::make_unique<MapWindow>(g, store);
    MapWindow& mapWindow = *mapOwner;
    mapWindow.setGeometry(0, 0, 1024, 768);
    mapWindow.show();
    g.byMapScaleX = 46;
    g.byMapScaleY = 50;
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&mapWindow, &e);
    };
    std::vector<int> scales;
    shelltest::whenShown<Helm>([&](Helm& h) {
        wheel(-120);  // one notch towards the user: in
        scales.push_back(g.byMapScaleX);
        wheel(120);   // one away: out
        wheel(120);
        scales.push_back(g.byMapScaleX);
        // A touchpad's eighths of a notch: one step when the eighth arrives.
        for (int i = 0; i < 7; ++i) wheel(-15);
        scales.push_back(g.byMapScaleX);
        wheel(-15);
        scales.push_back(g.byMapScaleX);
        // A turn back drops the fraction left of the other way.
        wheel(-60);
        wheel(60);
        wheel(60);
        scales.push_back(g.byMapScaleX);
        // CONFIRM is forced on because the ship still has moves left.
        h.cmdConfirm->setEnabled(true);
        h.cmdConfirm->click();
    });
    Helm h(g);
    h.exec();
    EXPECT_EQ(scales, (std::vector<int>{47, 45, 45, 46, 45}));
    // Y followed the same steps from 50, ending at 49.
    EXPECT_EQ(g.byMapScaleY, 49);
    // With no helm up the map's wheel does nothing.
    wheel(-120);
    EXPECT_EQ(g.byMapScaleX, 45);
    mapWindow.hide();
}

// After a move the focus stays off the report buttons: Space and Enter go to the
// shared keys (a redraw), never to STATUS, whatever the helm does meanwhile.
TEST_F(HelmTest, AfterTheLastMoveSpaceAndEnterOpenNoReport) {
    shelltest::whenShown<Helm>([&](Helm& h) {
        // Three forwards use all 3 moves. The focus is then nobody or the helm itself, and Space
        // and Return each cause one map redraw without opening a report.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(h.cmdForward, Qt::LeftButton);
        EXPECT_EQ(enabled(h), kNoMoves);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == nullptr || focus == &h) << focus->objectName().toStdString();
        const int refreshes = map.refreshes;
        QTest::keyClick(focus ? focus : &h, Qt::Key_Space);
        QTest::keyClick(focus ? focus : &h, Qt::Key_Return);
        EXPECT_TRUE(screens.calls.empty());
        EXPECT_EQ(map.refreshes, refreshes + 2);
        h.cmdConfirm->click();
    });
    Helm h(g);
    // Move buttons never take the focus, which keeps it off the report buttons.
    for (QPushButton* b : h.moveButtons()) EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    h.exec();
    EXPECT_EQ(ship().GetMovesForPhase(1), 0);
}

TEST_F(HelmTest, KeysReachTheSharedHandlerOnceEvenWhenAButtonHasTheFocus) {
    Helm h(g);
    h.show();
    h.cmdStatus->setFocus();
    const bool names = g.ShowShipNamesFlag;
    // N toggles ship names once, and again when pressed on the focused STATUS button, so the key
    // reaches the shared handler only once per press.
    QTest::keyClick(&h, Qt::Key_N);
    EXPECT_EQ(g.ShowShipNamesFlag, !names);
    QTest::keyClick(h.cmdStatus, Qt::Key_N);  // the button passes it on to the helm
    EXPECT_EQ(g.ShowShipNamesFlag, names);

    g.byStatusReportShip = 9;
    // F1 reports ship 0, overwriting 9, and hides the caller around the report.
    QTest::keyClick(h.cmdStatus, Qt::Key_F1);
    EXPECT_EQ(g.byStatusReportShip, 0);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"HideCaller", "StatusReport", "ShowCallerAgain"}));
    screens.calls.clear();
    // Escape opens the options while the helm stays up.
    QTest::keyClick(&h, Qt::Key_Escape);
    EXPECT_EQ(screens.calls, std::vector<std::string>{"Options"});
    EXPECT_TRUE(h.isVisible());
    h.hide();
}

TEST_F(HelmTest, ReportsHideTheHelmAndTheMapButTacticalKeepsTheMap) {
    Helm h(g);
    h.show();
    bool helmShown = true;
    screens.onShow = [&](const std::string&) { helmShown = h.isVisible(); };
    struct Case {
        QPushButton* button;
        std::string report;
        bool hidesMap;
    };
    // Each report button opens only its own report with one click. The helm is hidden while the
    // report shows and visible afterwards, and every report except Tactical also hides and
    // re-shows the map.
    for (const Case& c : {Case{h.cmdStatus, "StatusReport", true}, Case{h.cmdSensors, "ScannersReport", true},
                          Case{h.cmdLog, "ShipLog", true}, Case{h.cmdTactical, "TacticalReport", false}}) {
        screens.calls.clear();
        map.calls.clear();
        const int before = clicks(0);
        c.button->click();
        EXPECT_EQ(screens.calls, std::vector<std::string>{c.report});
        EXPECT_FALSE(helmShown) << c.report;
        EXPECT_TRUE(h.isVisible()) << c.report;
        EXPECT_EQ(clicks(0), before + 1);
        if (c.hidesMap) EXPECT_EQ(map.calls, (std::vector<std::string>{"HideMap", "ShowMap"}));
        else EXPECT_TRUE(map.calls.empty());
    }
    // Each report was opened for ship 0, the moving ship.
    EXPECT_EQ(g.byStatusReportShip, 0);
    EXPECT_EQ(g.byScannerShip, 0);
    EXPECT_EQ(g.dlgLog_LogShipID, 0);
    EXPECT_EQ(g.byTacticalShip, 0);
    h.hide();
}

// Through the shell: the helm runs until CONFIRM, and a report key hides it for the report.
TEST_F(HelmTest, TheShellRunsTheHelmUntilConfirm) {
    shelltest::ScriptedDialogs dialogs;
    ShellEnv env{g, dialogs, ShellHooks{}};
    ShellScreens shell(env);
    g.svc.screens = &shell;
    bool hiddenDuringReport = false;
    shell.setTurnScreens(&screens);
    screens.onShow = [&](const std::string& n) {
        // The last running modal screen during the status report is the helm, and it must be
        // hidden.
        if (n == "StatusReport") hiddenDuringReport = !ModalScreen::running().last()->isVisible();
    };
    shelltest::whenShown<Helm>([&](Helm& h) {
        QTest::keyClick(&h, Qt::Key_F1);
        EXPECT_TRUE(h.isVisible());
        h.cmdForward->click();
        // Closing the window leaves the helm running. The three forwards reach (20, 24), and
        // CONFIRM ends it with no moves left.
        h.close();  // the window's close box does not end the helm
        EXPECT_TRUE(h.isRunning());
        h.cmdForward->click();
        h.cmdForward->click();
        h.cmdConfirm->click();
    });
    shell.MovementInterface();
    EXPECT_TRUE(hiddenDuringReport);
    EXPECT_EQ(where(), (Where{20, 24, 2}));
    EXPECT_EQ(ship().GetMovesForPhase(1), 0);
}
