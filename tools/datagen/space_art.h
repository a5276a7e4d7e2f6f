#pragma once
// Space pictures: explosion frames, backdrops, map features, torpedo blips,
// start-up pictures and the full screens' backgrounds.
#include <QImage>
#include <string>
#include <vector>

#include "defs.h"

namespace gen {

struct NamedImage {
    std::string name;
    QImage img;
};

std::vector<NamedImage> explosionFrames();                 // explosion1.bmp .. explosion14.bmp, 296 x 296
std::vector<NamedImage> backdrops();                       // Backdrop-*.bmp
std::vector<NamedImage> mapFeatures();                     // planets, asteroids, station
std::vector<NamedImage> torpedoBlips();                    // torpedo1.bmp .. torpedo4.bmp
std::vector<NamedImage> startupPictures(const std::vector<ShipDef>& ships);     // *.jpg, 960 x 540
std::vector<NamedImage> screenBackgrounds(const std::vector<ShipDef>& ships);   // Screens/*

// Shared by the composed pictures.
QImage starfield(int w, int h, uint32_t seed, double density, double nebula, int palette);
QImage planetImage(int diameter, uint32_t seed, int kind, double lightAngleDeg);

}  // namespace gen
