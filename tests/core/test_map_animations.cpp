#include <gtest/gtest.h>

#include <fstream>

#include "rules/animations.h"
#include "support/recording_view.h"
#include "support/test_support.h"

namespace {

// Records explosion and slide frames too, with the watched ship's Status at
// every call.
struct AnimationView : RecordingView {
    AnimationView(Game& g, EventLog& log) : RecordingView(g, log), g_(g), log_(log) {}
    void CustomRefresh() override {
        RecordingView::CustomRefresh();
        statusAtRefresh.push_back(g_.Ships[watched].Status);
    }
    void ExplosionFrame(uint8_t ship, int frame) override {
        log_.events.push_back("explosion " + std::to_string(frame));
        // Where the frame lands: the ship's screen point less 148 each way.
        corners.push_back({modMyGraphics::fnPixelX(g_, g_.Ships[ship].Xpos) - 148,
                           modMyGraphics::fnPixelY(g_, g_.Ships[ship].Ypos) - 148});
        statusInFrames.push_back(g_.Ships[watched].Status);
    }
    void SlideFrame(uint8_t ship, int16_t x, int16_t y, int margin) override {
        log_.events.push_back("slide " + std::to_string(ship));
        slides.push_back({x, y});
        margins.push_back(margin);
        statusInFrames.push_back(g_.Ships[watched].Status);
    }
    void PaintAreaBehindSingleShip(uint8_t ship) override { log_.events.push_back("behind " + std::to_string(ship)); }

    uint8_t watched = 0;
    std::vector<uint8_t> statusAtRefresh, statusInFrames;
    std::vector<std::pair<int, int>> corners, slides;
    std::vector<int> margins;

private:
    Game& g_;
    EventLog& log_;
};

// A 1024 x 768 screen at the set-up zoom (46 x 50, origin 15, 14).
struct AnimFixture {
    Game g;
    EventLog log;
    AnimationView view{g, log};
    RecordingWaits waits{log};
    RecordingSoundNames sound{log};
    AnimFixture() {
        g.svc.map = &view;
        g.svc.pacer = &waits;
        g.svc.sound = &sound;
        g.optStandardPauseMSec = 1000;
        g.optPieceSlide = true;
        g.optSlideSpeed = 2;
    }
};

}  // namespace

// ---- Pixel points -------------------------------------------------------------------

TEST(MapPixels, PositionTimesScalePlusOriginAndScroll) {
    Game g;
    g.iMapOffsetX = -100;
    g.iMapOffsetY = 7;
    EXPECT_EQ(modMyGraphics::fnPixelX(g, 20), 20 * 46 + 15 - 100);
    EXPECT_EQ(modMyGraphics::fnPixelY(g, 30), 30 * 50 + 14 + 7);
}

TEST(MapPixels, CentredPicturesRoundHalvesToEven) {
    Game g;
    g.iMapOffsetX = 0;
    g.iMapOffsetY = 0;
    EXPECT_EQ(modMyGraphics::fnCentredLeft(g, 2, 71), 72);  // 107 - 35.5 + 1 = 72.5
    g.iMapOffsetX = 1;
    EXPECT_EQ(modMyGraphics::fnCentredLeft(g, 2, 71), 74);  // 73.5
    EXPECT_EQ(modMyGraphics::fnCentredLeft(g, 2, 40), 89);  // 108 - 20 + 1
    EXPECT_EQ(modMyGraphics::fnCentredTop(g, 1, 71), 28);   // 64 - 35.5 = 28.5
    g.iMapOffsetY = 1;
    EXPECT_EQ(modMyGraphics::fnCentredTop(g, 1, 71), 30);   // 29.5
}

TEST(MapPixels, ShipIsOnScreenWhenItsCornerIsTenPixelsInside) {
    AnimFixture f;
    f.view.width[0] = 40;   // corner x = px - 19
    f.view.height[0] = 30;  // corner y = py - 15
    ShipFixture(f.g, 0).at(10, 10, 2);
    const int px = 10 * 46 + 15, py = 10 * 50 + 14;  // with no scroll
    struct Case { int x, y; bool on; };
    const Case cases[] = {
        {10, 10, true}, {9, 100, false}, {100, 9, false},
        {1014, 758, true}, {1015, 100, false}, {100, 759, false},
    };
    for (const Case& c : cases) {
        f.g.iMapOffsetX = static_cast<int16_t>(c.x - (px - 19));
        f.g.iMapOffsetY = static_cast<int16_t>(c.y - (py - 15));
        ASSERT_EQ(modMyGraphics::fnCentredLeft(f.g, 10, 40), c.x);
        ASSERT_EQ(modMyGraphics::fnCentredTop(f.g, 10, 30), c.y);
        EXPECT_EQ(modMyGraphics::fnIsShipOnScreen(f.g, 0), c.on) << c.x << ", " << c.y;
    }
}

// ---- Explosion ----------------------------------------------------------------------

TEST(MapExplosion, CentresPausesSoundsThenFourteenFramesWithTheShipLeftOut) {
    AnimFixture f;
    TempDataFolder dir;
    f.g.SetProgramFolder(dir.path());
    std::ofstream(dir.path() / "Sounds" / "Boom.wav") << "RIFF";
    ShipFixture(f.g, 0).at(6, 6, 2);
    ShipFixture(f.g, 1).at(20, 30, 2);
    f.g.Ships[1].DeathSound = "Boom";
    f.g.Ships[1].Status = 2;
    f.view.watched = 1;

    modMyGraphics::subAnimateExplosion(f.g, 1);

    const std::vector<std::string> expected = {
        "refresh", "wait 1000", "sound Boom.wav", "wait 3", "refresh",
        "explosion 0", "wait 0", "explosion 1", "wait 7", "explosion 2", "wait 14", "explosion 3", "wait 21",
        "explosion 4", "wait 28", "explosion 5", "wait 35", "explosion 6", "wait 42", "explosion 7", "wait 49",
        "explosion 8", "wait 56", "explosion 9", "wait 63", "explosion 10", "wait 70", "explosion 11", "wait 77",
        "explosion 12", "wait 84", "explosion 13", "wait 91", "refresh"};
    EXPECT_EQ(f.log.events, expected);
    // The map is centred on the ship: the frames' corner is its screen point less 148.
    const int px = 20 * 46 + 15 + f.g.iMapOffsetX, py = 30 * 50 + 14 + f.g.iMapOffsetY;
    EXPECT_NEAR(px, 512, 1);
    EXPECT_NEAR(py, 384, 1);
    for (const auto& c : f.view.corners) EXPECT_EQ(c, std::make_pair(px - 148, py - 148));
    // Left out from the second refresh to the last; the Status it had is back.
    EXPECT_EQ(f.view.statusAtRefresh, (std::vector<uint8_t>{2, 8, 8}));
    EXPECT_EQ(f.view.statusInFrames, std::vector<uint8_t>(14, 8));
    EXPECT_EQ(f.g.Ships[1].Status, 2);
}

TEST(MapExplosion, BreedingSkipsThePauseAndAMissingSoundPlaysNothing) {
    AnimFixture f;
    TempDataFolder dir;
    f.g.SetProgramFolder(dir.path());
    ShipFixture(f.g, 0).at(20, 30, 2);
    f.g.Ships[0].DeathSound = "Missing";
    f.g.byGameMode = 2;
    modMyGraphics::subAnimateExplosion(f.g, 0);
    EXPECT_EQ(f.log.count("sound"), 0u);
    EXPECT_EQ(f.waits.waits.front(), 3);
    EXPECT_EQ(f.log.count("explosion"), 14u);
    EXPECT_EQ(f.g.byMapScaleX, 46);
    EXPECT_EQ(f.g.byMapScaleY, 50);
}

// ---- Slide ----------------------------------------------------------------------------

namespace {

// A ship that has just moved from (20, 30) facing `facing0`; the map is scrolled
// so that it stands well on the screen.
struct SlideFixture : AnimFixture {
    explicit SlideFixture(int16_t facing0 = 2) {
        ShipFixture(g, 0).at(20, 28, facing0);
        g.byMovingShip = 0;
        g.iMapOffsetX = -500;
        g.iMapOffsetY = -1100;
        x0 = 20 * 46 + 15 - 500 - 35.5 + 1;  // 400.5 -> 400
        y0 = 30 * 50 + 14 - 1100 - 35.5;     // 378.5 -> 378
    }
    void slide(int16_t facing0, uint8_t type) { modMyGraphics::subAnimateShipSlide(g, 0, 20, 30, facing0, type); }
    int x0, y0;
};

}  // namespace

TEST(MapSlide, UpwardSlideRestoresPaintsAndWaitsEachFrame) {
    SlideFixture f;
    f.g.optSlideSpeed = 5;
    f.slide(2, 1);
    ASSERT_EQ(f.x0, 400);
    ASSERT_EQ(f.y0, 378);
    // D = 1, 6, ..., 96 (up to 2 x 50): twenty frames.
    ASSERT_EQ(f.view.slides.size(), 20u);
    for (size_t i = 0; i < f.view.slides.size(); ++i) {
        const int D = 1 + 5 * static_cast<int>(i);
        EXPECT_EQ(f.view.slides[i], std::make_pair(400, 378 - D));
    }
    EXPECT_EQ(f.view.margins, std::vector<int>(20, 5));
    // One refresh (the ship leaves), then restore, paint, wait for each frame.
    ASSERT_GE(f.log.events.size(), 4u);
    EXPECT_EQ(f.log.events[0], "refresh");
    EXPECT_EQ(f.log.events[1], "behind 0");
    EXPECT_EQ(f.log.events[2], "slide 0");
    EXPECT_EQ(f.log.events[3], "wait " + std::to_string(modMyGraphics::kSlideFrameMs));
    EXPECT_EQ(f.log.events.size(), 1u + 3u * 20u);
    EXPECT_EQ(f.view.statusInFrames, std::vector<uint8_t>(20, 8));
    EXPECT_EQ(f.g.Ships[0].Status, 0);
}

TEST(MapSlide, DiagonalSlidesPaintBeforeTheyRestoreAndRoundTheirRiseToEven) {
    SlideFixture f;
    f.g.Ships[0].Status = 1;  // engines out: the status comes back as it was
    f.slide(4, 1);            // down-right, D up to 2 x 46, step 2
    ASSERT_EQ(f.view.slides.size(), 46u);  // D = 1, 3, ..., 91
    EXPECT_EQ(f.log.events[1], "slide 0");
    EXPECT_EQ(f.log.events[2], "behind 0");
    EXPECT_EQ(f.log.events[3], "wait " + std::to_string(modMyGraphics::kSlideFrameMs));
    // D = 23 rises 23 x 50 / 92 = 12.5 pixels: 378 + 12.5 rounds to 390 (even).
    EXPECT_EQ(f.view.slides[11], std::make_pair(400 + 23, 390));
    // D = 25 rises 13.59 -> 392.
    EXPECT_EQ(f.view.slides[12], std::make_pair(400 + 25, 392));
    EXPECT_EQ(f.g.Ships[0].Status, 1);
}

TEST(MapSlide, DirectionFollowsTheMoveType) {
    struct Case { int16_t facing0; uint8_t type; int dx, dy; };  // sign of the first frame's step
    const Case cases[] = {
        {1, 2, -1, -1},  // forward and turn: the old facing, up-left
        {3, 3, +1, -1},  // up-right
        {5, 1, 0, +1},   // down
        {1, 7, -1, +1},  // forward and slide port from up-left: down-left (6)
        {6, 8, -1, -1},  // forward and slide starboard from down-left: up-left (1)
        {2, 8, +1, -1},  // from up: up-right (3)
    };
    for (const Case& c : cases) {
        SlideFixture f;
        f.g.optSlideSpeed = 5;
        f.slide(c.facing0, c.type);
        ASSERT_GE(f.view.slides.size(), 2u) << c.facing0 << "/" << int(c.type);
        const auto a = f.view.slides[0], b = f.view.slides[1];
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(b.first - a.first), c.dx) << c.facing0 << "/" << int(c.type);
        EXPECT_EQ(sign(b.second - a.second), c.dy) << c.facing0 << "/" << int(c.type);
    }
}

TEST(MapSlide, TurnsAndDoubleMovesOnlyHideTheShipForOneRefresh) {
    for (uint8_t type : {0, 4, 5, 6, 9}) {
        SlideFixture f;
        f.g.Ships[0].Status = 4;
        f.slide(2, type);
        EXPECT_EQ(f.log.events, std::vector<std::string>{"refresh"}) << int(type);
        EXPECT_EQ(f.view.statusAtRefresh, std::vector<uint8_t>{8});
        EXPECT_EQ(f.g.Ships[0].Status, 4);
    }
}

TEST(MapSlide, SpeedFiveOnADiagonalMakesNineteenFrames) {
    SlideFixture f;
    f.g.optSlideSpeed = 5;
    f.slide(1, 1);
    ASSERT_EQ(f.view.slides.size(), 19u);  // D = 1, 6, ..., 91
    EXPECT_EQ(f.view.slides.back().first, 400 - 91);
}

TEST(MapSlide, EveryFrameStaysOneRefreshAndTheSpeedIsPixelsPerFrame) {
    // A one-hex slide up (100 pixels at the set-up zoom): speed 5 takes a fifth of the time of speed 1.
    int total[6] = {};
    for (int speed : {1, 2, 5}) {
        SlideFixture f;
        f.g.optSlideSpeed = static_cast<uint8_t>(speed);
        f.slide(2, 1);
        ASSERT_EQ(f.waits.waits.size(), f.view.slides.size());
        for (int ms : f.waits.waits) EXPECT_GE(ms, 16) << speed;
        for (size_t i = 1; i < f.view.slides.size(); ++i)
            EXPECT_EQ(f.view.slides[i - 1].second - f.view.slides[i].second, speed);
        for (int ms : f.waits.waits) total[speed] += ms;
    }
    EXPECT_EQ(total[1], 100 * modMyGraphics::kSlideFrameMs);
    EXPECT_EQ(total[2], 2 * total[5] + total[5] / 2);
    EXPECT_EQ(total[1], 5 * total[5]);
}

TEST(MapSlide, SlidesOffOnlyCentreAShipOffTheScreen) {
    SlideFixture f;
    f.g.optPieceSlide = false;
    f.slide(2, 1);
    EXPECT_TRUE(f.log.events.empty());  // on screen: nothing at all

    // Corner 9 pixels from the left edge: centred and redrawn even with slides off.
    f.view.width[0] = 40;
    f.g.iMapOffsetX = static_cast<int16_t>(9 - (20 * 46 + 15 - 19));
    ASSERT_EQ(modMyGraphics::fnCentredLeft(f.g, 20, 40), 9);
    f.slide(2, 1);
    EXPECT_EQ(f.log.events, std::vector<std::string>{"refresh"});
    EXPECT_TRUE(modMyGraphics::fnIsShipOnScreen(f.g, 0));
}

TEST(MapSlide, ASpeedBelowOneStillReachesTheNewHex) {
    SlideFixture f;
    f.g.optSlideSpeed = 0;
    f.slide(2, 1);
    EXPECT_EQ(f.view.slides.size(), 100u);  // one pixel a frame
    EXPECT_EQ(f.view.margins.front(), 1);
}
