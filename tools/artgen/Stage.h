#pragma once
// The placeholder art of the story stage: backgrounds, the four characters (bodies, faces that
// visibly change, emotion icons), illustrations, cut scenes with their mask, screen-effect
// overlays, and the episode atlas (talk box, choice frames, log bubbles and portraits, icons).
#include <string>

namespace artgen {

bool WriteStage(const std::string& outDir, const std::string& fontFile, std::string& error);

}  // namespace artgen
