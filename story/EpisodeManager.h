#pragma once
// The episode manager, as far as the restart path needs it: disposing clears it and destroys its
// object. Playing episodes comes with the story engine.
#include "framework/Singleton.h"

class EpisodeManager : public Farlane::SingletonSceneObject<EpisodeManager> {};
