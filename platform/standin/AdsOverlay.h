#pragma once
// What the screens of the SDK stand-ins (the test advertisement, the banner, the offerwall, the
// account picker) share: answers after a delay of game time, a per-frame step, and the overlay
// itself, a template shown above the game's layers with its captions and buttons set by node
// path. Everything runs from the main-thread queue, as the SDKs call back on later frames.
#include <functional>
#include <string>
#include <string_view>

#include "host/SceneObject.h"

namespace standin::overlay {

// Runs `answer` on the first frame at least `seconds` of game time from now (0: the next one).
void After(double seconds, std::function<void()> answer);
// Calls `step` with the frame time once a frame until it returns true.
void EachFrame(std::function<bool(double dt)> step);

// Instantiates the template under the game's UI root (or as a root when there is none);
// nullptr, with the reason logged, when the template cannot be made.
host::SceneObject* Show(std::string_view templatePath);
void SetText(host::SceneObject* overlay, std::string_view nodePath, std::string text);
void SetActive(host::SceneObject* overlay, std::string_view nodePath, bool active);
// The node's touch area runs `click`; false (logged) when the node or its touch area is missing.
bool OnClick(host::SceneObject* overlay, std::string_view nodePath, std::function<void()> click);
void Close(host::SceneObject*& overlay);

// A full-screen phone view takes the focus from the game and gives it back when it closes; the
// game's active components hear it as they hear the window's focus changes.
void RaiseFocus(bool hasFocus);

}  // namespace standin::overlay
