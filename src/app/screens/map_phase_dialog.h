#pragma once
// The small dialogs of the map phases (helm, fire announcement, target and
// weapon choice): borderless black boxes flush in the bottom-right corner of
// the screen over the map window, with the edge-scroll timer that moves the
// map while the cursor touches a screen edge and centres it on the dialog's
// ship while the middle mouse button is held.
#include <QColor>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "app/kit/modal_screen.h"

class Game;
class QPainter;
class QPushButton;
class QTimer;

class MapPhaseDialog : public ModalScreen {
    Q_OBJECT
public:
    // The timer runs at about the system tick.
    static constexpr int kTickMs = 15;

    explicit MapPhaseDialog(Game& g, QWidget* parent = nullptr);

    // One tick of the edge-scroll timer. Does nothing while the dialog is
    // hidden or covered by another screen, and while a pause or an animation
    // step waits.
    void tick();
    QTimer* edgeTimer() const { return timer_; }

    // Where the cursor is on the screen and whether the middle button is held;
    // tests replace them.
    std::function<QPoint()> cursorPos;
    std::function<bool()> middleButtonDown;

protected:
    // The ship the map centres on.
    virtual uint8_t scrollShip() const = 0;
    void paintBackdrop(QPainter& p) override;

    // Puts the dialog flush in the bottom-right corner of the screen.
    void placeBottomRight();
    // Shows the dialog again after it hid itself for a report.
    void showAgain();

    Game& g_;

private:
    QTimer* timer_;
};

namespace actionui {

// A button with a face colour; its caption is black or white, whichever reads
// on the face. Disabled, its edge is dashed and its face dims, unless the face
// shows a status (widgets::markStatusFace): that face stays and its caption greys.
void setFace(QPushButton* b, const QColor& face);
QColor faceOf(const QPushButton* b);
// A button in the dialogs' button font with a face colour; its caption is
// drawn fitted to its width (a FitButton).
QPushButton* makeButton(QWidget* parent, const QString& caption, int x, int y, int w, int h, const QColor& face,
                        double points = 12);
// The same for a button whose face shows a status: disabled, it keeps its face
// and greys its caption; its focus shows inside its edge.
QPushButton* makeStatusButton(QWidget* parent, int x, int y, int w, int h, const QColor& face, double points = 12);
// A grey frame line `width` pixels wide centred on the rectangle's edges.
void paintFrame(QPainter& p, const QRect& r, int width = 5);

// Colours the dialogs use (&HBBGGRR values of the game).
QColor buttonFace();    // &HECC0BD
QColor chosenFace();    // &HC0FFFF
QColor commandFace();   // &H47A0D6
QColor infoText();      // &H3EB8F2
QColor frameGrey();     // &H808080

}  // namespace actionui
