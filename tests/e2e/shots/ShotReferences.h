#pragma once
// The screenshots of the end-to-end runs against the reference pictures kept in the tree
// (tests/e2e/references/<run>/<shot>.png). A reference is the shot made smaller (each block of
// kScale × kScale pixels averaged into one); a shot matches it while at most kAllowedShare of
// its pixels differ in red, green or blue by more than kPixelTolerance. The headless software
// renderer draws the same pixels run after run; what is left over comes from screens that move
// while a run waits for the server (a shot caught a frame earlier or later), a few hundredths of
// a per cent.
//
// The runs find their folder in GLIMMERHAVEN_SHOT_REFERENCES (unset: nothing is compared).
// With GLIMMERHAVEN_UPDATE_SHOTS=1 they write the references instead: a missing one, and one
// whose shot differs in more than kUnchangedShare of its pixels (so that the leftover does not
// rewrite unchanged screens); the references of shots no longer taken are removed. The change's
// diff then shows the pictures that changed.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace e2e {

class ShotReferences {
 public:
  static constexpr int kScale = 4;               // 720 × 1280 shots, 180 × 320 references
  static constexpr int kPixelTolerance = 24;     // of 255
  static constexpr double kAllowedShare = 0.02;  // of the pixels of the reference
  static constexpr double kUnchangedShare = 0.005;

  // The folder and the mode from the environment; nothing when no folder is given.
  static std::optional<ShotReferences> FromEnvironment();
  ShotReferences(std::filesystem::path folder, bool update);

  // Compares the shot saved in `shot` with the reference of its name, or writes the reference.
  // Returns what is wrong: no reference, another size, too many pixels that differ (then the
  // shot with where they differ painted magenta is saved in differences/ beside it).
  std::optional<std::string> Check(const std::filesystem::path& shot);
  // What is wrong with the references no checked shot had. In update mode they are removed once
  // the run is `complete` (it took every shot it takes, without a failure).
  std::vector<std::string> Finish(bool complete);

  bool updating() const { return m_Update; }

 private:
  std::filesystem::path m_Folder;
  bool m_Update;
  std::set<std::string> m_Checked;
};

}  // namespace e2e
