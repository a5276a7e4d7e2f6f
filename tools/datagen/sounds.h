#pragma once
// Synthesised sound effects as 16-bit PCM mono .wav files.
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct Sound {
    std::string name;          // without ".wav"
    std::vector<uint8_t> wav;  // the whole file
};

std::vector<Sound> allSounds();

}  // namespace gen
