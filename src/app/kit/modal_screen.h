#pragma once
// A screen shown modally by a loop of its own: exec() returns only when the
// screen calls finish(), so the screen may hide itself, show a report and show
// itself again without ending its caller's wait (a hidden QDialog would end
// its exec()).
//
// Keys: Enter presses the focused button, or else the default button; Esc
// presses the cancel button. Every other key, and Enter or Esc when the
// screen has no such button, goes to keyDown() with the game's key code.
// Controls pass on the keys they do not use, so keyDown() also sees those;
// screenHoldsFocus() tells whether the screen itself has the keyboard focus.
#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QEventLoop;

class ModalScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kClosed = -1;  // result when the window was closed without finishing

    explicit ModalScreen(QWidget* parent = nullptr);
    ~ModalScreen() override;

    // Shows the screen modally and waits until finish(); returns its result.
    int exec();
    // Ends exec() with `result` and hides the screen. Safe to call more than once.
    void finish(int result = 0);
    bool isRunning() const { return loop_ != nullptr; }
    int result() const { return result_; }

    // Centres the screen on a screen of the given size in pixels.
    void centreOn(int screenWidthPx, int screenHeightPx);

    void setDefaultButton(QAbstractButton* b) { defaultButton_ = b; }
    void setCancelButton(QAbstractButton* b) { cancelButton_ = b; }
    QAbstractButton* defaultButton() const { return defaultButton_; }
    QAbstractButton* cancelButton() const { return cancelButton_; }

    // The picture painted over the whole screen; a drawn backdrop when null.
    void setBackgroundPicture(const QPixmap& p);
    const QPixmap& backgroundPicture() const { return background_; }

    // Screens inside exec(), innermost last.
    static QList<ModalScreen*> running();

    // The window that holds the keyboard while no screen is up (the map). A
    // closing screen gives the keyboard to it, while it is shown, when the
    // window that had it cannot hold it (hidden, or refusing the focus).
    static void setKeyboardHome(QWidget* w);

    // True when a close from outside (Alt+F4, the window manager's close, a
    // close() call) cannot end the running screen.
    bool endsOnlyThroughControls() const { return ownControlsOnly_; }

protected:
    // A key that reached the screen and that no button took.
    virtual void keyDown(int /*keyCode*/, int /*shiftMask*/) {}
    // Called once when the screen finishes (the original's unload).
    virtual void finishing(int /*result*/) {}
    // The window is being closed from outside; the default finishes with kClosed.
    virtual void closeRequested() { finish(kClosed); }
    // The screen ends only through its own buttons and keys: a close from
    // outside leaves it running and changes nothing.
    void setEndsOnlyThroughControls(bool on = true) { ownControlsOnly_ = on; }
    // A close from the window system (Alt+F4, the task bar's close) leaves the
    // running screen as it is; the program's own closes still reach closeRequested().
    void setIgnoresWindowSystemClose(bool on = true) { ignoreWindowSystemClose_ = on; }
    // Paints the background when there is no picture.
    virtual void paintBackdrop(QPainter& p);

    bool screenHoldsFocus() const;

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QEventLoop* loop_ = nullptr;
    int result_ = 0;
    bool finished_ = false;
    bool ownControlsOnly_ = false;
    bool ignoreWindowSystemClose_ = false;
    QPointer<QAbstractButton> defaultButton_, cancelButton_;
    QPixmap background_;
};
