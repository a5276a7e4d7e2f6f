// The map window's full redraw at 1024 x 768: backdrop, hex marks, ten map
// features, twenty ships with names, moves and status bars, and the banner;
// the same redraw put on a shown window (unchanged, after a ship turned, after
// a scroll); the tactical report's full redraw;
// and the wall time of each map animation against the time its steps ask for.
// Run with QT_QPA_PLATFORM=offscreen, or on an X server for real windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "app/display/tactical_report.h"
#include "app/services/qt_pacer.h"
#include "rules/animations.h"
#include "rules/main_module.h"
#include "game/game.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const QImage& img) {
    fs::create_directories(file.parent_path());
    img.save(QString::fromStdString(file.string()), "BMP");
}

QImage picture(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::black);
    for (int y = 4; y < h - 4; ++y)
        for (int x = 4; x < w - 4; ++x) img.setPixel(x, y, colour);
    return img;
}

// A data folder with a generic sprite set, a backdrop and one feature picture.
struct BenchData {
    BenchData() {
        root = fs::temp_directory_path() / ("korvan-bench-map-" + std::to_string(std::random_device{}()));
        for (int k = 1; k <= 6; ++k)
            write(root / "Bmps" / "ShipBmps" / ("generic_" + std::to_string(k) + ".bmp"), picture(71, 71, qRgb(40 * k, 90, 200)));
        QImage back(1600, 1200, QImage::Format_RGB32);
        back.fill(qRgb(10, 10, 40));
        write(root / "Bmps" / "Backdrops" / "Backdrop-Default.bmp", back);
        write(root / "Bmps" / "MapElements" / "Planet.bmp", picture(120, 120, qRgb(30, 160, 60)));
    }
    ~BenchData() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
};

void setUpGame(Game& g, const fs::path& root) {
    g.SetProgramFolder(root);
    g.iScreenWidthPx = 1024;
    g.iScreenHeightPx = 768;
    g.optBackdropEnabled = true;
    g.optBackdropFileName = "Backdrop-Default.bmp";
    g.optHexColor = 255;
    g.ShowShipNamesFlag = g.ShowMovesFlag = g.ShowHexesOnMapFlag = g.ShowStatusBarsFlag = true;
    g.byGameMode = 0;
    g.byGameStage = 2;
    g.iTurnNumber = 3;
    g.iCurPhase = 1;
    modMainModule::subSetupMapElements(g);
    for (int i = 0; i < 20; ++i) {
        ShipClass& s = g.Ships[i];
        s.IDNumber = static_cast<uint8_t>(i);
        s.ShipName = "Ship " + std::to_string(i);
        s.Side = static_cast<uint8_t>(i % 2);
        s.Xpos = static_cast<int16_t>(14 + 2 * (i % 5) * 2);
        s.Ypos = static_cast<int16_t>(26 + (i / 5) * 4);
        s.Facing = static_cast<int16_t>(1 + i % 6);
        s.MaxHull = s.MaxPower = 40;
        s.CurHull = s.CurPower = 30;
    }
    g.byNumShips = 20;
    for (int m = 0; m < 10; ++m) {
        g.MapElements[m].FileName = "Planet.bmp";
        g.MapElements[m].Xpos = static_cast<int16_t>(12 + 2 * m);
        g.MapElements[m].Ypos = 24;
        g.MapElements[m].Visible = true;
    }
}

void BM_MapCustomRefresh(benchmark::State& state) {
    BenchData data;
    Game g;
    setUpGame(g, data.root);
    PictureStore store;
    MapWindow map(g, store);
    g.svc.map = &map;
    map.ensureLoaded();
    g.Ships[12].CenterMapOnThisShip();
    for (auto _ : state) {
        map.CustomRefresh();
        benchmark::DoNotOptimize(map.frontImage().constBits());
    }
}
BENCHMARK(BM_MapCustomRefresh)->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

// Median and 95th percentile of the timed runs, in milliseconds, as counters.
void reportSpread(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A game of twenty ships on the shown map window. `prepare` runs after the
// game's set-up and before the window shows.
struct ShownMap {
    BenchData data;
    Game g;
    PictureStore store;
    MapWindow map{g, store};

    explicit ShownMap(const std::function<void(Game&, PictureStore&)>& prepare = {}) {
        setUpGame(g, data.root);
        if (prepare) prepare(g, store);
        g.svc.map = &map;
        map.ShowMap();
        QApplication::processEvents();
    }
    ~ShownMap() { map.hide(); }
};

// The full redraw put on the shown map window: render, copy to the front image
// and present it. `change` runs before each redraw, outside the timing.
void redrawPresented(benchmark::State& state, const std::function<void(Game&, int)>& change) {
    ShownMap shown;
    Game& g = shown.g;
    MapWindow& map = shown.map;
    g.Ships[12].CenterMapOnThisShip();
    std::vector<double> times;
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change(g, k++);
        state.ResumeTiming();
        const auto start = Clock::now();
        map.CustomRefresh();
        times.push_back(msSince(start));
    }
    reportSpread(state, times);
}

// Nothing changed since the last redraw (an animation's frames, a repeated refresh).
void BM_MapRedrawPresented(benchmark::State& state) {
    redrawPresented(state, [](Game&, int) {});
}
// A ship turned since the last redraw: the layer under the ships is kept.
void BM_MapRedrawPresentedShipTurned(benchmark::State& state) {
    redrawPresented(state, [](Game& g, int k) { g.Ships[12].Facing = static_cast<int16_t>(1 + k % 6); });
}
// The map scrolled by a pixel since the last redraw: everything is drawn afresh.
void BM_MapRedrawPresentedScrolled(benchmark::State& state) {
    redrawPresented(state, [](Game& g, int k) { g.iMapOffsetX = static_cast<int16_t>(g.iMapOffsetX + (k % 2 ? 1 : -1)); });
}
BENCHMARK(BM_MapRedrawPresented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapRedrawPresentedShipTurned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapRedrawPresentedScrolled)->Unit(benchmark::kMillisecond);

// Only the copy of a rendered scene to the shown window (FlipBuffer).
void BM_MapFlipPresented(benchmark::State& state) {
    ShownMap shown;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.map.FlipBuffer();
        times.push_back(msSince(start));
    }
    reportSpread(state, times);
}
BENCHMARK(BM_MapFlipPresented)->Unit(benchmark::kMillisecond);

// The tactical report's full redraw (map part, printed report, copy to its
// window) at 1024 x 768 with twenty ships, ship 0 examining ship 1.
void BM_TacticalReportDrawScreen(benchmark::State& state) {
    BenchData data;
    Game g;
    setUpGame(g, data.root);
    for (int i = 0; i < 20; ++i) {
        ShipClass& s = g.Ships[i];
        s.Beams = 4;
        s.Torps = 2;
        s.DamageChart = 1;
    }
    g.Ships[0].ScannerTargetID = 1;
    g.byTacticalShip = 0;
    g.byMapScaleX = 46;
    g.byMapScaleY = 50;
    PictureStore store;
    store.subLoadShipFacingImages(g);
    MapWindow map(g, store);
    g.svc.map = &map;
    TacticalReport report(g, store);
    report.load();
    QApplication::processEvents();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        report.DrawScreen();
        times.push_back(msSince(start));
    }
    reportSpread(state, times);
    report.doneButton()->click();
}
BENCHMARK(BM_TacticalReportDrawScreen)->Unit(benchmark::kMillisecond);

// Waits through the game's pacer and adds up the time the steps ask for.
struct NominalPacer : IPacer {
    QtPacer real;
    long long askedMs = 0;
    void Wait(int ms) override {
        if (ms > 0) askedMs += ms;
        real.Wait(ms);
    }
};

// One animation on the shown map window: wall time against the time its steps
// ask for (nominal_ms); the ratio is wall / nominal.
void runAnimation(benchmark::State& state, const std::function<void(Game&)>& animate) {
    NominalPacer pacer;
    ShownMap shown([&pacer](Game& g, PictureStore& store) {
        g.optShowWeaponAnimations = true;
        g.optPieceSlide = true;
        g.optSlideSpeed = 1;
        g.optStandardPauseMSec = 0;
        g.byFiringShip = 12;
        g.byMovingShip = 12;
        store.loadExplosionFrames(g);
        g.svc.pacer = &pacer;
    });
    Game& g = shown.g;
    MapWindow& map = shown.map;
    g.Ships[12].CenterMapOnThisShip();
    map.CustomRefresh();
    double wall = 0;
    long long runs = 0;
    for (auto _ : state) {
        pacer.askedMs = 0;
        const auto start = Clock::now();
        animate(g);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        wall += ms;
        ++runs;
    }
    if (runs > 0) {
        state.counters["wall_ms"] = wall / runs;
        state.counters["nominal_ms"] = static_cast<double>(pacer.askedMs);
        state.counters["ratio"] = pacer.askedMs > 0 ? wall / runs / pacer.askedMs : 0;
    }
}

void BM_AnimationTorpedo(benchmark::State& state) {
    runAnimation(state, [](Game& g) { modMyGraphics::subMoveObject(g, 300, 300, 700, 500, 7); });
}
void BM_AnimationBeam(benchmark::State& state) {
    runAnimation(state, [](Game& g) { modMyGraphics::subDrawBeam(g, 300, 300, 700, 500, 0x0000FF, 10); });
}
void BM_AnimationShake(benchmark::State& state) {
    runAnimation(state, [](Game& g) { modMyGraphics::subShakeScreen(g); });
}
void BM_AnimationExplosion(benchmark::State& state) {
    runAnimation(state, [](Game& g) { modMyGraphics::subAnimateExplosion(g, 12); });
}
// A one-hex slide forward (facing 2, up) at the slide speed of the argument
// (pixels a frame; 2 is the default).
void BM_AnimationSlide(benchmark::State& state) {
    const auto speed = static_cast<uint8_t>(state.range(0));
    runAnimation(state, [speed](Game& g) {
        g.optSlideSpeed = speed;
        ShipClass& s = g.Ships[12];
        s.Facing = 2;
        const int16_t x0 = s.Xpos, y0 = s.Ypos;
        s.Ypos = static_cast<int16_t>(y0 - 2);
        modMyGraphics::subAnimateShipSlide(g, 12, x0, y0, 2, 1);
        s.Ypos = y0;
    });
}
BENCHMARK(BM_AnimationTorpedo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationBeam)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationShake)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationExplosion)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimationSlide)->Arg(1)->Arg(2)->Arg(5)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
