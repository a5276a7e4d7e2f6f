#pragma once
// BackgroundForm: the black full-screen window that stays up behind every
// screen of the game and carries the "LOADING..." caption while a game is set up.
#include <QLabel>
#include <QWidget>
#include <functional>

class BackgroundWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundWindow(QWidget* parent = nullptr);

    // Shows the window over the whole screen without asking for the focus,
    // which it never takes.
    void showFullScreen();

    // Whether the window may hold the keyboard: only in a battle without the
    // map (breeding), where it is the only window of the program.
    void setTakesKeyboard(bool on);
    bool takesKeyboard() const;

    // Places the caption in the middle of a screen of the given size.
    void centreCaption(int screenWidthPx, int screenHeightPx);
    void setLoadingVisible(bool visible);

    QLabel* labLoading;
    // Answers a close request from the window system; true keeps the window
    // (the request was taken), false lets it close as any window does.
    std::function<bool()> closeRequest;

protected:
    void closeEvent(QCloseEvent* event) override;
};
