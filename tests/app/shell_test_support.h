#pragma once
// Helpers for tests of the shell's screens: the application, scripted answers
// to the shared dialogs, a driver that acts on a modal screen once it runs,
// and a watchdog that closes a forgotten modal screen so a test fails instead
// of hanging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/kit/common_dialog.h"
#include "app/kit/modal_screen.h"
#include "app/shell/shell_env.h"
#include "app/shell/shell_screens.h"
#include "game/game.h"
#include "support/qt_app.h"
#include "support/test_support.h"

namespace shelltest {

inline QApplication& app() { return ensureQtApp(); }

// Answers the shared dialogs from queues and records what was asked.
struct ScriptedDialogs : ICommonDialog {
    std::deque<std::optional<QString>> fileAnswers;
    std::vector<FileRequest> fileRequests;
    std::deque<bool> confirmAnswers;
    std::vector<std::pair<QString, QString>> confirmsAsked;  // text, title
    std::vector<QString> messages;

    std::optional<QString> openFile(const FileRequest& r) override { return nextFile(r); }
    std::optional<QString> saveFile(const FileRequest& r) override { return nextFile(r); }
    // Colour answers in order; cancelled when none is left.
    std::deque<std::optional<QColor>> colourAnswers;
    std::vector<QColor> colourInitials;  // the colour each colour dialog opened with
    std::optional<QColor> chooseColour(const QColor& initial, const QString&) override {
        colourInitials.push_back(initial);
        if (colourAnswers.empty()) return std::nullopt;
        auto a = colourAnswers.front();
        colourAnswers.pop_front();
        return a;
    }
    bool confirmOkCancel(const QString& text, const QString& title) override {
        confirmsAsked.emplace_back(text, title);
        if (confirmAnswers.empty()) {
            ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
            return false;
        }
        const bool a = confirmAnswers.front();
        confirmAnswers.pop_front();
        return a;
    }
    std::vector<QString> messageTitles;
    // Looks at the screen while a message box would be up.
    std::function<void(const QString&)> whileMessageUp;
    void message(const QString& text, const QString& title) override {
        messages.push_back(text);
        messageTitles.push_back(title);
        if (whileMessageUp) whileMessageUp(text);
    }

private:
    std::optional<QString> nextFile(const FileRequest& r) {
        fileRequests.push_back(r);
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
            return std::nullopt;
        }
        auto a = fileAnswers.front();
        fileAnswers.pop_front();
        return a;
    }
};

struct RecordingProcess : IProcess {
    void EndProcess() override { ++ends; }
    int ends = 0;
};

// Runs `action` on the innermost running screen of type T as soon as it shows;
// fails the test when none shows within `timeoutMs`. Once the test that asked
// has ended, it stops without acting.
template <class T>
void whenShown(std::function<void(T&)> action, int timeoutMs = kScreenShownLimitMs) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs, test] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        const auto screens = ModalScreen::running();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
            if (auto* s = dynamic_cast<T*>(*it); s && s->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(*s);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the expected screen was never shown";
        }
    });
    timer->start();
}

// Closes every running modal screen once the one in front has stayed in front
// for `ms` (and again every half second after); the test then fails. A test
// may take long through many screens: only a screen that is never answered
// trips it.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int ms = kModalWatchdogMs) : limitMs_(ms) {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(100);
    }
    ~ModalWatchdog() { EXPECT_FALSE(fired_) << "a modal screen was left open and had to be closed"; }
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    static QWidget* inFront() {
        const auto screens = ModalScreen::running();
        if (QWidget* w = QApplication::activeModalWidget()) return w;
        return screens.isEmpty() ? nullptr : screens.last();
    }
    void look() {
        QWidget* front = inFront();
        if (front != front_.data()) {
            front_ = front;
            clock_.restart();
        }
        if (!front || clock_.elapsed() < (fired_ ? 500 : limitMs_)) return;
        fired_ = true;
        clock_.restart();
        const auto screens = ModalScreen::running();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it) (*it)->finish(ModalScreen::kClosed);
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    }

    const int limitMs_;
    QTimer timer_;
    QElapsedTimer clock_;
    QPointer<QWidget> front_;
    bool fired_ = false;
};

// The map as the shell sees it.
struct ShellMap : IMapDisplay {
    void LoadBackdrop() override { ++backdrops; }
    void UnloadMap() override { ++unloads; }
    int backdrops = 0, unloads = 0;
};

// Turn screens that record the log viewer calls the shell makes.
struct RecordingTurnScreens : IScreens {
    void EndGameLogs() override { logShips.push_back(-1); }
    std::vector<int> logShips;
};

// A game with a temporary data folder, recording services and the shell's screens.
struct ShellFixture : ::testing::Test {
    // `watchdogMs`: how long one screen may stay in front unanswered.
    explicit ShellFixture(int watchdogMs = kModalWatchdogMs)
        : env{(app(), g), dialogs, ShellHooks{}}, screens(env), watchdog(watchdogMs) {
        g.SetProgramFolder(data.path());
        g.svc.settings = &settings;
        g.svc.sound = &sound;
        g.svc.process = &process;
        g.svc.map = &map;
        g.svc.screens = &screens;
        QFile click(QString::fromStdString((data.path() / "Sounds" / "Button_Default.wav").string()));
        click.open(QIODevice::WriteOnly);
        click.write("RIFF");
    }
    int clicks() const {
        int n = 0;
        for (const auto& p : sound.played)
            if (p.find("Button_Default.wav") != std::string::npos) ++n;
        return n;
    }

    TempDataFolder data;
    Game g;
    MemorySettings settings;
    RecordingSound sound;
    RecordingProcess process;
    ShellMap map;
    ScriptedDialogs dialogs;
    ShellEnv env;
    ShellScreens screens;
    ModalWatchdog watchdog;
};

}  // namespace shelltest
