#pragma once
// The shared picture store: six sprites per ship slot (one per facing) and the
// fourteen explosion frames. Pictures are 32-bit RGB; black is transparent.
#include <QImage>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

class Game;

// Loads a picture `name` from `folder` through the safe join (the name is
// looked up case-insensitively). A null image when the name is unsafe, the file
// is missing or it cannot be read.
QImage loadPicture(const std::filesystem::path& folder, const std::string& name);

// The folder `sub` under `base`, looked up case-insensitively.
std::filesystem::path subFolder(const std::filesystem::path& base, const std::string& sub);

// A drawn stand-in sprite (71 x 71, black ground) for a ship picture that
// cannot be read: a grey hull pointing in the facing's direction.
QImage placeholderSprite(int facing);

// A drawn stand-in explosion frame (296 x 296) for frame 0..13.
QImage placeholderExplosion(int frame);

class PictureStore {
public:
    static constexpr int kSlots = 20;
    static constexpr int kFrames = 14;
    static constexpr int kExplosionSize = 296;

    // Ship `ship`'s picture for facing 1..6 (null before anything was loaded).
    const QImage& facingImg(int facing, int ship) const;
    void setFacingImg(int facing, int ship, const QImage& img);

    // Fills the six pictures of ships 0..byNumShips-1. When ship 0's own
    // facing-2 picture exists every ship uses its own set, else every ship the
    // generic set; a picture of the chosen set that cannot be read falls back to
    // the generic one, then to a drawn stand-in. Other slots keep what they held.
    void subLoadShipFacingImages(const Game& g);

    // Explosion frames "explosion1.bmp" .. "explosion14.bmp" of the picture
    // folder; a frame that cannot be read becomes a drawn stand-in.
    void loadExplosionFrames(const Game& g);
    const QImage& picExplosion(int frame) const;

private:
    std::array<std::array<QImage, kSlots>, 6> facing_;
    std::array<QImage, kFrames> explosion_;
};
