// The key-code table, key preview, the modal runner and closing every window.
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/kit/key_codes.h"
#include "app/kit/key_preview.h"
#include "app/shell/unload_all_forms.h"
#include "shell_test_support.h"

namespace {

using namespace shelltest;

// Each row pairs a Qt key and its modifiers with the expected game code. Keypad 5 gives 101 while
// the top-row 5 gives 53, yet keypad Home stays 36. Shift+! gives 49, the same code as the top-row
// 5 gives 53 pattern for digits, and Ctrl or Shift leaves a letter's code as it is (Ctrl+F is 70).
// An unknown key gives 0, and the Shift key itself gives 16.
TEST(KeyCodes, TranslateQtKeysToTheGameCodes) {
    const std::tuple<int, Qt::KeyboardModifiers, int> cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, 27},     {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},  {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Insert, Qt::NoModifier, 45},     {Qt::Key_PageUp, Qt::NoModifier, 33},
        {Qt::Key_PageDown, Qt::NoModifier, 34},   {Qt::Key_Home, Qt::NoModifier, 36},
        {Qt::Key_End, Qt::NoModifier, 35},        {Qt::Key_Left, Qt::NoModifier, 37},
        {Qt::Key_Down, Qt::NoModifier, 40},       {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F5, Qt::NoModifier, 116},        {Qt::Key_F11, Qt::ShiftModifier, 122},
        {Qt::Key_N, Qt::NoModifier, 78},          {Qt::Key_F, Qt::ControlModifier, 70},
        {Qt::Key_C, Qt::ShiftModifier, 67},       {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_5, Qt::KeypadModifier, 101},     {Qt::Key_Home, Qt::KeypadModifier, 36},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},  {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_unknown, Qt::NoModifier, 0},     {Qt::Key_Shift, Qt::ShiftModifier, 16},
    };
    // The streamed Qt key value names the failing row, since the bare expectation would not say
    // which case broke.
    for (const auto& [key, mods, code] : cases) EXPECT_EQ(keys::toKeyCode(key, mods), code) << "Qt key " << key;
}

// Shift, Control and Alt are separate bits 1, 2 and 4, and the keypad flag adds nothing. So
// Shift|Alt|Keypad gives 1 + 4 = 5.
TEST(KeyCodes, ModifierMask) {
    EXPECT_EQ(keys::toShiftMask(Qt::NoModifier), 0);
    EXPECT_EQ(keys::toShiftMask(Qt::ShiftModifier), 1);
    EXPECT_EQ(keys::toShiftMask(Qt::ControlModifier), 2);
    EXPECT_EQ(keys::toShiftMask(Qt::AltModifier), 4);
    EXPECT_EQ(keys::toShiftMask(Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 5);
}

// The callback gets the game code and shift mask for each key, and returning true takes the key
// from the focused control. The line edit is created after the preview and its keys are still
// seen, so the preview covers children added later.
TEST(KeyPreview, SeesEveryKeyOnceBeforeTheFocusedControl) {
    app();
    QWidget screen;
    auto* list = new QListWidget(&screen);
    list->addItems({"a", "b", "c"});
    list->setCurrentRow(1);
    std::vector<std::pair<int, int>> seen;
    KeyPreview preview(&screen, [&](int code, int shift) {
        seen.emplace_back(code, shift);
        return code == 36;  // Home is taken by the screen
    });
    auto* later = new QLineEdit(&screen);  // added after the preview
    screen.show();

    QTest::keyClick(list, Qt::Key_Home);
    // Home gave 36, the callback returned true, so the row stays at 1.
    EXPECT_EQ(list->currentRow(), 1);  // the list never saw Home
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);  // not taken: the list acts
    QTest::keyClick(list, Qt::Key_F1, Qt::ControlModifier);  // unused by the list, passed up: still once
    QTest::keyClick(later, Qt::Key_Delete, Qt::ShiftModifier);
    // The modifier keys arrive as presses of their own, as they do from a keyboard.
    const std::vector<std::pair<int, int>> expected{{36, 0}, {40, 0}, {17, 2}, {112, 2}, {16, 1}, {46, 1}};
    // Ctrl+F1 first reports the Control press as 17 with mask 2, then F1 as 112 with mask 2. F1
    // appears once even though the list passes it on to its parent. Shift+Delete in the later line
    // edit gives 16 then 46, both with mask 1.
    EXPECT_EQ(seen, expected);
}

// A screen that reports the keys reaching it.
class ProbeScreen : public ModalScreen {
public:
    // Codes handed to keyDown, in arrival order.
    std::vector<int> keys;
    // Exposes the protected screenHoldsFocus so the tests can check which widget has the focus.
    bool holdsFocus() const { return screenHoldsFocus(); }

protected:
    void keyDown(int code, int) override { keys.push_back(code); }
};

// Hiding leaves exec waiting, and the nested exec returns 0 at once. The first finish value, 7, is
// what the outer exec returns; finish(9) is ignored. After that the screen is hidden and not
// running, and the running list is empty.
TEST(ModalScreen, HidingDoesNotEndTheWaitOnlyFinishDoes) {
    app();
    ModalWatchdog watchdog;
    ProbeScreen s;
    int steps = 0;
    whenShown<ProbeScreen>([&](ProbeScreen& p) {
        p.hide();
        QTimer::singleShot(20, [&] {
            EXPECT_TRUE(p.isRunning());
            p.show();
            ++steps;
            // A second exec while waiting returns at once instead of nesting forever.
            EXPECT_EQ(p.exec(), 0);
            p.finish(7);
            p.finish(9);  // a second finish changes nothing
        });
    });
    EXPECT_EQ(s.exec(), 7);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(s.isRunning());
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(ModalScreen::running().isEmpty());
}

// Enter in the line edit presses the default button, and Enter on the focused OTHER presses OTHER
// instead. X with the screen focused reaches keyDown as 88, and Esc in the field presses CANCEL,
// whose handler ends the wait. Return and Escape never reach keyDown, so keys holds only 88.
TEST(ModalScreen, EnterPressesTheFocusedOrDefaultButtonAndEscTheCancelButton) {
    app();
    ModalWatchdog watchdog;
    ProbeScreen s;
    auto* ok = new QPushButton("OK", &s);
    auto* other = new QPushButton("OTHER", &s);
    auto* field = new QLineEdit(&s);
    auto* cancel = new QPushButton("CANCEL", &s);
    s.setDefaultButton(ok);
    s.setCancelButton(cancel);
    std::vector<std::string> pressed;
    QObject::connect(ok, &QPushButton::clicked, [&] { pressed.push_back("ok"); });
    QObject::connect(other, &QPushButton::clicked, [&] { pressed.push_back("other"); });
    QObject::connect(cancel, &QPushButton::clicked, [&] {
        pressed.push_back("cancel");
        s.finish(0);
    });
    whenShown<ProbeScreen>([&](ProbeScreen& p) {
        field->setFocus();
        EXPECT_FALSE(p.holdsFocus());
        QTest::keyClick(field, Qt::Key_Return);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Return);
        p.setFocus();
        EXPECT_TRUE(p.holdsFocus());
        QTest::keyClick(&p, Qt::Key_X);
        QTest::keyClick(field, Qt::Key_Escape);
    });
    s.exec();
    EXPECT_EQ(pressed, (std::vector<std::string>{"ok", "other", "cancel"}));
    EXPECT_EQ(s.keys, std::vector<int>{88});
}

TEST(ModalScreen, AWindowClosedFromOutsideEndsTheWait) {
    app();
    ModalWatchdog watchdog;
    ProbeScreen s;
    whenShown<ProbeScreen>([](ProbeScreen& p) { p.close(); });
    // A close() from outside the buttons makes exec return kClosed rather than a finish value.
    EXPECT_EQ(s.exec(), ModalScreen::kClosed);
}

// A window that will not close.
class Stubborn : public QWidget {
public:
    // Counts close events received, so a test can see how many times closing was tried.
    int attempts = 0;

protected:
    // Ignoring the event keeps the window open on every close attempt.
    void closeEvent(QCloseEvent* e) override {
        ++attempts;
        e->ignore();
    }
};

// With ordinary windows both are hidden. With one that refuses, the call sends it a single close,
// as attempts == 1 shows, and returns with that window still visible.
TEST(UnloadAllForms, ClosesEveryWindowAndStopsAtOneThatRefuses) {
    app();
    QWidget a, b;
    a.show();
    b.show();
    subUnloadAllForms();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());

    Stubborn stubborn;
    QWidget c;
    stubborn.show();
    c.show();
    subUnloadAllForms();  // returns instead of trying forever
    EXPECT_TRUE(stubborn.isVisible());
    EXPECT_EQ(stubborn.attempts, 1);
}

}  // namespace
