#pragma once
// The bundle manager, as far as the restart path needs it: it unloads the bundles (none yet)
// and goes away. Downloads and loading come with content delivery.
#include "framework/Singleton.h"

class BundleManager : public Farlane::SingletonSceneObject<BundleManager> {};
