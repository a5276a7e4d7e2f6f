/*
 * Checks how fire between two ships is resolved and announced, driving
 * `modMainModule::subResolveFire` and `fnHumanAnnounceFire` with scripted random draws and
 * recording map, screen, sound and wait services. `RollDice` answers each d100 from a list and
 * every other draw from the middle of its range, and it keeps every range asked for. `FireFixture`
 * places two ships one hex apart, arms the firer through `tube` and `beam`, and reads the ships'
 * logs by tag. The tests check firing order, spent power and fired flags, the choice of shield,
 * the hit threshold, the texts in the result boxes, plasma damage, the effect of mode and
 * animations, and exact draw and event sequences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "rules/animations.h"
#include "rules/fire.h"
#include "support/recording_view.h"
#include "support/test_support.h"

namespace {

// Rolls are scripted (d100 = fnRandom(99) + 1); every other draw answers the
// middle of its range: no deviation, no beam offset, torpedo picture 1, no jolt,
// a 300 ms wait in OBSERVE.
class RollDice : public IRandomScript {
public:
    // Rolls are used from the front, in the order they are listed.
    RollDice(std::initializer_list<int> rolls) : rolls_(rolls) {}
    double next(double n) override {
        // Every range is recorded, d100 included, so a test can compare the full draw sequence.
        asked.push_back(n);
        // Any range other than 99 gets floor(n / 2): 30 gives 15, 6 gives 3, 3 gives 1.
        if (n != 99) return std::floor(n / 2);
        // Running out of rolls throws, so an extra d100 the test did not expect fails loudly.
        if (rolls_.empty()) throw std::runtime_error("RollDice: no roll left");
        const int r = rolls_.front();
        rolls_.erase(rolls_.begin());
        // A roll r is answered as r - 1: a roll of 80 returns 79, because the d100 adds one.
        return checkedScriptedDraw(n, r - 1, used_++, "RollDice (a roll less one)");
    }
    // Counts draws of one range, such as the 18s of the shake or the 100s of the OBSERVE wait.
    size_t count(double n) const { return static_cast<size_t>(std::count(asked.begin(), asked.end(), n)); }
    std::vector<double> asked;

private:
    std::vector<int> rolls_;
    size_t used_ = 0;
};

// Valor (0) faces up at (20, 30); Raider (1) is the hex straight ahead: range 1,
// chart 1 hits on 80, and Raider's aft shield (index 4, "SHIELD 5") faces Valor.
// With 71-pixel pictures the framing puts Valor at (511, 434) and Raider at
// (511, 334) on the screen.
struct FireFixture {
    TempDataFolder tmp;
    Game g;
    EventLog log;
    // View, screens, sound and waits all write to the same `log`, which gives one ordered event
    // list across the services.
    RecordingView view{g, log};
    EventScreens screens{log};
    RecordingSoundNames sound{log};
    RecordingWaits waits{log};
    ShipFixture firer{g, 0};
    ShipFixture target{g, 1};

    // Mode 0 shows the boxes, mode 1 is OBSERVE and mode 2 is the mode that logs no torpedo miss.
    // By default there are no animations and the box option is on.
    FireFixture(uint8_t mode = 0, bool animations = false, bool box = true) {
        // The sound files the two ships name are written with one byte each.
        for (const char* n : {"ftorp", "fbeam", "tpain"}) std::ofstream(tmp.path() / "Sounds" / (std::string(n) + ".wav")) << "x";
        g.SetProgramFolder(tmp.path());
        g.svc.map = &view;
        g.svc.screens = &screens;
        g.svc.sound = &sound;
        g.svc.pacer = &waits;
        g.byGameMode = mode;
        g.optShowWeaponAnimations = animations;
        g.optShowWeaponFireOutputDialog = box;
        g.iTurnNumber = 2;
        firer.name("Valor").at(20, 30, 2).side(0);
        firer.ship().TorpSound = "ftorp";
        firer.ship().BeamSound = "fbeam";
        firer.ship().BeamColor = 0x00FF00;
        firer.ship().WeaponTargetID = 1;
        target.name("Raider").at(20, 28, 2).side(1).maxShield(30).shields({20, 20, 20, 20, 20, 20});
        target.ship().PainSound = "tpain";
    }
    // An armed, ordered tube / a powered, ordered beam in the next mount.
    void tube(uint8_t damage, uint8_t chart = 1, bool ordered = true) {
        // `m` is the mount count before the new tube is added, so it is the new mount's index: two
        // calls give mounts 0 and 1.
        const uint8_t m = firer.ship().Torps;
        firer.torp(2, chart, 2, damage);
        firer.ship().LetCurTorpPwr(m, 2);
        firer.ship().LetTorpToFire(m, ordered);
    }
    void beam(uint8_t power, uint8_t chart = 1, bool ordered = true, uint8_t plus1 = 0) {
        const uint8_t m = firer.ship().Beams;
        firer.beam(2, chart, 255, plus1);
        firer.ship().LetCurBeamPwr(m, power);
        firer.ship().LetBeamToFire(m, ordered);
    }
    // The script applies only to this call and is removed afterwards, so later draws are not
    // scripted.
    void resolve(IRandomScript& dice) {
        g.dice.setScript(&dice);
        modMainModule::subResolveFire(g, 0, 1);
        g.dice.setScript(nullptr);
    }
    static std::vector<std::string> texts(const ShipClass& s, const std::string& tag) {
        std::vector<std::string> out;
        for (const auto& l : s.LogLines())
            if (l.find(tag) != std::string::npos) out.push_back(l.substr(10));
        return out;
    }
    std::vector<std::string> fireLog() const { return texts(g.Ships[0], "[FIRE]"); }
    std::vector<std::string> shieldLog() const { return texts(g.Ships[1], "[SHLD]"); }
};

}  // namespace

// With status 8 nothing happens: no event, draw, log line, spent power, fired flag or map scroll.
// Statuses 1, 2 and 4 still fire both weapons. In every case `byFiringShip` is reset from 7 to 0.
TEST(ResolveFire, FirerOutOfPlayResolvesNothing) {
    for (uint8_t status : {8, 1, 2, 4}) {
        FireFixture f(0, true);
        f.tube(8);
        f.beam(3);
        f.firer.ship().Status = status;
        f.g.byFiringShip = 7;
        RollDice dice{10, 10};
        f.resolve(dice);
        EXPECT_EQ(f.g.byFiringShip, 0) << int(status);
        if (status == 8) {
            EXPECT_TRUE(f.log.events.empty());
            EXPECT_TRUE(dice.asked.empty());
            EXPECT_TRUE(f.fireLog().empty());
            EXPECT_EQ(f.g.Ships[0].GetCurTorpPwr(0), 2);
            EXPECT_EQ(f.g.Ships[0].GetCurBeamPwr(0), 3);
            EXPECT_FALSE(f.g.bTorpFired[0][0]);
            EXPECT_FALSE(f.g.bBeamFired[0][0]);
            EXPECT_EQ(f.g.iMapOffsetX, 0);
        } else {
            EXPECT_EQ(f.fireLog().size(), 2u) << int(status);
            EXPECT_EQ(f.g.Ships[0].GetCurBeamPwr(0), 0);
        }
    }
}

// The weapons are added as beam, tube, unordered tube, beam, yet the torpedo fires first. The
// rolls 10, 95 and 10 are a torpedo hit, a beam 1 miss and a beam 2 hit; the unordered tube keeps
// its power of 2 and stays unfired.
TEST(ResolveFire, TubesBeforeBeamsAndEveryOrderedWeaponIsSpent) {
    FireFixture f;
    f.g.optShowWeaponFireOutputDialog = false;
    f.beam(3);
    f.tube(8);
    f.tube(8, 1, false);
    f.beam(4);
    RollDice dice{10, 95, 10};
    f.resolve(dice);
    EXPECT_EQ(f.fireLog(), (std::vector<std::string>{"[FIRE]Firing Torpedo 1 at Raider: 8 damage",
                                                     "[FIRE]Firing Beam 1 at Raider: Miss",
                                                     "[FIRE]Firing Beam 2 at Raider: 4 damage"}));
    // Beam end points are drawn even with animations off: a miss by 15, a hit's offsets.
    EXPECT_EQ(dice.asked, (std::vector<double>{99, 99, 30, 99, 6, 6}));
    const ShipClass& s = f.g.Ships[0];
    EXPECT_EQ(s.GetCurTorpPwr(0), 0);
    EXPECT_EQ(s.GetCurTorpPwr(1), 2);
    EXPECT_EQ(s.GetCurBeamPwr(0), 0);
    EXPECT_EQ(s.GetCurBeamPwr(1), 0);
    EXPECT_TRUE(f.g.bTorpFired[0][0]);
    EXPECT_FALSE(f.g.bTorpFired[0][1]);
    EXPECT_TRUE(f.g.bBeamFired[0][0]);
    EXPECT_TRUE(f.g.bBeamFired[0][1]);
    EXPECT_TRUE(s.GetTorpToFire(0));  // orders stay for the fire step to clear
    EXPECT_TRUE(s.GetBeamToFire(1));
    EXPECT_TRUE(f.screens.boxes.empty());  // filled but never shown
}

// Shield 5 holds 5 points: the first 8-point torpedo breaches it with 8 - 5 = 3 internal damage,
// and the second goes in whole with 8. The other facings stay at 20.
TEST(ResolveFire, OneShieldForTheWholeSalvo) {
    FireFixture f;
    f.target.ship().LetShield(4, 5);
    f.tube(8);
    f.tube(8);
    RollDice dice{1, 1};
    f.resolve(dice);
    EXPECT_EQ(f.shieldLog(), (std::vector<std::string>{"[SHLD]Facing 5 hit for 8 damage: Shield breached (3 internal damage)",
                                                       "[SHLD]Facing 5 hit for 8 damage: Shield breached (8 internal damage)"}));
    for (uint8_t i : {0, 1, 2, 3, 5}) EXPECT_EQ(f.g.Ships[1].GetShield(i), 20);
    ASSERT_EQ(f.screens.boxes.size(), 2u);
    EXPECT_EQ(f.screens.boxes[1].labShield, "SHIELD 5 HIT");
}

// The shield facing the firer is worked out once, before the first roll: equal
// shields on a sector boundary draw once, a firer in the target's own hex draws
// three times and the last draw decides; every shot then hits that shield.
TEST(ResolveFire, ShieldTieDrawsComeBeforeTheFirstRoll) {
    struct Case {
        const char* what;
        // A target at x 16 sits on a sector boundary relative to Valor; at x 20, with stacking
        // allowed, it shares Valor's hex.
        int16_t targetX;                // the target faces up; Valor stands at (20, 30)
        std::vector<double> tieDraws;
        std::vector<int16_t> shields;
        int shield;                     // hit shield, 1..6
    };
    const std::vector<int16_t> equal = {20, 20, 20, 20, 20, 20};
    // Where one candidate shield is stronger, no tie draw is made and `tieDraws` is empty.
    const Case cases[] = {
        {"boundary, draw 0", 16, {0}, equal, 3},
        {"boundary, draw 1", 16, {1}, equal, 4},
        {"boundary, stronger shield", 16, {}, {20, 20, 20, 25, 20, 20}, 4},
        {"own hex, last draw 0", 20, {1, 1, 0}, equal, 3},
        {"own hex, last draw 1", 20, {0, 0, 1}, equal, 4},
        {"own hex, stronger shield", 20, {}, {20, 20, 20, 20, 25, 20}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FireFixture f;
        f.g.optStackingAllowed = true;
        f.target.at(c.targetX, 30, 2);
        for (uint8_t i = 0; i < 6; ++i) f.target.ship().LetShield(i, c.shields[i]);
        f.firer.ship().SkillBonus_HelmMod = 10;  // a roll of 1 hits even in the same hex
        f.tube(8);
        f.beam(3);
        ScriptedRandom dice;
        for (double d : c.tieDraws) dice.push(d);
        // Each 0 becomes a roll of 1 (0 + 1), and each 3 is the middle of a beam offset draw of
        // range 6.
        for (double d : {0, 0, 3, 3}) dice.push(d);  // two rolls of 1, no beam offset
        f.g.dice.setScript(&dice);
        modMainModule::subResolveFire(f.g, 0, 1);
        f.g.dice.setScript(nullptr);

        // Each tie draw has range 1 and comes before the two d100 rolls and the two offset draws.
        std::vector<double> asked(c.tieDraws.size(), 1);
        asked.insert(asked.end(), {99, 99, 6, 6});
        EXPECT_EQ(dice.asked, asked);
        const std::string hit = "[SHLD]Facing " + std::to_string(c.shield) + " hit for ";
        ASSERT_EQ(f.shieldLog().size(), 2u);
        // `rfind(hit, 0) == 0` tests that the line starts with `hit`.
        for (const auto& line : f.shieldLog()) EXPECT_EQ(line.rfind(hit, 0), 0u) << line;
        ASSERT_EQ(f.screens.boxes.size(), 2u);
        for (const auto& box : f.screens.boxes) EXPECT_EQ(box.labShield, "SHIELD " + std::to_string(c.shield) + " HIT");
    }
}

TEST(ResolveFire, RollEqualToTheChanceHits) {
    struct Case {
        uint8_t chart, status;
        int roll;
        bool hit;
    };
    // On chart 1 with status 0 a roll of 80 hits and 81 misses; chart 3 hits even on 100; status 1
    // lowers the limit to 70; statuses 2 and 3 miss even on a roll of 1.
    const Case cases[] = {
        {1, 0, 80, true}, {1, 0, 81, false}, {3, 0, 100, true}, {1, 1, 70, true},
        {1, 1, 71, false}, {1, 2, 1, false}, {1, 3, 1, false},
    };
    for (const auto& c : cases) {
        FireFixture f;
        f.tube(8, c.chart);
        f.firer.ship().LetbyStatus_Torp(0, c.status);
        RollDice dice{c.roll};
        f.resolve(dice);
        EXPECT_EQ(f.fireLog().at(0), std::string("[FIRE]Firing Torpedo 1 at Raider: ") + (c.hit ? "8 damage" : "Miss"))
            << "chart " << int(c.chart) << " status " << int(c.status) << " roll " << c.roll;
        // The tube is spent and marked fired whether it hits or not.
        EXPECT_EQ(f.g.Ships[0].GetCurTorpPwr(0), 0);
        EXPECT_TRUE(f.g.bTorpFired[0][0]);
    }
}

TEST(ResolveFire, FireResultBoxTexts) {
    FireFixture f;
    // Rolls of 1 hit with the tube and the first four beams, and the 99 makes beam 5 miss. Beam
    // damage of 0 or 1 reads "POINT", more reads "POINTS", while the torpedo box says "1 POINTS".
    f.tube(1);
    f.beam(0);
    f.beam(1);
    f.beam(2);
    f.beam(255, 1, true, 1);  // 255 + 1 held at 255
    f.beam(5);
    RollDice dice{1, 1, 1, 1, 1, 99};
    f.resolve(dice);
    ASSERT_EQ(f.screens.boxes.size(), 6u);
    const auto& t = f.screens.boxes[0];
    EXPECT_EQ(t.labFiringShipName, "Valor");
    EXPECT_EQ(t.labAction, "TORPEDO 1 FIRED");
    EXPECT_EQ(t.labTargetShipName, "TARGET: Raider");
    EXPECT_EQ(t.labShield, "SHIELD 5 HIT");
    EXPECT_EQ(t.labDammage, "1 POINTS OF DAMAGE");
    const char* beamDamage[] = {"0 POINT OF DAMAGE", "1 POINT OF DAMAGE", "2 POINTS OF DAMAGE", "255 POINTS OF DAMAGE"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.screens.boxes[1 + i].labAction, "BEAM " + std::to_string(i + 1) + " FIRED");
        EXPECT_EQ(f.screens.boxes[1 + i].labDammage, beamDamage[i]);
    }
    const auto& miss = f.screens.boxes[5];
    EXPECT_EQ(miss.labAction, "BEAM 5 FIRED");
    // A miss puts its text in the shield label and leaves the damage label empty.
    EXPECT_EQ(miss.labShield, "BEAM MISSES");
    EXPECT_EQ(miss.labDammage, "");
    EXPECT_EQ(f.fireLog().at(4), "[FIRE]Firing Beam 4 at Raider: 255 damage");
}

// Tubes of damage 253 and 254 are named "Plasma Torpedo", and 253 does 24 damage at range 1. A
// tube of damage 252 is an ordinary torpedo that does 252.
TEST(ResolveFire, PlasmaTorpedoesAreNamedAndTakeTheirDamageByRange) {
    FireFixture f;
    f.tube(253);
    f.tube(254);
    f.tube(252);
    RollDice dice{1, 99, 1};
    f.resolve(dice);
    EXPECT_EQ(f.fireLog(), (std::vector<std::string>{"[FIRE]Firing Plasma Torpedo 1 at Raider: 24 damage",
                                                     "[FIRE]Firing Plasma Torpedo 2 at Raider: Miss",
                                                     "[FIRE]Firing Torpedo 3 at Raider: 252 damage"}));
    EXPECT_EQ(f.screens.boxes[1].labShield, "TORPEDO MISSES");

    // Beyond its table a plasma torpedo hits for 0 (range 9; the helm bonus gives a chance of 10).
    FireFixture far;
    far.target.at(20, 12, 2);
    far.firer.ship().SkillBonus_HelmMod = 10;
    far.tube(253);
    RollDice dice2{10};
    far.resolve(dice2);
    EXPECT_EQ(far.fireLog().at(0), "[FIRE]Firing Plasma Torpedo 1 at Raider: 0 damage");
    EXPECT_EQ(far.screens.boxes.at(0).labDammage, "0 POINTS OF DAMAGE");
    EXPECT_EQ(far.shieldLog().at(0), "[SHLD]Facing 5 hit for 0 damage: Shield holding");
}

TEST(ResolveFire, ModesAndAnimations) {
    for (uint8_t mode : {0, 1, 2}) {
        for (bool animations : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "mode " << int(mode) << " animations " << animations);
            FireFixture f(mode, animations);
            f.tube(8);
            f.tube(8);
            f.beam(3);
            f.beam(3);
            RollDice dice{10, 95, 10, 95};
            f.resolve(dice);
            // Animation runs only outside mode 2 and with the option on. The rolls 10, 95, 10 and
            // 95 give one torpedo hit and one beam hit, so the pain sound plays once in modes 0
            // and 1.
            const bool animate = mode != 2 && animations;
            EXPECT_EQ(f.view.torpedo.empty(), !animate);
            EXPECT_EQ(f.view.beam.empty(), !animate);
            EXPECT_EQ(f.log.count("sound ftorp.wav"), animate ? 2u : 0u);
            EXPECT_EQ(f.log.count("sound fbeam.wav"), animate ? 2u : 0u);
            EXPECT_EQ(f.log.count("sound tpain.wav"), mode != 2 ? 1u : 0u);
            EXPECT_EQ(dice.count(18), animate ? 40u : 0u);  // the shake after the torpedo hit
            EXPECT_EQ(dice.count(100), mode == 1 && animations ? 2u : 0u);
            // Each draw of 100 goes with one 300 ms wait, two in all, only in OBSERVE with
            // animations.
            EXPECT_EQ(std::count(f.waits.waits.begin(), f.waits.waits.end(), 300), mode == 1 && animations ? 2 : 0);
            EXPECT_EQ(f.screens.boxes.size(), mode == 0 ? 4u : 0u);
            // Without animation there are 5 refreshes; the torpedo hit's shake adds 21 of them.
            EXPECT_EQ(f.log.count("refresh"), mode == 2 ? 0u : animate ? 26u : 5u);  // with the shake's 21
            EXPECT_EQ(f.log.count("flip"), mode == 2 ? 0u : 4u);
            const size_t lines = mode == 2 ? 3u : 4u;  // breeding logs no torpedo miss
            EXPECT_EQ(f.fireLog().size(), lines);
            EXPECT_EQ(f.shieldLog().size(), 2u);  // hits apply in every mode
            EXPECT_TRUE(f.g.bTorpFired[0][1] && f.g.bBeamFired[0][1]);
        }
    }
    // With the box option off, mode 0 still shows no box.
    FireFixture quiet(0, true, false);
    quiet.tube(8);
    RollDice dice{10};
    quiet.resolve(dice);
    EXPECT_TRUE(quiet.screens.boxes.empty());
}

TEST(ResolveFire, RecordedDrawSequence) {
    FireFixture f(1, true);
    f.tube(8);
    f.beam(3);
    ScriptedRandom dice;
    dice.push(9);   // roll 10: the torpedo hits
    // `ScriptedRandom` returns the pushed value as it is, so 9 gives the roll of 10.
    dice.push(37);  // OBSERVE wait 287 ms
    for (int i = 0; i < 15; ++i) dice.push(i % 4);  // torpedo pictures, 100 pixels at 7 a step
    // The shake's 40 draws of range 18 alternate between 18 and 0.
    for (int i = 0; i < 40; ++i) dice.push(i % 2 ? 0 : 18);
    dice.push(94);  // roll 95: the beam misses by 15
    dice.push(20);  // deviation +5
    f.g.dice.setScript(&dice);
    modMainModule::subResolveFire(f.g, 0, 1);
    f.g.dice.setScript(nullptr);

    // Comparing `asked` catches any extra draw, and `left() == 0` catches any unused one.
    std::vector<double> asked = {99, 100};
    asked.insert(asked.end(), 15, 3);
    asked.insert(asked.end(), 40, 18);
    asked.insert(asked.end(), {99, 30});
    EXPECT_EQ(dice.asked, asked);
    EXPECT_EQ(dice.left(), 0u);

    std::vector<std::string> events = {"refresh", "refresh", "paint 0", "flip", "wait 287", "sound ftorp.wav"};
    for (int i = 0; i < 15; ++i) events.insert(events.end(), {"torpedo", "wait 14"});
    events.push_back("sound tpain.wav");
    // The shake: 20 refreshes, each followed by a 15 ms wait, then a closing refresh.
    for (int i = 0; i < 20; ++i) events.insert(events.end(), {"refresh", "wait 15"});
    events.push_back("refresh");
    events.push_back("sound fbeam.wav");
    const std::string beamWait = "wait " + std::to_string(modMyGraphics::kBeamFrameMs);
    for (int i = 0; i < 44; ++i) events.insert(events.end(), {std::string("beam"), beamWait});  // 434 pixels at 10 a step
    events.insert(events.end(), {"refresh", "paint 0", "flip"});
    EXPECT_EQ(f.log.events, events);

    EXPECT_EQ(f.view.torpedo.back(), (std::vector<float>{511, 334, 2}));
    // The torpedo starts 7 pixels up from Valor at 434 and ends on Raider at (511, 334). The third
    // value is the picture: i % 4 gives 0 for the first step and 2 for the fifteenth.
    EXPECT_EQ(f.view.torpedo.front(), (std::vector<float>{511, 427, 0}));
    // The beam ends at Raider's x of 511 plus the +5 deviation.
    EXPECT_EQ(f.view.beam.back()[2], 516);
    EXPECT_EQ(f.view.beam.back()[3], 0);
    EXPECT_EQ(f.view.beamColours.back(), 0x00FF00);
    // The third refresh is the shake's first; it is offset from the framed scroll by (+9, -9).
    EXPECT_EQ(f.view.refreshOffsets[2], (std::pair<int, int>{-424 + 9, -1080 - 9}));
    EXPECT_EQ(f.g.iMapOffsetX, -424);  // the scroll stays where the framing put it
    EXPECT_EQ(f.g.iMapOffsetY, -1080);
    EXPECT_EQ(f.fireLog(), (std::vector<std::string>{"[FIRE]Firing Torpedo 1 at Raider: 8 damage",
                                                     "[FIRE]Firing Beam 1 at Raider: Miss"}));
    EXPECT_EQ(f.g.Ships[0].LogLines().back().substr(0, 10), "02.1.002  ");
}

// With no ordered weapon the map is still framed, but mode 0 refreshes only once, mode 2 shows
// nothing and no draw is made.
TEST(ResolveFire, NoOrderedWeaponOnlyFramesTheMap) {
    for (uint8_t mode : {0, 2}) {
        FireFixture f(mode, true);
        f.tube(8, 1, false);
        RollDice dice{};
        f.resolve(dice);
        EXPECT_EQ(f.log.events, mode == 0 ? std::vector<std::string>{"refresh"} : std::vector<std::string>{});
        EXPECT_EQ(f.g.iMapOffsetX, -424);
        EXPECT_EQ(f.g.iMapOffsetY, -1080);
        EXPECT_TRUE(dice.asked.empty());
    }
}

// One dice script serves both calls, so Raider's return fire takes the second roll. `byFiringShip`
// ends as the last firer, 1. Raider's aft shield drops to 20 - 8 = 12 and Valor's fore shield to
// 20 - 6 = 14.
TEST(ResolveFire, TwoShipsFiringAtEachOtherBothResolve) {
    FireFixture f;
    f.tube(8);
    f.target.torp(8, 1, 2, 6);
    f.target.ship().LetCurTorpPwr(0, 2);
    f.target.ship().LetTorpToFire(0, true);
    f.firer.shields({20, 20, 20, 20, 20, 20});
    RollDice dice{1, 1};
    f.g.dice.setScript(&dice);
    modMainModule::subResolveFire(f.g, 0, 1);
    modMainModule::subResolveFire(f.g, 1, 0);
    f.g.dice.setScript(nullptr);
    EXPECT_EQ(f.g.byFiringShip, 1);
    EXPECT_EQ(f.fireLog(), std::vector<std::string>{"[FIRE]Firing Torpedo 1 at Raider: 8 damage"});
    EXPECT_EQ(FireFixture::texts(f.g.Ships[1], "[FIRE]"), std::vector<std::string>{"[FIRE]Firing Torpedo 1 at Valor: 6 damage"});
    EXPECT_EQ(f.g.Ships[1].GetShield(4), 12);
    EXPECT_EQ(f.g.Ships[0].GetShield(1), 14);  // Raider is straight ahead of Valor: its fore shield
}

// In both modes the call returns false, marks Raider as the firer, refreshes once, announces and
// scrolls the map to centre Raider.
TEST(HumanAnnounceFire, CentresOnTheShipRedrawsAndAsks) {
    for (uint8_t mode : {0, 2}) {
        FireFixture f(mode);
        const bool result = modMainModule::fnHumanAnnounceFire(f.g, 1);
        EXPECT_FALSE(result);
        EXPECT_EQ(f.g.byFiringShip, 1);
        EXPECT_EQ(f.log.events, (std::vector<std::string>{"refresh", "announce"}));
        // Raider at (20, 28) with a 71-pixel picture: px 900, py R(1378.5) = 1378.
        EXPECT_EQ(f.g.iMapOffsetX, -424);
        EXPECT_EQ(f.g.iMapOffsetY, -1030);
    }
}
