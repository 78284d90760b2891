#pragma once
// The placeholder sounds: short synthesised effects and a music loop, as 16-bit mono 44.1 kHz
// WAV files under <out>/Sound/SFX/<key>.wav and <out>/Sound/BGM/Title.wav. The tone, render
// and file helpers are shared with the other sound writers.
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

constexpr int kRate = 44100;

// A sine tone with a few soft overtones, shaped by attack and exponential decay.
struct Note {
  double start;      // seconds
  double frequency;  // Hz
  double length;     // seconds
  double gain = 0.5;
  double attack = 0.005;
  double decay = 8;         // per second, after the attack
  double brightness = 0.3;  // weight of the overtones
  double vibrato = 0;       // Hz of a slight wobble
};

double Midi(int note);
std::vector<double> Render(const std::vector<Note>& notes, double seconds);
std::string Wav(const std::vector<double>& samples);
bool Save(const std::filesystem::path& file, const std::string& bytes, std::string& error);

bool WriteSounds(const std::string& outDir, std::string& error);

}  // namespace artgen
