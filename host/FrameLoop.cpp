#include "host/FrameLoop.h"

#include "host/Device.h"

namespace host {

bool FrameLoop::Step(const std::function<void(Input&)>& beforeFrame, const std::function<void()>& afterDraw) {
  Input& input = m_World.input();
  // Must come before Poll, which sets the flags cleared here; pointerHeld carries over between
  // frames.
  input.BeginFrame();
  if (!m_Driver.Poll(input)) return false;
  if (beforeFrame) beforeFrame(input);
  const float dt = m_Driver.NextDeltaTime();
  m_World.Frame(dt, m_Driver.clock().Now());
  if (afterDraw) afterDraw();
  m_Driver.Present();
  return !Device::QuitRequested();
}

void FrameLoop::Run(const std::function<bool()>& keepGoing, const std::function<void(Input&)>& beforeFrame,
                    const std::function<void()>& afterDraw) {
  while ((!keepGoing || keepGoing()) && Step(beforeFrame, afterDraw)) {}
}

}  // namespace host
