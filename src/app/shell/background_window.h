#pragma once
// The black full-screen window that stays up behind every screen of the game.
#include <QWidget>

class BackgroundWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundWindow(QWidget* parent = nullptr);
};
