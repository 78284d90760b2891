// Compares every screenshot (*.png) of a folder with the reference pictures of a run, for the
// runs of the game binary by script, once the run has passed its own checks; with
// GLIMMERHAVEN_UPDATE_SHOTS=1 writes the references.
// Usage: e2e_shot_compare REFERENCES SHOTS. Exits 1 naming each shot that does not match.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/shots/ShotReferences.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_shot_compare REFERENCES SHOTS\n");
    return 2;
  }
  const char* update = std::getenv("GLIMMERHAVEN_UPDATE_SHOTS");
  e2e::ShotReferences references(argv[1], update && std::string(update) == "1");
  std::vector<std::filesystem::path> shots;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2], ec))
    if (entry.is_regular_file() && entry.path().extension() == ".png") shots.push_back(entry.path());
  if (ec) {
    std::fprintf(stderr, "FAIL cannot read %s: %s\n", argv[2], ec.message().c_str());
    return 1;
  }
  std::sort(shots.begin(), shots.end());
  int failures = 0;
  for (const auto& shot : shots) {
    if (std::optional<std::string> problem = references.Check(shot)) {
      std::fprintf(stderr, "FAIL %s\n", problem->c_str());
      ++failures;
    }
  }
  for (const std::string& problem : references.Finish(failures == 0)) {
    std::fprintf(stderr, "FAIL %s\n", problem.c_str());
    ++failures;
  }
  std::printf("%zu shots compared with %s, %d failed\n", shots.size(), argv[1], failures);
  return failures ? 1 : 0;
}
