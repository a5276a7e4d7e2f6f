// The map window's full redraw at 1024 x 768: backdrop, hex marks, ten map
// features, twenty ships with names, moves and status bars, and the banner.
// Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <random>

#include "app/display/map_window.h"
#include "app/display/picture_store.h"
#include "rules/main_module.h"
#include "shell/game.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
