#pragma once
// Runs frames: poll the driver, run the world's frame, let the caller look at the drawn frame
// (screenshots), present.
#include <functional>

#include "host/Driver.h"
#include "host/World.h"

namespace host {

class FrameLoop {
 public:
  FrameLoop(Driver& driver, World& world) : m_Driver(driver), m_World(world) {}

  // One frame. `beforeFrame` runs after polling, so it can add input of its own; `afterDraw`
  // runs before the frame is presented. False when the window was closed or quit requested.
  bool Step(const std::function<void(Input&)>& beforeFrame = {}, const std::function<void()>& afterDraw = {});
  // Frames until quit or until `keepGoing` says stop.
  void Run(const std::function<bool()>& keepGoing, const std::function<void(Input&)>& beforeFrame = {},
           const std::function<void()>& afterDraw = {});

 private:
  Driver& m_Driver;
  World& m_World;
};

}  // namespace host
