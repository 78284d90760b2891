#pragma once
// The placeholder sounds: short synthesised effects and a music loop, as 16-bit mono 44.1 kHz
// WAV files under <out>/Sound/SFX/<key>.wav and <out>/Sound/BGM/Title.wav.
#include <string>

namespace artgen {

bool WriteSounds(const std::string& outDir, std::string& error);

}  // namespace artgen
