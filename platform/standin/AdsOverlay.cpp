#include "platform/standin/AdsOverlay.h"

#include <memory>
#include <vector>

#include "framework/GameManager.h"
#include "host/Component.h"
#include "host/Log.h"
#include "host/World.h"
#include "platform/standin/MainThreadQueue.h"
#include "ui/Label.h"
#include "ui/Template.h"
#include "ui/TouchArea.h"

namespace standin::overlay {

namespace {

// Without a main world the clock reads 0, so a positive delay does not run out until there is a
// world whose time reaches it.
double GameTime() { return host::World::HasMain() ? host::World::Main().time().time : 0; }

// The step is held by a shared pointer so that reposting passes on the same function object, with
// its state, instead of a copy. The time of this run becomes `last` for the next one, which makes
// dt the game time between two runs.
void PostStep(std::shared_ptr<std::function<bool(double)>> step, double last) {
  MainThreadQueue::Main().Post([step, last] {
    const double now = GameTime();
    if (!(*step)(now - last)) PostStep(step, now);
  });
}

// An inactive object ends the walk for its whole subtree, since its children cannot be active in
// the hierarchy.
void CollectActive(host::SceneObject& object, std::vector<host::Component*>& out) {
  if (object.destroyed() || !object.activeInHierarchy()) return;
  for (const auto& c : object.components())
    if (c->isActiveAndEnabled()) out.push_back(c.get());
  for (const auto& child : object.children()) CollectActive(*child, out);
}

}  // namespace

void After(double seconds, std::function<void()> answer) {
  const double due = GameTime() + seconds;
  EachFrame([due, answer = std::move(answer)](double) {
    // The small slack absorbs rounding: 0.1 + 0.2 gives a due time slightly above 0.3, and a clock
    // reading 0.3 would otherwise wait one more frame.
    if (GameTime() + 1e-9 < due) return false;
    answer();
    return true;
  });
}

void EachFrame(std::function<bool(double dt)> step) {
  PostStep(std::make_shared<std::function<bool(double)>>(std::move(step)), GameTime());
}

host::SceneObject* Show(std::string_view templatePath) {
  host::SceneObject* parent = nullptr;
  if (Farlane::GameManager::HasInstance())
    if (host::Transform* root = Farlane::GameManager::Instance().GetUIRoot()) parent = &root->sceneObject();
  std::string error;
  host::SceneObject* made = ui::Templates::Instantiate(templatePath, parent, &error);
  if (!made) host::log::Error("platform stand-in: the screen '{}' cannot be shown: {}", templatePath, error);
  return made;
}

void SetText(host::SceneObject* overlay, std::string_view nodePath, std::string text) {
  if (!overlay) return;
  host::SceneObject* node = overlay->Find(nodePath);
  ui::Label* label = node ? node->GetComponent<ui::Label>() : nullptr;
  if (label)
    label->SetText(std::move(text));
  else
    host::log::Warn("platform stand-in: '{}' has no label '{}'", overlay->name(), nodePath);
}

void SetActive(host::SceneObject* overlay, std::string_view nodePath, bool active) {
  if (!overlay) return;
  if (host::SceneObject* node = overlay->Find(nodePath)) node->SetActive(active);
}

bool OnClick(host::SceneObject* overlay, std::string_view nodePath, std::function<void()> click) {
  if (!overlay) return false;
  host::SceneObject* node = overlay->Find(nodePath);
  ui::TouchArea* area = node ? node->GetComponent<ui::TouchArea>() : nullptr;
  if (!area) {
    host::log::Error("platform stand-in: '{}' has no button '{}'", overlay->name(), nodePath);
    return false;
  }
  // Replaces an earlier handler; a touch area holds one.
  area->onClick = std::move(click);
  return true;
}

// Takes the caller's pointer by reference and nulls it, so closing again through the same pointer
// does nothing.
void Close(host::SceneObject*& overlay) {
  if (overlay && !overlay->destroyed()) overlay->Destroy();
  overlay = nullptr;
}

void RaiseFocus(bool hasFocus) {
  if (!host::World::HasMain()) return;
  std::vector<host::Component*> listeners;
  // Listeners are gathered before the first one is called, because a handler may add or remove
  // objects and so change the lists being walked.
  for (const auto& root : host::World::Main().roots()) CollectActive(*root, listeners);
  for (host::Component* c : listeners)
    if (!c->destroyed()) c->OnApplicationFocus(hasFocus);
}

}  // namespace standin::overlay
