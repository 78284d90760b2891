/*
 * Builds the objects the boot looks up by tag and, for runs without a display, imitates the loss
 * of focus a link causes. Install sets the link opener, which starts a countdown in
 * g_PendingFocus; FeedFocus works it off, one step a frame.
 */
#include "app/StartScene.h"

#include "app/Initialization.h"
#include "data/Enumerations.h"
#include "framework/AudioPlayer.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/json/Json.h"

namespace {
int g_PendingFocus = 0;  // 2: lose focus next, 1: regain it next
}

Initialization* BuildStartScene(host::World& world) {
  auto tagged = [&](kTAG tag, std::string name) {
    host::SceneObject* o = world.CreateObject(std::move(name));
    o->SetTag(std::string(host::json::EnumName(tag)));
    o->SetSurviveSceneChange(true);
    return o;
  };
  tagged(kTAG::UIRoot, "UIRoot");
  tagged(kTAG::MainCamera, "MainCamera");
  tagged(kTAG::AudioSourceForBGM, "AudioSourceForBGM")->AddComponent<Farlane::AudioPlayer>();
  tagged(kTAG::AudioSourceForEffect, "AudioSourceForEffect")->AddComponent<Farlane::AudioPlayer>();
  // Comes last, since the first stage that runs on its waking refers to the tagged objects above.
  host::SceneObject* start = world.CreateObject("Initialization");
  return start->AddComponent<Initialization>();
}

void HeadlessLinks::Install() {
  host::Device::SetLinkOpener([](std::string_view url) {
    host::log::Info("link opened: {}", url);
    g_PendingFocus = 2;
    return true;
  });
}

void HeadlessLinks::FeedFocus(host::Input& input) {
  if (g_PendingFocus == 0) return;
  // At 2 this reports false (focus lost), at 1 true (regained), then rests at 0.
  input.focusChanges.push_back(g_PendingFocus == 1);
  --g_PendingFocus;
}
