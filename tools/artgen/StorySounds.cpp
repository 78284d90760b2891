// The story's music and the sound effects its scenes call for, written into the sound bundle's
// source (bundles/sound/Sound/BGM, bundles/sound/Sound/SFX). Each place and person of the story
// has a loop of its own: the same soft synthesised tones as the lobby's music, voiced as pads,
// plucked arpeggios or a music box, so two tracks are told apart in a bar. The effects mix
// tones with a seeded noise, so the same run always gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "tools/artgen/Registry.h"
#include "tools/artgen/Sounds.h"

namespace artgen {

namespace {

using Chords = std::vector<std::vector<int>>;

// Slow pads, one chord every `chordLength` seconds, with a soft melody note on each half.
std::vector<double> Pads(const Chords& chords, double chordLength, double brightness) {
  std::vector<Note> notes;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    const double start = static_cast<double>(c) * chordLength;
    for (int note : chords[c]) notes.push_back({start, Midi(note), chordLength, note < 55 ? 0.15 : 0.09, 0.4, 0.5, brightness});
    notes.push_back({start + chordLength / 2, Midi(chords[c].back() + 12), chordLength / 2 - 0.05, 0.07, 0.05, 2.0, 0.4, 5});
  }
  return Render(notes, static_cast<double>(chords.size()) * chordLength);
}

// A plucked arpeggio: each chord's notes walked up and down in steps of `step` seconds over a
// held bass note.
std::vector<double> Arpeggio(const Chords& chords, double chordLength, double step, double decay, double brightness) {
  std::vector<Note> notes;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    const double start = static_cast<double>(c) * chordLength;
    const std::vector<int>& chord = chords[c];
    notes.push_back({start, Midi(chord.front()), chordLength, 0.18, 0.01, 1.2, 0.2});
    std::vector<int> walk(chord.begin() + 1, chord.end());
    for (std::size_t i = walk.size(); i-- > 1;) walk.push_back(walk[i - 1]);
    for (int s = 0; s * step < chordLength - 1e-6; ++s) {
      const int note = walk[static_cast<std::size_t>(s) % walk.size()];
      notes.push_back({start + s * step, Midi(note), std::min(step * 3, chordLength - s * step), 0.13, 0.004, decay, brightness});
    }
  }
  return Render(notes, static_cast<double>(chords.size()) * chordLength);
}

// A melody over a bass line, one melody note per beat.
std::vector<double> Tune(const std::vector<int>& melody, const std::vector<int>& bass, double beat, double decay,
                         double brightness) {
  std::vector<Note> notes;
  for (std::size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0)
      notes.push_back({static_cast<double>(i) * beat, Midi(melody[i]), beat * 1.8, 0.16, 0.004, decay, brightness});
  const double bassBeat = beat * static_cast<double>(melody.size()) / static_cast<double>(bass.size());
  for (std::size_t i = 0; i < bass.size(); ++i)
    notes.push_back({static_cast<double>(i) * bassBeat, Midi(bass[i]), bassBeat, 0.15, 0.02, 2.5, 0.2});
  return Render(notes, beat * static_cast<double>(melody.size()));
}

// A seeded white noise, shaped by an envelope and a one-pole low pass (0 dark, 1 bright).
struct Noise {
  double start;
  double length;
  double gain;
  double attack;
  double decay;
  double brightness;
};

std::vector<double> Mix(std::vector<double> samples, const std::vector<Noise>& noises, std::uint32_t seed) {
  std::uint32_t state = seed;
  for (const Noise& n : noises) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    double low = 0;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const double white = static_cast<double>(state) / 4294967295.0 * 2 - 1;
      low += n.brightness * (white - low);
      const double t = static_cast<double>(i) / kRate;
      const double envelope =
          (t < n.attack ? t / n.attack : std::exp(-(t - n.attack) * n.decay)) * std::min(1.0, (n.length - t) * 200);
      samples[first + i] += n.gain * envelope * low;
    }
  }
  return samples;
}

struct Track {
  const char* key;
  std::vector<double> (*make)();
};

// The story's music, by the place or person it belongs to.
const Track kMUSIC[] = {
    // The harbour at night: the prologue's arrival, wide and a little lonely.
    {"Harbour",
     [] {
       return Pads({{45, 60, 64, 71}, {41, 60, 65, 69}, {48, 59, 64, 67}, {43, 62, 67, 71}}, 2.5, 0.1);
     }},
    // Proy's bakery: bright, quick, a little too cheerful for five in the morning.
    {"Bakery",
     [] {
       return Arpeggio({{48, 64, 67, 72}, {53, 65, 69, 72}, {55, 62, 67, 71}, {48, 64, 67, 72}}, 2.0, 0.125, 9, 0.5);
     }},
    // Gon's clocks: a minor pluck, dry as a tick.
    {"Clockwork",
     [] {
       return Arpeggio({{45, 69, 72, 76}, {40, 68, 71, 76}, {41, 69, 72, 77}, {40, 68, 71, 74}}, 2.0, 0.25, 18, 0.7);
     }},
    // Jang's house rules: a neat tune walking on the beat.
    {"Rules",
     [] {
       return Tune({72, 74, 76, 72, 77, 76, 74, 0, 71, 72, 74, 71, 76, 74, 72, 0}, {48, 55, 53, 55, 47, 55, 48, 55}, 0.4, 5, 0.3);
     }},
    // Aaron's roof: a slow guitar in three.
    {"Rooftop",
     [] {
       return Arpeggio({{40, 59, 64, 67}, {45, 60, 64, 69}, {38, 57, 62, 66}, {43, 59, 62, 67}}, 2.4, 0.4, 3.5, 0.35);
     }},
    // Rain, lawyers and bad news: low, held, uneasy.
    {"Storm",
     [] {
       return Pads({{38, 50, 57, 62}, {39, 51, 58, 63}, {38, 50, 57, 61}, {36, 48, 55, 62}}, 2.0, 0.35);
     }},
    // The lighthouse festival: the whole hill at once.
    {"Festival",
     [] {
       return Tune({79, 76, 79, 81, 79, 76, 72, 74, 76, 77, 79, 84, 83, 79, 81, 79}, {48, 48, 53, 55, 48, 45, 53, 55}, 0.25, 6,
                   0.5);
     }},
    // The hotel's special evenings: warm sevenths, late.
    {"Special",
     [] {
       return Pads({{41, 64, 69, 72, 76}, {43, 65, 71, 74}, {40, 62, 67, 71}, {45, 64, 67, 72, 79}}, 2.0, 0.25);
     }},
    // A gift: a short, light music box.
    {"Gift",
     [] {
       return Arpeggio({{60, 76, 79, 84}, {65, 77, 81, 84}, {67, 74, 79, 83}, {60, 76, 79, 84}}, 1.5, 0.1875, 7, 0.8);
     }},
    // Memories: the same music box, slower and further away.
    {"Memory",
     [] {
       return Arpeggio({{57, 72, 76, 81}, {53, 72, 77, 81}, {55, 71, 74, 79}, {52, 71, 76, 79}}, 3.0, 0.375, 3, 0.9);
     }},
    // Endings: everything resolved, full and slow.
    {"Ending",
     [] {
       return Pads({{48, 60, 64, 67, 72}, {53, 60, 65, 69, 72}, {57, 60, 64, 69, 76}, {55, 59, 62, 67, 74}}, 3.0, 0.2);
     }},
};

// The effects the scenes call for.
const Track kEFFECTS[] = {
    // Knuckles on a door, three times.
    {"Knock",
     [] {
       return Mix(
           Render({{0, 110, 0.12, 0.5, 0.001, 40}, {0.22, 110, 0.12, 0.5, 0.001, 40}, {0.44, 104, 0.14, 0.55, 0.001, 35}}, 0.6),
           {{0, 0.08, 0.4, 0.001, 60, 0.2}, {0.22, 0.08, 0.4, 0.001, 60, 0.2}, {0.44, 0.08, 0.45, 0.001, 60, 0.2}}, 11);
     }},
    // A bicycle bell, twice.
    {"BikeBell",
     [] {
       return Render({{0, 2350, 0.5, 0.3, 0.001, 9, 0.6, 28},
                      {0, 3100, 0.5, 0.12, 0.001, 12},
                      {0.18, 2350, 0.8, 0.3, 0.001, 6, 0.6, 28},
                      {0.18, 3100, 0.8, 0.12, 0.001, 8}},
                     1.0);
     }},
    // Thunder: a crack and a long roll.
    {"Thunder",
     [] {
       return Mix(Render({{0, 45, 2.4, 0.3, 0.05, 1.6, 0.2}}, 2.5),
                  {{0, 0.3, 0.8, 0.002, 12, 0.6}, {0.1, 2.3, 0.6, 0.2, 1.4, 0.05}}, 23);
     }},
    // A door opening on old hinges.
    {"Door",
     [] {
       return Mix(Render({{0, 330, 0.5, 0.12, 0.05, 3, 0.8, 9}, {0.05, 370, 0.45, 0.08, 0.05, 3, 0.8, 11}}, 0.8),
                  {{0.55, 0.2, 0.5, 0.002, 30, 0.25}}, 37);
     }},
    // Many clocks, ticking not quite together.
    {"Clocks",
     [] {
       std::vector<Noise> ticks;
       for (int i = 0; i < 8; ++i) ticks.push_back({i * 0.25 + (i % 3) * 0.03, 0.04, 0.5, 0.0005, 120, 0.9});
       return Mix(std::vector<double>(static_cast<std::size_t>(2.0 * kRate), 0.0), ticks, 41);
     }},
    // A radio finding its station through the static.
    {"Radio",
     [] {
       return Mix(Render({{0.6, Midi(72), 0.9, 0.25, 0.2, 1.5, 0.5, 5}, {0.6, Midi(76), 0.9, 0.18, 0.2, 1.5, 0.5, 5}}, 1.5),
                  {{0, 0.9, 0.35, 0.05, 2, 0.7}}, 53);
     }},
    // One strum across six strings.
    {"Strum",
     [] {
       std::vector<Note> strings;
       const int chord[] = {40, 47, 52, 56, 59, 64};
       for (int i = 0; i < 6; ++i) strings.push_back({i * 0.02, Midi(chord[i]), 1.6, 0.14, 0.003, 2.2, 0.6});
       return Render(strings, 1.7);
     }},
    // The oven's timer.
    {"Oven",
     [] {
       return Render({{0, Midi(93), 0.9, 0.35, 0.001, 4, 0.3}, {0, Midi(100), 0.9, 0.1, 0.001, 6}}, 1.0);
     }},
    // Waves on the harbour wall.
    {"Waves",
     [] {
       return Mix(std::vector<double>(static_cast<std::size_t>(3.0 * kRate), 0.0), {{0, 3.0, 0.6, 1.2, 1.1, 0.08}}, 61);
     }},
    // A camera's shutter.
    {"Camera",
     [] {
       return Mix(Render({{0, 1800, 0.05, 0.2, 0.001, 80}}, 0.3),
                  {{0, 0.05, 0.5, 0.001, 70, 0.8}, {0.1, 0.06, 0.5, 0.001, 60, 0.6}}, 67);
     }},
    // A sheet of paper unfolded.
    {"Paper",
     [] {
       return Mix(std::vector<double>(static_cast<std::size_t>(0.6 * kRate), 0.0),
                  {{0, 0.15, 0.35, 0.01, 14, 0.7}, {0.18, 0.2, 0.4, 0.01, 12, 0.8}, {0.4, 0.15, 0.3, 0.01, 16, 0.7}}, 71);
     }},
    // A heartbeat, twice.
    {"Heartbeat",
     [] {
       return Render({{0, 55, 0.18, 0.7, 0.005, 18},
                      {0.2, 50, 0.2, 0.55, 0.005, 16},
                      {0.9, 55, 0.18, 0.7, 0.005, 18},
                      {1.1, 50, 0.2, 0.55, 0.005, 16}},
                     1.5);
     }},
    // A firework: a whistle up, then a burst.
    {"Firework",
     [] {
       std::vector<Note> whistle;
       for (int i = 0; i < 12; ++i) whistle.push_back({i * 0.05, 900.0 + i * 90, 0.07, 0.08, 0.005, 10});
       return Mix(Render(whistle, 2.2), {{0.65, 1.5, 0.7, 0.003, 2.4, 0.4}}, 79);
     }},
    // Footsteps on stairs.
    {"Steps",
     [] {
       std::vector<Noise> steps;
       for (int i = 0; i < 6; ++i) steps.push_back({i * 0.32, 0.09, 0.5, 0.002, 45, 0.15});
       return Mix(Render({}, 2.0), steps, 83);
     }},
    // A shop bell over a door.
    {"DoorBell",
     [] {
       return Render({{0, Midi(88), 0.7, 0.25, 0.001, 6, 0.5}, {0.12, Midi(91), 0.8, 0.22, 0.001, 5, 0.5}}, 1.0);
     }},
};

bool WriteStorySounds(const std::string& outDir, const std::string&, std::string& error) {
  const std::filesystem::path sound = std::filesystem::path(outDir) / "bundles" / "sound" / "Sound";
  for (const Track& track : kMUSIC)
    if (!Save(sound / "BGM" / (std::string(track.key) + ".wav"), Wav(track.make()), error)) return false;
  for (const Track& effect : kEFFECTS)
    if (!Save(sound / "SFX" / (std::string(effect.key) + ".wav"), Wav(effect.make()), error)) return false;
  return true;
}

}  // namespace

ARTGEN_WRITER("story_sounds", WriteStorySounds);

}  // namespace artgen
