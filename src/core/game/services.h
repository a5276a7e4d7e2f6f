#pragma once
// The narrow interfaces through which the core reaches everything outside it:
// the map display, the turn screens and message boxes, sounds, the pause,
// the settings store, the computer opponent and the end of the process.
//
// Every interface's base class is its quiet implementation: every member does
// nothing (or returns a neutral answer). Headless runs use the bases as they
// are; the Qt program and test doubles override what they need.
//
// The core owns every random draw: an animation that draws (torpedo pictures,
// screen shake) is driven by the core, which calls the display only to paint.
#include <cstdint>
#include <string>

class Game;

// The map window and its animations.
class IMapDisplay {
public:
    virtual ~IMapDisplay() = default;
    // Renders the whole scene into the back buffer and shows it.
    virtual void CustomRefresh() {}
    // Shows the back buffer as it is.
    virtual void FlipBuffer() {}
    // Paints one ship's current picture into the back buffer (not shown until FlipBuffer).
    virtual void PaintSingleShipToBuffer(uint8_t /*ship*/) {}
    // Size in pixels of the picture with which the map draws this ship.
    virtual int ShipPicWidth(uint8_t /*ship*/) { return 71; }
    virtual int ShipPicHeight(uint8_t /*ship*/) { return 71; }
    // One frame of a torpedo flight: refresh, then the torpedo picture 0..3 with its top-left at (x, y).
    virtual void TorpedoFrame(float /*x*/, float /*y*/, int /*picture*/) {}
    // One frame of a beam: refresh, then a line from tail to head in `colour` (&H00BBGGRR).
    virtual void BeamFrame(float /*tailX*/, float /*tailY*/, float /*headX*/, float /*headY*/, int32_t /*colour*/) {}
    // One frame 0..13 of the explosion over a ship: the 296 x 296 square of the back buffer
    // centred on the ship's screen point, taken at frame 0, with the explosion picture over
    // it, shown on the window.
    virtual void ExplosionFrame(uint8_t /*ship*/, int /*frame*/) {}
    // One frame of a ship sliding between hexes: paints the ship's picture into the back
    // buffer as a square of its width with its top-left at (x, y), then shows the square
    // `margin` pixels larger on every side.
    virtual void SlideFrame(uint8_t /*ship*/, int16_t /*x*/, int16_t /*y*/, int /*margin*/) {}
    // Rebuilds the back buffer under a sliding ship: backdrop, nearby features, the
    // ship's hex mark, nearby ships and the labels. Nothing is shown.
    virtual void PaintAreaBehindSingleShip(uint8_t /*ship*/) {}
    // Gives byMovingShip's map picture the sprite of its current facing (the
    // helm stays closed).
    virtual void UpdateMovingShipImg() {}
    // The map window's lifetime in a game.
    virtual void ShowMap() {}
    virtual void HideMap() {}
    virtual void UnloadMap() {}
    // Loads the backdrop named by the options (CHANGE BACKDROP, game start).
    virtual void LoadBackdrop() {}
};

// What a fire-result box shows.
struct FireOutputLabels {
    std::string labFiringShipName, labAction, labTargetShipName, labShield, labDammage;
};

// Choice of the no-humans-left box.
enum class NoHumansChoice { Observe, EndGame };

// The turn screens, reports, shell screens and message boxes. Each screen acts
// on the ship its caller stored in the game's selector just before the call.
class IScreens {
public:
    virtual ~IScreens() = default;
    // A notice of the program's own; the box carries the program's title.
    virtual void MessageBox(const std::string& /*text*/) {}
    virtual bool ConfirmOkCancel(const std::string& /*text*/, const std::string& /*title*/) { return true; }

    // The fire-result box: load (placed bottom-right, hidden), set labels, show modally.
    virtual void FireOutput(const FireOutputLabels& /*labels*/) {}
    // Human fire announcement of byFiringShip, with target and weapon choice.
    virtual void HumanAnnounceFire() {}
    // dlgPrepareToAllocate, for byAllocShip; returns when the card closes (the
    // caller plays the closing click).
    virtual void BeginTurnCard() {}
    virtual void PowerDistribution() {}         // for byAllocShip
    virtual void MovementInterface() {}         // helm, for byMovingShip
    virtual void ShipLog() {}                   // dlgLog, for dlgLog_LogShipID
    virtual void StatusReport() {}              // byStatusReportShip
    virtual void ScannersReport() {}            // byScannerShip
    virtual void TacticalReport() {}            // byTacticalShip
    virtual void Repair() {}                    // byRepairShip
    virtual void Charts() {}
    virtual void Cheat() {}
    virtual void Options() {}
    virtual void ControllerScreen() {}
    // The no-humans-left box; OBSERVE shows the options from inside the box.
    virtual NoHumansChoice NoHumansLeft() { return NoHumansChoice::Observe; }
    // dlgLog from the end-of-game screen, from dlgLog_LogShipID: PREVIOUS, NEXT and
    // VIEW SHIP STATUS shown and DONE widened while it is open, hidden again after.
    virtual void EndGameLogs() {}
    // The black full-screen window behind every screen.
    virtual void ShowBackground() {}
    virtual void RefreshBackground() {}
    // Hides the calling dialog before a report and shows it again afterwards.
    virtual void HideCaller() {}
    virtual void ShowCallerAgain() {}
};

// Asynchronous sound. The core tests that the file exists before asking.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays the .wav at `path`, replacing any sound that plays; returns at once.
    virtual void Play(const std::string& /*path*/) {}
};

// Every pause and animation step of the game goes through this one primitive.
class IPacer {
public:
    virtual ~IPacer() = default;
    // Waits `ms` milliseconds keeping the window painted; input waits until the end. ms <= 0 waits nothing.
    virtual void Wait(int /*ms*/) {}
    // Takes the player's request for the options (Esc, held back during the
    // waits, or a close request on the game's windows): true once per request.
    // Asked between two of the computer's moves or shots, in every mode, where
    // no screen of the player is open.
    virtual bool LeaveRequested() { return false; }
    // The same, right before a screen of the player's opens: the input is
    // looked at however little time has passed since the last look, so that a
    // request made just before cannot reach the new screen's windows and be lost.
    virtual bool LeaveRequestedBeforeScreen() { return LeaveRequested(); }
};

// The per-user settings store (application, section, key -> text).
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;
    virtual std::string GetSetting(const std::string& /*app*/, const std::string& /*section*/,
                                   const std::string& /*key*/, const std::string& def) {
        return def;
    }
    // True when the value was stored; false (with the reason in `why`) when the
    // store could not be written.
    virtual bool SaveSetting(const std::string& /*app*/, const std::string& /*section*/, const std::string& /*key*/,
                             const std::string& /*value*/, std::string* /*why*/ = nullptr) {
        return true;
    }
};

// The computer opponent as the turn sequence sees it. The quiet base spends
// nothing, stays put and holds fire.
class IComputerOpponent {
public:
    virtual ~IComputerOpponent() = default;
    virtual void subAI_AllocatePower(Game& /*g*/, uint8_t /*ship*/) {}
    virtual void subAI_MoveShip(Game& /*g*/, uint8_t /*ship*/) {}
    virtual int fnAI_AnnounceFire(Game& /*g*/, uint8_t /*ship*/) { return 0; }
};

// Ending the process (EXIT on the menu, EXIT GAME in the options screen).
class IProcess {
public:
    virtual ~IProcess() = default;
    virtual void EndProcess() {}
};
