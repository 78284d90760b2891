#pragma once
// The seed of each random engine the game makes (where a prize appears, which faces, a shake). A
// run started with --seed gives its engines seeds that follow from it, so the same script shows
// the same screens: screenshot runs compare against references.
#include <cstdint>

namespace host {

// Makes the seeds that follow repeatable; a game without it seeds from the system.
void SetRandomSeed(std::uint32_t seed);
// The seed for the next engine made.
std::uint32_t NextRandomSeed();

}  // namespace host
