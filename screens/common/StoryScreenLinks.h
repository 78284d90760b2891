#pragma once
// The story engine is built below the screens and cannot see them; these are the screens'
// answers to what an episode asks of them: the lobby goes away for an episode and comes back
// after it, the title goes on after the prologue or restarts the story after an ending, and a
// favor gain is animated. The game installs them once at start, so an episode manager made
// afresh after a restart gets them again.
#include "story/StoryHooks.h"

Farlane::StoryScreens GameStoryScreens();
