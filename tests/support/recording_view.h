#pragma once
// Recording doubles for the map, the turn screens and the sound player that
// write into one shared event list, so tests can check the order of what the
// core asked of the outside.
#include <filesystem>
#include <string>
#include <vector>

#include "game/game.h"

struct EventLog {
    std::vector<std::string> events;
    size_t count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// Records every map call. Picture sizes are settable per ship.
struct RecordingView : IMapDisplay {
    RecordingView(Game& g, EventLog& log) : g_(g), log_(log) {}
    void CustomRefresh() override {
        log_.events.push_back("refresh");
        refreshOffsets.push_back({g_.iMapOffsetX, g_.iMapOffsetY});
    }
    void FlipBuffer() override { log_.events.push_back("flip"); }
    void PaintSingleShipToBuffer(uint8_t ship) override { log_.events.push_back("paint " + std::to_string(ship)); }
    int ShipPicWidth(uint8_t ship) override { return width[ship]; }
    int ShipPicHeight(uint8_t ship) override { return height[ship]; }
    void TorpedoFrame(float x, float y, int picture) override {
        log_.events.push_back("torpedo");
        torpedo.push_back({x, y, static_cast<float>(picture)});
    }
    void BeamFrame(float tailX, float tailY, float headX, float headY, int32_t colour) override {
        log_.events.push_back("beam");
        beam.push_back({tailX, tailY, headX, headY});
        beamColours.push_back(colour);
    }

    int width[21] = {71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71};
    int height[21] = {71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71, 71};
    std::vector<std::pair<int, int>> refreshOffsets;
    std::vector<std::vector<float>> torpedo;  // x, y, picture
    std::vector<std::vector<float>> beam;     // tail x, tail y, head x, head y
    std::vector<int32_t> beamColours;

private:
    Game& g_;
    EventLog& log_;
};

struct EventScreens : IScreens {
    explicit EventScreens(EventLog& log) : log_(log) {}
    void FireOutput(const FireOutputLabels& l) override {
        log_.events.push_back("box");
        boxes.push_back(l);
    }
    void HumanAnnounceFire() override { log_.events.push_back("announce"); }
    std::vector<FireOutputLabels> boxes;

private:
    EventLog& log_;
};

// Records the file name (not the folder) of every sound played.
struct RecordingSoundNames : ISoundPlayer {
    explicit RecordingSoundNames(EventLog& log) : log_(log) {}
    void Play(const std::string& path) override {
        log_.events.push_back("sound " + std::filesystem::path(path).filename().string());
    }

private:
    EventLog& log_;
};

struct RecordingWaits : IPacer {
    explicit RecordingWaits(EventLog& log) : log_(log) {}
    void Wait(int ms) override {
        log_.events.push_back("wait " + std::to_string(ms));
        waits.push_back(ms);
    }
    std::vector<int> waits;

private:
    EventLog& log_;
};
