#pragma once
// Helpers for the tests of the helm, the fire dialogs and the weapon choice:
// a game with recording services, ship sounds on disk, and the watchdog that
// closes a forgotten modal screen.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <string>

#include "app/kit/widgets.h"
#include "shell_test_support.h"
#include "support/battle_support.h"
#include "support/test_support.h"

namespace actiontest {

struct ActionFixture : ::testing::Test {
    // The application comes first: the watchdog's timer needs it.
    struct AppFirst {
        AppFirst() { shelltest::app(); }
    } appFirst;

    ActionFixture() {
        g.SetProgramFolder(dir.path());
        g.svc.map = &map;
        g.svc.screens = &screens;
        g.svc.sound = &sound;
        g.svc.pacer = &pacer;
        g.iScreenWidthPx = 1024;
        g.iScreenHeightPx = 768;
    }
    // Gives ships 0..n-1 a button sound "click<i>" on disk.
    void withSounds(int n) { GiveShipsSounds(g, dir.path(), n); }
    // How many times ship i's button sound played.
    int clicks(int i) const {
        const auto names = SoundNames(sound.played);
        return static_cast<int>(std::count(names.begin(), names.end(), "click" + std::to_string(i)));
    }
    int defaultClicks() const {
        const auto names = SoundNames(sound.played);
        return static_cast<int>(std::count(names.begin(), names.end(), "Button_Default"));
    }
    void writeDefaultClick() {
        const std::vector<uint8_t> riff = {'R', 'I', 'F', 'F'};
        recio::writeOverFile(dir.path() / "Sounds" / "Button_Default.wav", riff);
    }

    TempDataFolder dir;
    Game g;
    TurnMap map;
    TurnScreens screens;
    RecordingSound sound;
    RecordingPacer pacer;
    shelltest::ModalWatchdog watchdog;
};

// The face colour a button shows, read from its rendered image away from the caption.
inline QColor renderedFace(QWidget* b) {
    const QImage img = b->grab().toImage();
    return img.pixelColor(3, img.height() / 2);
}

}  // namespace actiontest
