// The ship's log viewer and the mouse-wheel hook that scrolls it.
#include <QTest>
#include <QWheelEvent>

#include "app/screens/log_viewer.h"
#include "app/kit/mouse_wheel.h"
#include "app/shell/end_game_screen.h"
#include "report_test_support.h"
#include "shell/keys.h"

namespace {

using namespace reporttest;
using shelltest::whenShown;

// One wheel notch over `w`: +1 away from the user, -1 towards.
void wheel(QWidget* w, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The event is aimed at the widget's centre; 120 units of angle delta make one standard notch,
    // and a positive y delta means away from the user.
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Ship 1 gets 39 tagged entries, and their text numbers start at 2. Each number then matches the
// index that topEntry() reports (40 for the newest, 2 for the oldest), with two empty entries
// ahead of them as in an unused log.
struct LogViewerTest : ReportFixture {
    LogViewerTest() {
        ship(0).name("Alpha");
        ship(1).name("Beta");
        ship(2).name("Gamma");
        // Expected prefixes such as "03.2.039" show turn 3 as two digits, this phase as 2, then a
        // three-digit entry count.
        g.iTurnNumber = 3;
        g.iCurPhase = 1;
        for (int i = 2; i <= 40; ++i) g.Ships[1].AddEntryToLog("[FIRE]Entry " + std::to_string(i));
        g.dlgLog_LogShipID = 1;
    }
    // Collects the displayed texts, which are already stripped of their tags.
    static QStringList shown(LogViewerScreen& v) {
        QStringList out;
        for (const auto& l : v.picOutputWindow->lines()) out << l.text;
        return out;
    }
    // The callback has to be registered before the screen opens because it runs while the screen
    // is shown. Clicking Done afterwards closes the screen unless the action already did. The
    // browsing flag chooses between the end-of-game entry point and the in-game one.
    void open(const std::function<void(LogViewerScreen&)>& act, bool browsing = false) {
        whenShown<LogViewerScreen>([act](LogViewerScreen& v) {
            act(v);
            if (v.isVisible()) QTest::mouseClick(v.cmdDone, Qt::LeftButton);
        });
        if (browsing)
            screens.EndGameLogs();
        else
            screens.ShipLog();
    }
};

TEST_F(LogViewerTest, OpensOnTheNewestEntryAndTheBarReachesTheOldest) {
    open([&](LogViewerScreen& v) {
        const QStringList lines = shown(v);
        // Empty entries are not listed, so only the 39 tagged ones appear, newest first.
        ASSERT_EQ(lines.size(), 39);
        EXPECT_EQ(lines[0], "03.2.039  Entry 40");
        EXPECT_EQ(lines[1], "03.2.038  Entry 39");
        EXPECT_EQ(lines.last(), "03.2.001  Entry 2");
        EXPECT_EQ(v.ShipNameLabel->text(), "BETA");
        EXPECT_EQ(v.topEntry(), 40);
        // The bar's maximum scrolls to the oldest end, where only the single oldest line remains
        // in view.
        v.VScroll1->triggerAction(QAbstractSlider::SliderToMaximum);  // the bar's bottom
        EXPECT_EQ(v.topEntry(), 2);
        EXPECT_EQ(shown(v), QStringList{"03.2.001  Entry 2"});
        // The slider runs opposite to the entries: one page back up moves three entries newer,
        // from 2 to 5.
        v.VScroll1->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(v.topEntry(), 5);
    });
}

TEST_F(LogViewerTest, LinesLoseTheirTagAndTakeItsColour) {
    struct Case {
        std::string entry;
        QString shown;
        QColor colour;
    };
    // Each tag maps to one colour, and an unknown tag or a missing tag gives green. The six places
    // after the prefix are always removed. Without a turn prefix the cut starts at the tenth
    // place, as it does for a short prefix: "A line wit" is kept, then "h no t" is dropped.
    const Case cases[] = {
        {"03.2.017  [FIRE]Firing at X", "03.2.017  Firing at X", QColor(255, 255, 255)},
        {"03.2.018  [DAMA]Hull hit", "03.2.018  Hull hit", QColor(255, 150, 150)},
        {"03.2.019  [SHLD]Shield 2 down", "03.2.019  Shield 2 down", QColor(255, 255, 150)},
        {"03.2.020  [SENS]Lock", "03.2.020  Lock", QColor(255, 150, 255)},
        {"03.2.021  [OFCR]Report", "03.2.021  Report", QColor(150, 255, 150)},
        {"03.2.022  [REPR]Fixed", "03.2.022  Fixed", QColor(150, 150, 255)},
        {"03.2.023  [POWR]Power", "03.2.023  Power", QColor(150, 255, 255)},
        {"03.2.024  [XXXX]Odd", "03.2.024  Odd", QColor(0, 255, 0)},
        // From turn 100 and the 1000th entry the prefix is longer; the tag is still found.
        {"100.3.1002  [DAMA]Late hit", "100.3.1002  Late hit", QColor(255, 150, 150)},
        // Without a tag the tag's six places are dropped all the same.
        {"03.2.025  Untagged text", "03.2.025  ed text", QColor(0, 255, 0)},
        {"03.2.026  Short", "03.2.026  ", QColor(0, 255, 0)},
        {"A line with no turn prefix", "A line witurn prefix", QColor(0, 255, 0)},
    };
    auto& log = ShipTestAccess::LogEntries(g.Ships[2]);
    // Two empty leading entries, as in the fixture's logs, so the cases follow the same layout.
    log.assign(2, std::string());
    for (const Case& k : cases) log.push_back(k.entry);
    g.dlgLog_LogShipID = 2;
    open([&](LogViewerScreen& v) {
        const auto& lines = v.picOutputWindow->lines();
        ASSERT_EQ(lines.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& k = cases[std::size(cases) - 1 - i];  // newest first
            EXPECT_EQ(lines[i].text, k.shown) << k.entry;
            EXPECT_EQ(lines[i].colour, k.colour) << k.entry;
        }
    });
}

TEST_F(LogViewerTest, TheWheelStepsOneEntryAndStopsAtTheEnds) {
    open([&](LogViewerScreen& v) {
        // The wheel hook points at the viewer only while it is open; after closing it is null
        // again.
        EXPECT_EQ(modMouseWheel::hookedForm(), &v);
        wheel(v.picOutputWindow, +1);  // away from the user: older
        EXPECT_EQ(v.topEntry(), 39);
        EXPECT_EQ(shown(v).front(), "03.2.038  Entry 39");
        // A wheel notch over the scroll bar with Shift still moves one entry, not a page.
        wheel(v.VScroll1, +1, Qt::ShiftModifier);  // over the bar too, one step only
        EXPECT_EQ(v.topEntry(), 38);
        wheel(v.picOutputWindow, -1);
        wheel(v.picOutputWindow, -1);
        EXPECT_EQ(v.topEntry(), 40);
        wheel(v.picOutputWindow, -1);  // already the newest
        EXPECT_EQ(v.topEntry(), 40);
        // After jumping to the oldest end, a further notch away from the user must leave the view
        // at entry 2.
        v.VScroll1->triggerAction(QAbstractSlider::SliderToMaximum);
        wheel(v.picOutputWindow, +1);  // already the oldest
        EXPECT_EQ(v.topEntry(), 2);
    });
    EXPECT_EQ(modMouseWheel::hookedForm(), nullptr);
}

TEST_F(LogViewerTest, MouseWheelMethodActsOnTheSignOfTheRotation) {
    open([&](LogViewerScreen& v) {
        // A rotation of 240, two notches' worth, still moves just one entry older. A rotation of
        // zero moves one entry newer, as a negative rotation does.
        v.MouseWheel(0, 240, 5, 5);
        EXPECT_EQ(v.topEntry(), 39);
        v.MouseWheel(0, 0, 0, 0);
        EXPECT_EQ(v.topEntry(), 40);
    });
}

TEST_F(LogViewerTest, BrowsingStepsThroughEveryShipAndRestoresTheLayout) {
    // Ship 2 is marked with status 2, the destroyed state, to check that browsing still reaches
    // it.
    g.Ships[2].Status = 2;  // destroyed ships are browsed too
    g.dlgLog_LogShipID = 0;  // as the end-of-game screen sets it
    open(
        [&](LogViewerScreen& v) {
            EXPECT_EQ(g.dlgLog_LogShipID, 0);
            for (QPushButton* b : {v.cmdViewShipStatus, v.cmdPreviousShip, v.cmdNextShip}) EXPECT_TRUE(b->isVisible());
            // The browsing layout narrows Done to make room for the three ship buttons; the normal
            // layout later restores it to full width.
            EXPECT_EQ(v.cmdDone->geometry(), QRect(557, 718, 441, 31));
            // Previous wraps from ship 0 to the last ship, 2, and Next wraps from 2 back to 0.
            QTest::mouseClick(v.cmdPreviousShip, Qt::LeftButton);
            EXPECT_EQ(g.dlgLog_LogShipID, 2);
            EXPECT_EQ(v.ShipNameLabel->text(), "GAMMA");
            QTest::mouseClick(v.cmdNextShip, Qt::LeftButton);
            EXPECT_EQ(g.dlgLog_LogShipID, 0);
            QTest::mouseClick(v.cmdNextShip, Qt::LeftButton);
            EXPECT_EQ(g.dlgLog_LogShipID, 1);
            // Changing ship resets the view to the new ship's newest entry.
            EXPECT_EQ(v.topEntry(), 40);
        },
        /*browsing=*/true);
    // Four clicks: the three ship buttons and Done.
    EXPECT_EQ(shipClicks(), 4);
    g.dlgLog_LogShipID = 0;
    // Opening normally after browsing must hide the ship buttons and restore Done's full width.
    open([&](LogViewerScreen& v) {
        for (QPushButton* b : {v.cmdViewShipStatus, v.cmdPreviousShip, v.cmdNextShip}) EXPECT_FALSE(b->isVisible());
        EXPECT_EQ(v.cmdDone->geometry(), QRect(25, 718, 973, 31));
    });
}

TEST_F(LogViewerTest, TheEndOfGameScreenOpensTheBrowsingLayoutFromShipZero) {
    // The end-of-game screen must start from ship 0 whatever ship was selected before.
    g.dlgLog_LogShipID = 2;
    bool browsed = false;
    EndGameScreen end(env);
    whenShown<EndGameScreen>([&](EndGameScreen& e) {
        // Registered inside the end screen's callback, before View Logs is clicked, so it catches
        // the viewer that this click opens.
        whenShown<LogViewerScreen>([&](LogViewerScreen& v) {
            browsed = v.cmdNextShip->isVisible() && v.ShipNameLabel->text() == "ALPHA";
            QTest::mouseClick(v.cmdDone, Qt::LeftButton);
        });
        QTest::mouseClick(e.cmdViewLogs, Qt::LeftButton);
        // Main Menu closes the end screen so exec() returns.
        QTest::mouseClick(e.cmdMainMenu, Qt::LeftButton);
    });
    end.exec();
    EXPECT_TRUE(browsed);
    // isVisibleTo checks the button's own flag on the now-hidden viewer, which shows the browsing
    // layout was reset on close.
    EXPECT_FALSE(screens.logViewer().cmdNextShip->isVisibleTo(&screens.logViewer()));
}

TEST_F(LogViewerTest, ViewShipStatusOpensTheReportAndComesBackToTheNewestEntry) {
    QString reported;
    g.dlgLog_LogShipID = 0;
    open(
        [&](LogViewerScreen& v) {
            QTest::mouseClick(v.cmdNextShip, Qt::LeftButton);  // Beta
            wheel(v.picOutputWindow, +1);
            ASSERT_EQ(v.topEntry(), 39);
            whenShown<StatusReportScreen>([&](StatusReportScreen& r) {
                reported = r.controls().ShipNameLabel->text();
                // While the status report is up, the wheel hook belongs to the report, not the
                // viewer.
                EXPECT_NE(modMouseWheel::hookedForm(), &v);  // the report has the wheel's window
                r.cmdConfirm->click();
            });
            QTest::mouseClick(v.cmdViewShipStatus, Qt::LeftButton);
            EXPECT_EQ(reported, "BETA");
            EXPECT_EQ(g.byStatusReportShip, 1);
            // Returning from the report resets the scroll to the newest entry and gives the wheel
            // hook back to the viewer.
            EXPECT_EQ(v.topEntry(), 40);
            EXPECT_EQ(modMouseWheel::hookedForm(), &v);
        },
        true);
}

TEST_F(LogViewerTest, KeysClickEnterIsDoneAndF3Closes) {
    whenShown<LogViewerScreen>([&](LogViewerScreen& v) {
        // Neither a letter key nor Escape closes the viewer; only Return acts as Done.
        QTest::keyClick(v.VScroll1, Qt::Key_A);
        EXPECT_TRUE(v.isVisible());
        QTest::keyClick(v.VScroll1, Qt::Key_Escape);
        EXPECT_TRUE(v.isVisible());
        QTest::keyClick(v.VScroll1, Qt::Key_Return);
        EXPECT_FALSE(v.isVisible());
    });
    screens.ShipLog();
    EXPECT_EQ(shipClicks(), 4);  // A, Esc, Enter and DONE
    // F3 closes the viewer by itself, so the test clicks nothing else.
    whenShown<LogViewerScreen>([&](LogViewerScreen& v) { QTest::keyClick(v.VScroll1, Qt::Key_F3); });
    screens.ShipLog();
    EXPECT_FALSE(screens.logViewer().isVisible());
}

TEST_F(LogViewerTest, EmptyAndUnusedLogsShowNothing) {
    g.dlgLog_LogShipID = 0;  // two empty entries only
    open([&](LogViewerScreen& v) {
        EXPECT_TRUE(v.picOutputWindow->lines().empty());
        // With nothing to show, the bar is disabled and wheel notches in either direction change
        // nothing.
        EXPECT_FALSE(v.VScroll1->isEnabled());
        wheel(v.picOutputWindow, +1);
        wheel(v.picOutputWindow, -1);
        EXPECT_TRUE(v.picOutputWindow->lines().empty());
    });
    // Slot 7 holds no ship, yet opening it must still show an empty list.
    g.dlgLog_LogShipID = 7;  // a slot with no ship: no log at all
    open([&](LogViewerScreen& v) { EXPECT_TRUE(v.picOutputWindow->lines().empty()); });
}

TEST_F(LogViewerTest, SharedKeyF3ShowsTheCurrentShipsLog) {
    g.byMovingShip = 1;
    QString name;
    whenShown<LogViewerScreen>([&](LogViewerScreen& v) {
        name = v.ShipNameLabel->text();
        v.cmdDone->click();
    });
    // F3 from the movement interface opens the log of the moving ship, here ship 1.
    modMainModule::subHandleSharedKeys(g, keys::F3, 0, 1, KeyCaller::MovementInterface);
    EXPECT_EQ(name, "BETA");
}

}  // namespace
