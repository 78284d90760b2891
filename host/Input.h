#pragma once
// What the player did since the last frame: the primary pointer in device pixels (y down, as the
// screen reports it), the back key, the right-arrow key, typed text and focus changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/Math.h"

namespace host {

struct Input {
  Vec2 pointerPosition{};  // device pixels, origin top-left
  bool pointerHeld = false;
  bool pointerDown = false;  // went down this frame
  bool pointerUp = false;    // released this frame
  bool backDown = false;
  bool rightDown = false;
  std::vector<bool> focusChanges;  // in arrival order; true = gained
  std::string_view text() const { return {m_Text.data(), m_Text.size()}; }

  void BeginFrame() {
    pointerDown = pointerUp = backDown = rightDown = false;
    focusChanges.clear();
    m_Text.clear();
  }
  void PressPointer(Vec2 p) {
    pointerPosition = p;
    if (!pointerHeld) pointerDown = true;
    pointerHeld = true;
  }
  void MovePointer(Vec2 p) { pointerPosition = p; }
  void ReleasePointer(Vec2 p) {
    pointerPosition = p;
    if (pointerHeld) pointerUp = true;
    pointerHeld = false;
  }
  void AppendText(std::string_view t) { m_Text.insert(m_Text.end(), t.begin(), t.end()); }
  // Backspace goes into the typed text as kErase, so it keeps its place among the characters.
  static constexpr char kErase = '\b';
  void Erase() { m_Text.push_back(kErase); }

 private:
  std::vector<char> m_Text;  // text typed this frame (UTF-8)
};

}  // namespace host
