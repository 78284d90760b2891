#include "tools/artgen/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

#include "host/Files.h"

namespace artgen {

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::vector<double> Render(const std::vector<Note>& notes, double seconds) {
  std::vector<double> samples(static_cast<std::size_t>(seconds * kRate), 0.0);
  for (const Note& n : notes) {
    const auto first = static_cast<std::size_t>(n.start * kRate);
    const auto count = static_cast<std::size_t>(n.length * kRate);
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double envelope = (t < n.attack ? t / n.attack : std::exp(-(t - n.attack) * n.decay)) *
                              std::min(1.0, (n.length - t) * 200);  // no click at the end
      const double wobble = n.vibrato > 0 ? 0.004 * std::sin(2 * std::numbers::pi * n.vibrato * t) : 0;
      const double phase = 2 * std::numbers::pi * n.frequency * t * (1 + wobble);
      const double tone = std::sin(phase) + n.brightness * (0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
      samples[first + i] += n.gain * envelope * tone / (1 + 0.75 * n.brightness);
    }
  }
  return samples;
}

std::string Wav(const std::vector<double>& samples) {
  std::string bytes;
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  bytes += "RIFF";
  put(36 + dataSize, 4);
  bytes += "WAVE";
  bytes += "fmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(dataSize, 4);
  for (double s : samples) {
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
    put(static_cast<std::uint16_t>(value), 2);
  }
  return bytes;
}

namespace {

struct Effect {
  const char* key;
  double seconds;
  std::vector<Note> notes;
};

std::vector<Effect> Effects() {
  return {
      {"CHOICE_a", 0.15, {{0, Midi(81), 0.15, 0.45, 0.003, 30}}},
      {"CHOICE_b", 0.2, {{0, Midi(76), 0.08, 0.4, 0.003, 25}, {0.07, Midi(83), 0.13, 0.4, 0.003, 22}}},
      {"CHOICE_c", 0.1, {{0, Midi(88), 0.1, 0.35, 0.002, 45, 0.1}}},
      {"CANCEL", 0.3, {{0, Midi(72), 0.12, 0.45, 0.004, 16, 0.4}, {0.11, Midi(67), 0.19, 0.45, 0.004, 14, 0.4}}},
      {"CONFIRM_a", 0.3, {{0, Midi(72), 0.12, 0.45, 0.004, 16}, {0.1, Midi(79), 0.2, 0.45, 0.004, 12}}},
      {"CONFIRM_b",
       0.45,
       {{0, Midi(72), 0.2, 0.35, 0.004, 10}, {0.08, Midi(76), 0.2, 0.35, 0.004, 10}, {0.16, Midi(79), 0.29, 0.4, 0.004, 8}}},
      {"TOASTSTRING_a", 0.6, {{0, Midi(88), 0.6, 0.35, 0.002, 6, 0.6}}},
      {"TOASTSTRING_c", 0.7, {{0, Midi(83), 0.4, 0.3, 0.002, 7, 0.6}, {0.12, Midi(88), 0.58, 0.3, 0.002, 6, 0.6}}},
      {"REWARD_b",
       1.0,
       {{0, Midi(72), 0.4, 0.3, 0.004, 6},
        {0.1, Midi(76), 0.4, 0.3, 0.004, 6},
        {0.2, Midi(79), 0.4, 0.3, 0.004, 6},
        {0.3, Midi(84), 0.7, 0.35, 0.004, 4, 0.5},
        {0.45, Midi(96), 0.5, 0.12, 0.002, 8, 0.2}}},
      {"LOVE", 0.8, {{0, Midi(69), 0.35, 0.4, 0.02, 5, 0.2, 6}, {0.25, Midi(76), 0.55, 0.4, 0.02, 4, 0.2, 6}}},
      {"PURCHASE_b", 0.5, {{0, Midi(83), 0.09, 0.4, 0.002, 10, 0.5}, {0.08, Midi(88), 0.42, 0.4, 0.002, 7, 0.5}}},
      // The lobby's own: the next episode opens, the closet's doors, the profile card, the shop's bell.
      {"EPISODE",
       0.7,
       {{0, Midi(76), 0.3, 0.35, 0.004, 7, 0.3},
        {0.1, Midi(81), 0.3, 0.35, 0.004, 7, 0.3},
        {0.2, Midi(88), 0.5, 0.35, 0.004, 5, 0.4}}},
      {"CLOSET", 0.45, {{0, Midi(67), 0.2, 0.4, 0.01, 12, 0.2}, {0.12, Midi(74), 0.33, 0.35, 0.01, 10, 0.2}}},
      {"PROFILE", 0.35, {{0, Midi(79), 0.12, 0.4, 0.003, 18}, {0.09, Midi(84), 0.26, 0.4, 0.003, 14}}},
      {"STORE", 0.6, {{0, Midi(91), 0.6, 0.3, 0.002, 6, 0.7}, {0.05, Midi(96), 0.55, 0.18, 0.002, 7, 0.5}}},
      // The episode's title card sweeps in.
      {"ENTER",
       0.9,
       {{0, Midi(67), 0.5, 0.3, 0.01, 5, 0.3},
        {0.15, Midi(74), 0.5, 0.3, 0.01, 5, 0.3},
        {0.3, Midi(79), 0.6, 0.3, 0.01, 4, 0.4}}},
  };
}

// Soft chords of two seconds each, voiced as slow pads with a gentle melody note on each
// chord's second beat; the loop ends where it starts.
std::vector<double> PadMusic(const std::vector<std::vector<int>>& chords) {
  const double chordLength = 2.0;
  std::vector<Note> notes;
  for (std::size_t c = 0; c < chords.size(); ++c) {
    const double start = c * chordLength;
    for (int note : chords[c]) notes.push_back({start, Midi(note), chordLength, note < 55 ? 0.16 : 0.1, 0.35, 0.6, 0.15});
    // A gentle melody note on each chord's second beat.
    notes.push_back({start + 1.0, Midi(chords[c][3] + 12), 0.95, 0.07, 0.05, 2.5, 0.4});
  }
  return Render(notes, chords.size() * chordLength);
}

std::vector<double> TitleMusic() { return PadMusic({{48, 64, 67, 71}, {45, 64, 67, 72}, {41, 65, 69, 72}, {43, 62, 67, 71}}); }
// The lobby: home, warm and bright.
std::vector<double> LobbyMusic() { return PadMusic({{41, 64, 69, 72}, {43, 62, 67, 71}, {45, 64, 69, 72}, {40, 62, 67, 71}}); }
// The hotel: the same evening, later, in a minor key.
std::vector<double> HotelMusic() { return PadMusic({{45, 60, 64, 69}, {41, 60, 65, 69}, {43, 62, 67, 71}, {40, 59, 64, 67}}); }

}  // namespace

bool Save(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error = file.parent_path().string() + ": " + ec.message();
    return false;
  }
  using std::filesystem::perms;
  return host::Files::WriteFileAtomic(file, bytes, &error,
                                      perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

// The effects and the title music go with the application; the effects and the screens' music
// also make the sound bundle's source (bundles/sound/), which the packer adds to the content.
bool WriteSounds(const std::string& outDir, std::string& error) {
  const std::filesystem::path out(outDir), bundle = out / "bundles" / "sound";
  for (const Effect& e : Effects()) {
    const std::string wav = Wav(Render(e.notes, e.seconds)), name = std::string(e.key) + ".wav";
    if (!Save(out / "Sound" / "SFX" / name, wav, error) || !Save(bundle / "Sound" / "SFX" / name, wav, error)) return false;
  }
  return Save(out / "Sound" / "BGM" / "Title.wav", Wav(TitleMusic()), error) &&
         Save(bundle / "Sound" / "BGM" / "Lobby.wav", Wav(LobbyMusic()), error) &&
         Save(bundle / "Sound" / "BGM" / "Hotel.wav", Wav(HotelMusic()), error);
}

}  // namespace artgen
