/*
 * Checks how a shot is placed on the screen and then animated. fnFrameShot scrolls the map offsets
 * so both ships fit a 1024 by 768 screen, or centres the firer when they lie too far apart, and
 * returns a ShotLine in screen pixels with slope m and intercept c so that y = m x + c, or a
 * vertical flag when x stays constant. The end-point functions take such a line, the hit flag, the
 * roll and the chance and choose where the shot stops. The animation routines draw torpedo steps,
 * beam frames and screen shakes through the game's services, which the fixture points at recorders
 * sharing one EventLog so the draws, sounds and waits can be read back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "rules/animations.h"
#include "rules/framing.h"
#include "support/recording_view.h"
#include "support/test_support.h"

using modMainModule::ShotLine;

namespace {

// A 1024 x 768 screen at the set-up zoom (46 x 50, origin 15, 14).
struct FramingFixture {
    Game g;
    EventLog log;
    RecordingView view{g, log};
    RecordingWaits waits{log};
    FramingFixture() {
        // Framing and the animations reach the screen and frame pacing through these service
        // pointers, so setting them routes those calls to the recorders.
        g.svc.map = &view;
        g.svc.pacer = &waits;
        // All 21 picture sizes the view reports are set to 40 by 30, so half a picture is 20 by 15
        // in the framing sums.
        for (int i = 0; i < 21; ++i) {
            view.width[i] = 40;
            view.height[i] = 30;
        }
    }
};

// Builds a shot line by hand, with m and c meant as y = m x + c, so the end-point tests need no
// framing.
ShotLine line(float fx, float fy, float tx, float ty, double m, int64_t c) {
    ShotLine l;
    l.fx = fx;
    l.fy = fy;
    l.tx = tx;
    l.ty = ty;
    l.m = m;
    l.c = c;
    return l;
}
ShotLine vertical(float x, float fy, float ty) {
    ShotLine l = line(x, fy, x, ty, 0, 0);
    l.vertical = true;
    return l;
}

}  // namespace

// ---- Framing ----------------------------------------------------------------------

TEST(Framing, NearShipsAreFramedAroundTheirMiddle) {
    FramingFixture f;
    ShipFixture(f.g, 0).at(20, 30, 2);
    ShipFixture(f.g, 1).at(24, 32, 2);
    // Picture corners: firer (915, 1499), target (1099, 1599).
    const ShotLine l = modMainModule::fnFrameShot(f.g, 0, 1);
    // 1007 is the middle of the corners' x, 915 and 1099, and 80 / 4 is half the mean picture
    // width of 40, so the offset puts the middle of the two picture centres at screen x 512.
    EXPECT_EQ(f.g.iMapOffsetX, -515);  // R(512 - 1007) - 80 / 4
    EXPECT_EQ(f.g.iMapOffsetY, -1180); // R(384 - 1549) - 60 / 4
    // Line ends are the picture centres after scrolling: 915 - 515 + 20 gives 420 and 1499 - 1180
    // + 15 gives 334, and the target likewise gives 604 and 434.
    EXPECT_EQ(l.fx, 420);
    EXPECT_EQ(l.fy, 334);
    EXPECT_EQ(l.tx, 604);
    EXPECT_EQ(l.ty, 434);
    EXPECT_FALSE(l.vertical);
    EXPECT_DOUBLE_EQ(l.m, 100.0 / 184.0);
    EXPECT_EQ(l.c, 106);  // R(334 - 420 x 0.5435) = R(105.74)
    EXPECT_TRUE(f.log.events.empty());  // framing draws nothing
}

TEST(Framing, HalvesOfTheScrollRoundToEven) {
    FramingFixture f;
    f.view.width[0] = f.view.width[1] = 71;
    f.view.height[0] = f.view.height[1] = 71;
    ShipFixture(f.g, 0).at(20, 30, 2);
    ShipFixture(f.g, 1).at(20, 28, 2);
    // Corners R(899.5) = 900, R(1478.5) = 1478 and R(1378.5) = 1378.
    const ShotLine l = modMainModule::fnFrameShot(f.g, 0, 1);
    // With half sizes of 35.5 the whole sum is rounded once, half to even: -423.5 becomes -424,
    // and 384 - 1428 - 35.5 = -1079.5 becomes -1080, where 1428 is the middle of 1478 and 1378.
    EXPECT_EQ(f.g.iMapOffsetX, -424);   // R(-388 - 35.5)
    EXPECT_EQ(f.g.iMapOffsetY, -1080);  // R(-1044 - 35.5)
    EXPECT_TRUE(l.vertical);
    EXPECT_EQ(l.c, 0);
    // Same column, so the line is vertical with c 0; the ends come out as 899.5 - 424 + 35.5 = 511
    // across and 1478.5 - 1080 + 35.5 = 434 and 1378.5 - 1080 + 35.5 = 334 down.
    EXPECT_EQ(l.fx, 511);
    EXPECT_EQ(l.fy, 434);
    EXPECT_EQ(l.ty, 334);
}

TEST(Framing, ShipsAScreenApartCentreTheMapOnTheFirer) {
    // With 32 pixels a column, a difference of 30 columns is 960 pixels (framed),
    // one of 32 columns exactly a screen width (centred on the firer).
    for (int dx : {30, 32}) {
        FramingFixture f;
        f.g.byMapScaleX = 32;
        ShipFixture(f.g, 0).at(4, 30, 2);
        ShipFixture(f.g, 1).at(static_cast<int16_t>(4 + dx), 30, 2);
        const ShotLine l = modMainModule::fnFrameShot(f.g, 0, 1);
        if (dx == 30) {
            EXPECT_EQ((l.fx + l.tx) / 2, 512);
        } else {
            // At exactly 1024 pixels the firer sits at the screen centre (512, 384) and the target
            // is left off the screen.
            EXPECT_EQ(l.fx, 512);
            EXPECT_EQ(l.fy, 384);
            EXPECT_FALSE(modMainModule::fnIsTargetOnScreen(f.g, l));
        }
    }
}

TEST(Framing, FarTargetGivesAWideInterceptWithoutOverflow) {
    FramingFixture f;
    f.g.byMapScaleX = 1;
    f.g.byMapScaleY = 255;
    ShipFixture(f.g, 0).at(20, 0, 2);
    ShipFixture(f.g, 1).at(21, 60, 2);
    // Rows 60 apart at 255 pixels a row put the target 15300 pixels below the firer but one pixel
    // right, so the slope is 15300 and the firer is centred.
    const ShotLine l = modMainModule::fnFrameShot(f.g, 0, 1);
    EXPECT_EQ(f.g.iMapOffsetX, 477);
    EXPECT_EQ(f.g.iMapOffsetY, 370);
    EXPECT_EQ(l.fx, 512);
    EXPECT_EQ(l.fy, 384);
    EXPECT_EQ(l.tx, 513);
    EXPECT_EQ(l.ty, 15684);
    EXPECT_DOUBLE_EQ(l.m, 15300);
    // The intercept is about -7.8 million, which is why c is carried in a 64-bit integer; the
    // border point below lies on row 767 with x solved from y = m x + c.
    EXPECT_EQ(l.c, 384 - 512 * 15300);  // far outside 16 bits
    const auto p = modMainModule::fnBorderPointTowardsTarget(f.g, l);
    EXPECT_DOUBLE_EQ(p.x, (767.0 + 512 * 15300 - 384) / 15300);
    EXPECT_EQ(p.y, 767);
}

// ---- End points -------------------------------------------------------------------

TEST(EndPoints, HitsOnTheScreenEndAtTheTarget) {
    FramingFixture f;
    ScriptedRandom dice{0, 6};
    ScriptGuard guard(f.g, dice);
    const ShotLine l = line(512, 384, 312, 284, 0.5, 128);
    auto t = modMainModule::fnTorpedoEndPoint(f.g, l, true, 10, 80);
    EXPECT_EQ(t.x, 312);
    EXPECT_EQ(t.y, 284);
    EXPECT_TRUE(dice.asked.empty());
    // A beam hit on the screen is jittered: each axis draws fnRandom(6) and adds the draw minus 3,
    // so 0 moves x from 312 to 309 and 6 moves y from 284 to 287; a torpedo hit draws nothing.
    auto b = modMainModule::fnBeamEndPoint(f.g, l, true, 10, 80);
    EXPECT_EQ(b.x, 309);  // x drawn first
    EXPECT_EQ(b.y, 287);
    EXPECT_EQ(dice.asked, (std::vector<double>{6, 6}));
}

TEST(EndPoints, MissesFlyPastTheTargetToTheBorder) {
    struct Case {
        const char* what;
        ShotLine l;
        int roll, chance;
        double devDraw;  // fnRandom(2d) result
        double x, y;
    };
    // A miss draws once, fnRandom(2 x (roll - chance)), and shifts the border point by the draw
    // minus (roll - chance): along y for the flat lines (15 - 10 = 5 gives 128 + 5 = 133 at x 0),
    // along x for the steep, 45-degree and vertical ones (2 - 1 = 1 gives 640 + 1 = 641 on row 0).
    // The same-hex line flies down to row 767.
    const Case cases[] = {
        {"left of firer, flat", line(512, 384, 312, 284, 0.5, 128), 50, 40, 15, 0, 133},
        {"right of firer, flat", line(512, 384, 712, 484, 0.5, 128), 50, 40, 0, 1023, 1023 * 0.5 + 128 - 10},
        {"above, steep", line(512, 384, 612, 84, -3, 1920), 41, 40, 2, 641, 0},
        {"below at 45 degrees", line(512, 384, 612, 484, 1, -128), 41, 40, 0, 894, 767},
        {"same hex", vertical(512, 384, 384), 90, 50, 40, 512, 767},
        {"straight up", vertical(512, 384, 200), 60, 50, 10, 512, 0},
    };
    for (const auto& c : cases) {
        FramingFixture f;
        ScriptedRandom dice{c.devDraw};
        ScriptGuard guard(f.g, dice);
        const auto p = modMainModule::fnTorpedoEndPoint(f.g, c.l, false, c.roll, c.chance);
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(dice.asked, std::vector<double>{2.0 * (c.roll - c.chance)}) << c.what;
    }
}

TEST(EndPoints, TargetsOffTheScreenGiveTheBorderTowardsThemWithoutADraw) {
    const double m5 = 584.0 / 812.0, m6 = 616.0 / 688.0;
    const double m7a = -516.0 / 1112.0, m7b = -1116.0 / 612.0, m8a = 484.0 / -1188.0, m8b = 1284.0 / -688.0;
    // The line from the firer at (512, 384) to a target, as the framing works it out.
    const auto to = [](float tx, float ty) {
        const double m = (384.0 - ty) / (512.0 - tx);
        return line(512, 384, tx, ty, m, static_cast<int64_t>(std::nearbyint(384 - 512 * m)));
    };
    const ShotLine tieTopLeft = to(-300, -300), tieBottomRight = to(1223, 967), tieBottomLeft = to(-200, 967),
                   tieTopRight = to(1223, -200), topLeftFartherUp = to(-300, -500);
    struct Case {
        const char* what;
        ShotLine l;
        double x, y;
    };
    // The cases show the corner rules: past the top and left, or the bottom and right, the shot
    // ends on the edge it is past by less, such as the top for (-300, -200), and a tie goes to the
    // left or right edge; past the bottom and left, or the top and right, it ends on the edge it
    // is past by more, and a tie goes to the bottom or top.
    const Case cases[] = {
        {"left", line(512, 384, -200, 284, 100.0 / 712.0, 312), 0, 312},
        {"right", line(512, 384, 1524, 384, 0, 384), 1023, 384},
        {"top", line(512, 384, 612, -416, -8, 4480), 560, 0},
        {"top, vertical", vertical(512, 384, -100), 512, 0},
        {"bottom, vertical", vertical(512, 384, 1500), 512, 767},
        {"top-left, nearer the top", line(512, 384, -300, -200, m5, 16), -16 / m5, 0},
        {"bottom-right, nearer the right", line(512, 384, 1200, 1000, m6, -74), 1023, 1023 * m6 - 74},
        // Beyond the left and bottom edges, and beyond the right and top edges:
        // the edge passed by more decides.
        {"bottom-left, farther left", line(512, 384, -600, 900, m7a, 622), 0, 622},
        {"bottom-left, farther down", line(512, 384, -100, 1500, m7b, 1318), (767 - 1318) / m7b, 767},
        {"top-right, farther right", line(512, 384, 1700, -100, m8a, 593), 1023, 1023 * m8a + 593},
        {"top-right, farther up", line(512, 384, 1200, -900, m8b, 1340), -1340 / m8b, 0},
        // Beyond the top and left edges, passed the top by more: the left edge.
        {"top-left, farther up", topLeftFartherUp, 0, double(topLeftFartherUp.c)},
        // Beyond two edges by as much: the second edge each corner rule names.
        {"top-left, as far up as left", tieTopLeft, 0, double(tieTopLeft.c)},
        {"bottom-right, as far down as right", tieBottomRight, 1023, 1023 * tieBottomRight.m + tieBottomRight.c},
        {"bottom-left, as far down as left", tieBottomLeft, (767 - tieBottomLeft.c) / tieBottomLeft.m, 767},
        {"top-right, as far up as right", tieTopRight, -tieTopRight.c / tieTopRight.m, 0},
        // A centre exactly on an edge line, otherwise inside the screen, goes to
        // its own edge rather than the top-left corner.
        {"on the left edge", line(512, 384, 0, 300, 84.0 / 512.0, 300), 0, 300},
        {"on the right edge", line(512, 384, 1023, 384, 0, 384), 1023, 384},
        {"on the top edge", line(512, 384, 612, 0, -3.84, 2350), 2350 / 3.84, 0},
        // On an edge line but off the screen along the other axis: the rule of
        // that axis alone, not a corner rule.
        {"left edge line, above the screen", line(512, 384, 0, -200, 584.0 / 512.0, -200), 200 / (584.0 / 512.0),
         0},
        {"top edge line, left of the screen", line(512, 384, -300, 0, 384.0 / 812.0, 142), 0, 142},
        {"right edge line, below the screen", line(512, 384, 1023, 1000, 616.0 / 511.0, -233),
         1000 / (616.0 / 511.0), 767},
    };
    for (const auto& c : cases) {
        // An off-screen target gives the same border point for a hit and a miss with no draw,
        // though a miss with roll 90 against chance 10 on the screen would ask fnRandom(160).
        for (bool hit : {true, false}) {
            FramingFixture f;
            ScriptedRandom dice;
            ScriptGuard guard(f.g, dice);
            EXPECT_FALSE(modMainModule::fnIsTargetOnScreen(f.g, c.l)) << c.what;
            const auto t = modMainModule::fnTorpedoEndPoint(f.g, c.l, hit, 90, 10);
            const auto b = modMainModule::fnBeamEndPoint(f.g, c.l, hit, 90, 10);
            EXPECT_DOUBLE_EQ(t.x, c.x) << c.what;
            EXPECT_DOUBLE_EQ(t.y, c.y) << c.what;
            EXPECT_DOUBLE_EQ(b.x, c.x) << c.what;
            EXPECT_DOUBLE_EQ(b.y, c.y) << c.what;
            EXPECT_TRUE(dice.asked.empty()) << c.what;
        }
    }
}

// On the screen means 0 < x < 1023 and 0 < y <= 767: row 767 counts and row 768 does not, while
// the cases above treat x 0, x 1023 and y 0 as off the screen.
TEST(EndPoints, TheBottomRowIsOnTheScreen) {
    FramingFixture f;
    EXPECT_TRUE(modMainModule::fnIsTargetOnScreen(f.g, line(512, 384, 600, 767, 1, 0)));
    EXPECT_TRUE(modMainModule::fnIsTargetOnScreen(f.g, line(512, 384, 1, 1, 1, 0)));
    EXPECT_TRUE(modMainModule::fnIsTargetOnScreen(f.g, line(512, 384, 1022, 1, 1, 0)));
    EXPECT_FALSE(modMainModule::fnIsTargetOnScreen(f.g, line(512, 384, 600, 768, 1, 0)));
}

// ---- Animations ---------------------------------------------------------------------

TEST(Animations, TorpedoStepsSevenPixelsAndEndsAtTheEndPoint) {
    FramingFixture f;
    ScriptedRandom dice;
    for (int i = 0; i < 10; ++i) dice.push(i % 4);
    ScriptGuard guard(f.g, dice);
    // Moving 70 pixels at 7 a step takes 10 frames, x 107 up to 163 and then a last frame exactly
    // on the end point; each frame draws fnRandom(3), kept as its third value (2 at frame 2, 1 at
    // frame 9), and waits 14.
    modMyGraphics::subMoveObject(f.g, 100, 100, 170, 100, 7);
    ASSERT_EQ(f.view.torpedo.size(), 10u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(f.view.torpedo[i][0], 107 + 7 * i);
    EXPECT_EQ(f.view.torpedo[9], (std::vector<float>{170, 100, 1}));
    EXPECT_EQ(f.view.torpedo[2][2], 2);
    EXPECT_EQ(dice.asked, std::vector<double>(10, 3));
    EXPECT_EQ(f.waits.waits, std::vector<int>(10, 14));
}

TEST(Animations, TorpedoStopsOnceItLeavesTheScreen) {
    FramingFixture f;
    ScriptedRandom dice{0, 0, 0, 0};
    ScriptGuard guard(f.g, dice);
    // The torpedo steps while on the screen and stops after drawing the first frame beyond it; a
    // zero length or zero speed draws nothing.
    modMyGraphics::subMoveObject(f.g, 1003, 100, 2000, 100, 7);
    ASSERT_EQ(f.view.torpedo.size(), 4u);  // 1010, 1017, 1024 (inside), 1031 (outside, still shown)
    EXPECT_EQ(f.view.torpedo[3][0], 1031);
    modMyGraphics::subMoveObject(f.g, 300, 300, 300, 300, 7);  // length 0
    modMyGraphics::subMoveObject(f.g, 300, 300, 310, 300, 0);  // no speed
    EXPECT_EQ(f.view.torpedo.size(), 4u);
}

TEST(Animations, BeamTrailsAtMostSixStepsBehindItsHead) {
    TempDataFolder tmp;
    std::ofstream(tmp.path() / "Sounds" / "zap.wav") << "x";
    FramingFixture f;
    f.g.SetProgramFolder(tmp.path());
    RecordingSoundNames sound(f.log);
    f.g.svc.sound = &sound;
    ShipFixture(f.g, 3).ship().BeamSound = "zap";
    f.g.byFiringShip = 3;
    f.g.optShowWeaponAnimations = true;
    // The head moves 10 pixels a frame from 100 to 200 while the tail stays at 100 until the head
    // is 60 ahead and then follows 60 behind; on the last frame the head reaches 200 and the tail
    // stays at 130. The sound is the firing ship's BeamSound with .wav, found in the temporary
    // program folder.
    modMyGraphics::subDrawBeam(f.g, 100, 50, 200, 50, 0x0000FF, 10);
    const std::vector<std::pair<float, float>> expected = {{100, 110}, {100, 120}, {100, 130}, {100, 140}, {100, 150},
                                                           {100, 160}, {110, 170}, {120, 180}, {130, 190}, {130, 200}};
    ASSERT_EQ(f.view.beam.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(f.view.beam[i][0], expected[i].first) << i;
        EXPECT_EQ(f.view.beam[i][2], expected[i].second) << i;
        EXPECT_EQ(f.view.beam[i][1], 50);
    }
    EXPECT_EQ(f.log.events.front(), "sound zap.wav");
    EXPECT_EQ(f.waits.waits, std::vector<int>(10, modMyGraphics::kBeamFrameMs));
    EXPECT_EQ(f.view.beamColours.front(), 0x0000FF);

    f.view.beam.clear();
    modMyGraphics::subDrawBeam(f.g, 100, 50, 105, 50, 1, 10);  // one step: from the beginning to the end
    ASSERT_EQ(f.view.beam.size(), 1u);
    EXPECT_EQ(f.view.beam[0], (std::vector<float>{100, 50, 105, 50}));
    modMyGraphics::subDrawBeam(f.g, 100, 50, 100, 50, 1, 10);  // length 0: the sound only
    EXPECT_EQ(f.view.beam.size(), 1u);
    // The sound plays on each of the three calls, the zero-length one included, while a beam
    // shorter than one step draws a single frame from start to end.
    EXPECT_EQ(f.log.count("sound"), 3u);
}

TEST(Animations, BeamIsQuietInBreedingOrWithAnimationsOff) {
    // Variant 0 keeps animations on with byGameMode 2, variant 1 turns them off in mode 0; in both
    // the beam records no sound and no event.
    for (int variant = 0; variant < 2; ++variant) {
        TempDataFolder tmp;
        std::ofstream(tmp.path() / "Sounds" / "zap.wav") << "x";
        FramingFixture f;
        f.g.SetProgramFolder(tmp.path());
        RecordingSoundNames sound(f.log);
        f.g.svc.sound = &sound;
        ShipFixture(f.g, 0).ship().BeamSound = "zap";
        f.g.optShowWeaponAnimations = variant == 0;
        f.g.byGameMode = variant == 0 ? 2 : 0;
        modMyGraphics::subDrawBeam(f.g, 100, 50, 200, 50, 1, 10);
        EXPECT_TRUE(f.log.events.empty()) << variant;
    }
}

TEST(Animations, ShakeJoltsTheScrollAndPutsItBack) {
    FramingFixture f;
    f.g.iMapOffsetX = 100;
    f.g.iMapOffsetY = -50;
    ScriptedRandom dice;
    for (int i = 0; i < 20; ++i) {
        dice.push(0);
        dice.push(18);
    }
    ScriptGuard guard(f.g, dice);
    modMyGraphics::subShakeScreen(f.g);  // animations off: nothing
    EXPECT_TRUE(f.log.events.empty());
    f.g.optShowWeaponAnimations = true;
    modMyGraphics::subShakeScreen(f.g);
    // Twenty jolts each draw fnRandom(18) twice and move the scroll by the draw minus 9, so 0 and
    // 18 give 100 - 9 = 91 and -50 + 9 = -41; a 21st refresh puts the offsets back, with one wait
    // of 15 per jolt.
    EXPECT_EQ(dice.asked, std::vector<double>(40, 18));
    ASSERT_EQ(f.view.refreshOffsets.size(), 21u);
    EXPECT_EQ(f.view.refreshOffsets[0], (std::pair<int, int>{91, -41}));
    EXPECT_EQ(f.view.refreshOffsets[20], (std::pair<int, int>{100, -50}));
    EXPECT_EQ(f.waits.waits, std::vector<int>(20, 15));
    EXPECT_EQ(f.g.iMapOffsetX, 100);
    EXPECT_EQ(f.g.iMapOffsetY, -50);
}
