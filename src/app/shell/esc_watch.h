#pragma once
// Esc during a battle, taken where the window system hands it over.
//
// A key goes to the window that has the keyboard when it is pressed. Pressed
// while the computer acts, Esc reaches the background or the map window; when
// a screen of the player's opens before the program reads the key, that window
// is blocked by the screen and the toolkit drops the key before any event
// object exists. The watch looks at the window system's own key events (X11)
// instead: an Esc on a window of the program that is not a shown modal screen
// or box becomes a request for the options. With no screen up, the next point
// between two actions takes it; with a screen of the player's up, the options
// open over that screen as soon as its own loop runs again (never inside a
// wait or while a point looks at the input). Every other key goes its usual way.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class Game;
class ModalScreen;
class QWindow;

class BattleEscWatch : public QObject {
public:
    // Watches from now until destroyed: the length of the battle. A request
    // still waiting when it ends is dropped.
    explicit BattleEscWatch(Game& g);
    ~BattleEscWatch() override;
    BattleEscWatch(const BattleEscWatch&) = delete;
    BattleEscWatch& operator=(const BattleEscWatch&) = delete;

    // An Esc press that the window system gave to `w`. True when the watch took
    // it (the key then goes no further); false leaves it to `w`.
    bool escapeTo(QWindow* w);

    // True while a press waits to be answered over a screen.
    bool answerWaits() const { return !over_.isNull(); }

    // How soon a deferred answer is tried again.
    static constexpr int kRetryMs = 10;

private:
    class NativeKeys;
    void answer();

    Game& g_;
    QTimer answerTimer_;
    QPointer<ModalScreen> over_;  // the screen the options are to open over
    std::unique_ptr<NativeKeys> native_;
};
