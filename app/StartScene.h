#pragma once
// The start scene: the objects the boot finds by tag, and the start-up object itself.
#include <string_view>

#include "host/Input.h"
#include "host/World.h"

class Initialization;

// Creates the UI root, the camera, the two audio players and the start-up object (whose waking
// runs the boot's first stage). Returns the start-up object.
Initialization* BuildStartScene(host::World& world);

// Without a display a link cannot open a browser; opening one is logged and, as on a phone, the
// game loses focus and gets it back on the next frames.
struct HeadlessLinks {
  static void Install();
  static void FeedFocus(host::Input& input);
};
