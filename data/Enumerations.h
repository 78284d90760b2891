#pragma once
// Enumerations shared across the game. Scene tags are matched by the member's name.
#include <boost/describe.hpp>

enum class kTAG { UIRoot = 0, MainCamera = 1, AudioSourceForBGM = 2, AudioSourceForEffect = 3, TouchWidget = 4, UI = 5, Initialization = 6 };
BOOST_DESCRIBE_ENUM(kTAG, UIRoot, MainCamera, AudioSourceForBGM, AudioSourceForEffect, TouchWidget, UI, Initialization)

enum class kBUNDLE { Atlas = 0, Object = 1, Scripts = 2, Character = 3, Textures = 4, Illust = 5, CutScene = 6, Sound = 7, BG = 8, ScreenEffect = 9, CharacterFace = 10, ShareIllust = 11 };
BOOST_DESCRIBE_ENUM(kBUNDLE, Atlas, Object, Scripts, Character, Textures, Illust, CutScene, Sound, BG, ScreenEffect, CharacterFace, ShareIllust)
