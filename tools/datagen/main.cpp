// Writes the game's own data beside the executable: ship and scenario files
// from the readable definitions in data/, and every picture and sound, drawn
// and synthesised here with fixed seeds so each build writes the same bytes.
//
//   korvan_datagen <definitions folder> <program folder> [--contact-sheet <file.png>]
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <algorithm>
#include <set>

#include "ai/default_strategy.h"
#include "defs.h"
#include "output.h"
#include "ship_art.h"
#include "sounds.h"
#include "space_art.h"

namespace {

QImage contactSheet(const gen::Output& out, const std::vector<gen::ShipDef>& ships,
                    const std::vector<gen::NamedImage>& features);

}  // namespace

int main(int argc, char** argv) {
    // Accepts two folders, optionally followed by --contact-sheet and a file name; the text of the
    // flag itself is not compared.
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <definitions folder> <program folder> [--contact-sheet <file.png>]\n", argv[0]);
        return 2;
    }
    // Text is drawn only on the contact sheet; the data itself needs no GUI.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication, which drawing text on the contact sheet needs, is made only when a sheet
    // is requested; otherwise a QCoreApplication is enough. The offscreen platform set above lets
    // either one start without a display.
    std::unique_ptr<QCoreApplication> app;
    if (argc == 5) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    const std::filesystem::path defs = argv[1];
    // Output wraps the program folder, and record, image and bytes all write relative to its root.
    gen::Output out(argv[2]);
    try {
        // Ships.
        std::vector<gen::ShipDef> ships;
        std::set<std::string> shipFiles, icons;
        // Ships are handled first because their file names and sound names are needed later to
        // check scenarios and sounds.
        for (const auto& f : gen::definitionFiles(defs / "ships")) {
            ships.push_back(gen::parseShipDef(f));
            const auto& d = ships.back();
            // Ship file names must be unique, and so must icon names, except "generic", which many
            // classes may share.
            if (!shipFiles.insert(d.file).second) throw std::runtime_error(f.string() + ": ship file name used twice");
            if (d.rec.IconName != "generic" && !icons.insert(d.rec.IconName).second)
                throw std::runtime_error(f.string() + ": picture name used twice");
        }
        // A ship file named PlaceholderForMissing must be among the definitions.
        if (!shipFiles.count("PlaceholderForMissing")) throw std::runtime_error("the placeholder ship is missing");
        for (const auto& d : ships) out.record("Ships/" + d.file + ".shp", d.rec);

        // Ship pictures: the generic set, then each class.
        const gen::ShipLook genericArt{"generic", 0.8, 0};
        // Writes facings 1..6 of the shared generic picture, then six facings for each class with
        // its own icon; classes that use "generic" add no pictures.
        for (int k = 1; k <= 6; ++k)
            out.image("Bmps/ShipBmps/generic_" + std::to_string(k) + ".bmp", gen::renderSprite(genericArt, k));
        for (const auto& d : ships) {
            if (d.rec.IconName == "generic") continue;
            for (int k = 1; k <= 6; ++k)
                out.image("Bmps/ShipBmps/" + d.rec.IconName + "_" + std::to_string(k) + ".bmp",
                          gen::renderSprite(d.art, k));
        }

        // Space pictures.
        for (const auto& n : gen::explosionFrames()) out.image("Bmps/" + n.name, n.img);
        for (const auto& n : gen::torpedoBlips()) out.image("Bmps/" + n.name, n.img);
        for (const auto& n : gen::backdrops()) out.image("Bmps/Backdrops/" + n.name, n.img);
        // The feature picture names gathered here are the only ones a scenario may use, so the
        // pictures are written before any scenario is parsed.
        const auto features = gen::mapFeatures();
        std::set<std::string> featureNames;
        for (const auto& n : features) {
            out.image("Bmps/MapElements/" + n.name, n.img);
            featureNames.insert(n.name);
        }
        for (const auto& n : gen::startupPictures(ships)) out.image("Bmps/Startup/" + n.name, n.img);
        for (const auto& n : gen::screenBackgrounds(ships)) out.image("Bmps/Screens/" + n.name, n.img);

        // Scenarios and the empty scenario.
        std::set<std::string> scenarioFiles;
        for (const auto& f : gen::definitionFiles(defs / "scenarios")) {
            const auto d = gen::parseScenarioDef(f, shipFiles, featureNames);
            // Scenario file names must be unique, like ship file names.
            if (!scenarioFiles.insert(d.file).second) throw std::runtime_error(f.string() + ": scenario file name used twice");
            out.record("Scenarios/" + d.file + ".scn", d.rec);
        }
        // The blank scenario is written as well, next to the parsed ones.
        out.record("System/Blank.scn", gen::blankScenario());

        // Sounds.
        for (const auto& s : gen::allSounds()) out.bytes("Sounds/" + s.name + ".wav", s.wav);
        // This runs after all sounds are written so that the existence check sees them; every
        // sound a ship names must exist as a .wav file.
        for (const auto& d : ships)
            for (const std::string* n : {&d.rec.BeamSound, &d.rec.TorpSound, &d.rec.ButtonMainSound, &d.rec.PainSound,
                                         &d.rec.DeathSound})
                if (!std::filesystem::exists(out.root() / "Sounds" / (*n + ".wav")))
                    throw std::runtime_error(d.source.string() + ": no sound named " + *n);

        // The strategy every computer ship plays with. It must keep the limits
        // of play for every shipped class: its top speed and three shield
        // purchases have to fit into a Byte amount of power.
        StrategyRecord strategy = modAI_Strategy::fnDefaultStrategy();
        // A true result from fnClampStrategy counts as a failure, so the default strategy must
        // already lie within the limits.
        if (modAI_Strategy::fnClampStrategy(strategy))
            throw std::runtime_error("the default strategy is outside the limits of play");
        // For example, an InitMoveUpper of 50 with a MoveRatioPwr of 6 needs 300 power, which is
        // over 255 and fails; three shield purchases need 3 × ShieldRatioPwr.
        for (const auto& d : ships)
            if (strategy.InitMoveUpper * d.rec.MoveRatioPwr > 255 || 3 * d.rec.ShieldRatioPwr > 255)
                throw std::runtime_error(d.source.string() + ": the default strategy's purchases do not fit a Byte");
        out.record("Strategies/default.str", strategy);

        if (argc == 5) {
            // The sheet reads its pictures back from the written folder, so it has to come last.
            const QImage sheet = contactSheet(out, ships, features);
            if (!sheet.save(QString::fromLocal8Bit(argv[4]))) throw std::runtime_error("cannot write the contact sheet");
        }
    } catch (const std::exception& e) {
        // Any error stops the run with exit status 1, while a usage error returns 2.
        std::fprintf(stderr, "korvan_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}

namespace {

// Loads a written picture and converts it to 32-bit ARGB, so drawKeyed can edit its pixels
// directly.
QImage loadKeyed(const std::filesystem::path& p) {
    QImage img(QString::fromStdString(p.string()));
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Black is transparent on the map: show pictures that way over a backdrop.
void drawKeyed(QPainter& p, int x, int y, const QImage& img) {
    // Every pixel whose RGB is pure black becomes fully transparent, whatever its alpha was, and
    // all other pixels are left as they are.
    QImage keyed = img.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < keyed.height(); ++j) {
        QRgb* line = reinterpret_cast<QRgb*>(keyed.scanLine(j));
        for (int i = 0; i < keyed.width(); ++i)
            if ((line[i] & 0xFFFFFF) == 0) line[i] = 0;
    }
    p.drawImage(x, y, keyed);
}

QImage contactSheet(const gen::Output& out, const std::vector<gen::ShipDef>& ships,
                    const std::vector<gen::NamedImage>& features) {
    const auto bmps = out.root() / "Bmps";
    // The canvas has a fixed size, and the result is cropped to the height actually used at the
    // end.
    const int W = 1800, H = 5200;
    QImage sheet(W, H, QImage::Format_RGB32);
    QPainter p(&sheet);
    const QImage back(QString::fromStdString((bmps / "Backdrops" / "Backdrop-Default.bmp").string()));
    // Takes the top-left part of the default backdrop, up to the sheet's size, and stretches it
    // over the whole sheet.
    p.drawImage(QRect(0, 0, W, H), back, QRect(0, 0, std::min(back.width(), W), std::min(back.height(), H)));
    p.setPen(Qt::white);
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    p.setFont(f);
    int y = 10;
    // Ships: six facings each, plus the generic set.
    std::vector<std::string> iconList = {"generic"};
    for (const auto& d : ships) if (d.rec.IconName != "generic") iconList.push_back(d.rec.IconName);
    int col = 0, x0 = 10;
    for (const auto& icon : iconList) {
        // Puts three icons per row, 600 px apart, with each facing 78 px right of the last; each
        // row takes 100 px.
        const int x = x0 + col * 600;
        p.drawText(x, y + 12, QString::fromStdString(icon));
        for (int k = 1; k <= 6; ++k)
            drawKeyed(p, x + (k - 1) * 78, y + 18, loadKeyed(bmps / "ShipBmps" / (icon + "_" + std::to_string(k) + ".bmp")));
        if (++col == 3) { col = 0; y += 100; }
    }
    // Moves past a partly filled last row.
    if (col) y += 100;
    // Facings 2 and 1 of every class enlarged, to judge the detail.
    col = 0;
    for (const auto& icon : iconList) {
        for (int k : {2, 1}) {
            const QImage img = loadKeyed(bmps / "ShipBmps" / (icon + "_" + std::to_string(k) + ".bmp"));
            // Facings 2 and 1 are scaled to 213 px, with eight images to each 222 px row.
            drawKeyed(p, 10 + col * 222, y, img.scaled(213, 213));
            if (++col == 8) { col = 0; y += 222; }
        }
    }
    if (col) y += 222;
    // Explosion frames.
    for (int i = 1; i <= 14; ++i) {
        // Lays out fourteen explosion frames in two rows of seven, each fitted into 240 px, so the
        // block takes 500 px.
        const QImage e = loadKeyed(bmps / ("explosion" + std::to_string(i) + ".bmp"));
        drawKeyed(p, 10 + ((i - 1) % 7) * 250, y + ((i - 1) / 7) * 250, e.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    y += 500;
    // Map features and torpedoes.
    int x = 10, rowH = 0;
    for (const auto& n : features) {
        const QImage img = loadKeyed(bmps / "MapElements" / n.name);
        // Wraps to a new row when the next picture would cross the right edge; the row height is
        // the tallest picture plus its 14 px label.
        if (x + img.width() > W) { x = 10; y += rowH + 20; rowH = 0; }
        drawKeyed(p, x, y + 14, img);
        p.drawText(x, y + 10, QString::fromStdString(n.name));
        x += img.width() + 20;
        rowH = std::max(rowH, img.height() + 14);
    }
    // Draws the torpedoes at four times their size, continuing to the right of the last feature.
    for (int i = 1; i <= 4; ++i) {
        const QImage t = loadKeyed(bmps / ("torpedo" + std::to_string(i) + ".bmp"));
        drawKeyed(p, x + i * 40, y + 30, t.scaled(t.width() * 4, t.height() * 4));
    }
    y += rowH + 30;
    // Start-up pictures and backdrops as thumbnails.
    x = 10;
    std::vector<std::filesystem::path> thumbs;
    // Files in each subfolder are sorted by name, and the subfolders are taken in the order
    // Startup, Backdrops, Screens.
    for (const char* sub : {"Startup", "Backdrops", "Screens"}) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(bmps / sub)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        thumbs.insert(thumbs.end(), files.begin(), files.end());
    }
    for (const auto& t : thumbs) {
        const QImage img(QString::fromStdString(t.string()));
        const QImage s = img.scaled(340, 260, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Thumbnails fit within 340 by 260 px and wrap to a new row every 290 px.
        if (x + s.width() > W) { x = 10; y += 290; }
        p.drawImage(x, y + 14, s);
        p.drawText(x, y + 10, QString::fromStdString(t.filename().string()));
        x += s.width() + 16;
    }
    p.end();
    // Crops the sheet to 300 px below the start of the last row, never taller than H.
    return sheet.copy(0, 0, W, std::min(H, y + 300));
}

}  // namespace
