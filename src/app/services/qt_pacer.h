#pragma once
// The one pacing primitive of the game: every pause and animation step waits
// here. The wait keeps windows painted and timers running, and holds user
// input back until it ends; the held input is then delivered in order.
// Code that runs during a wait (timers, paints) must not open dialogs.
#include <chrono>

#include "game/services.h"

class QtPacer : public IPacer {
public:
    // Waits `ms` milliseconds on a precise timer; ms <= 0 returns at once.
    // A wait that follows the last one closely (an animation's next step) runs
    // to the end of the last wait plus `ms`: the drawing between two steps is
    // part of the step, and no rounding adds up over the steps. A step whose
    // drawing took longer than its time does not wait at all.
    void Wait(int ms) override;
    // True while a wait runs: timers that fire inside it must leave the map alone.
    static bool isWaiting() { return depth_ > 0; }
    // True while a leave point looks at the input (all input is caught then).
    static bool isLooking() { return looking_; }

    // Delivers the input held back since the last wait and keeps the windows
    // answering: Esc becomes a request for the options, every other key and
    // click is dropped (no screen of the player is open while the computer
    // acts). Then takes the request. Asked many times a second (breeding runs
    // without waits), it looks at the input at most every kLookGap.
    bool LeaveRequested() override;
    // The same, looking at the input whatever the time since the last look.
    bool LeaveRequestedBeforeScreen() override;
    // A close request on the game's windows during a battle.
    static void requestLeave() { leaveRequested_ = true; }
    // A close request from the window system on a game window: during a
    // battle it becomes a request for the options, or is swallowed while a
    // screen of the player's is open. True when the battle took it.
    static bool takeCloseAsLeave(const Game& g);
    // Drops a request the options screen has answered already.
    static void clearLeaveRequest() { leaveRequested_ = false; }

    // How long after the end of a wait the next one still counts as its next step.
    static constexpr std::chrono::milliseconds kStepGap{20};
    // The shortest time between two looks at the input at the leave points.
    static constexpr std::chrono::milliseconds kLookGap{10};

private:
    bool takeRequest(bool lookNow);

    static int depth_;
    static bool looking_;
    static bool leaveRequested_;
    std::chrono::steady_clock::time_point lastEnd_{};
    bool hasLastEnd_ = false;
    std::chrono::steady_clock::time_point lastLook_{};
    bool hasLastLook_ = false;
};
