#include "vn/stage/UIEpisodeTopBar.h"

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/World.h"
#include "ui/Sprite.h"

namespace Farlane {

namespace {
void PlaySound(std::string_view name) { SoundManager::Instance().PlayEffect("Sound", name, 1.f); }
}  // namespace

kAUTO UIEpisodeTopBar::NextAuto(kAUTO current, bool endingFinished) {
  switch (current) {
    case kAUTO::None: return kAUTO::Auto;
    case kAUTO::Auto: return endingFinished ? kAUTO::FastAuto : kAUTO::None;
    case kAUTO::FastAuto: break;
  }
  return kAUTO::None;
}

std::string_view UIEpisodeTopBar::AutoIcon(kAUTO mode, bool endingFinished) {
  switch (mode) {
    case kAUTO::FastAuto: return endingFinished ? "icon_auto02" : "icon_auto03";
    case kAUTO::Auto: return "icon_auto01";
    case kAUTO::None: break;
  }
  return "icon_auto03";
}

void UIEpisodeTopBar::SetAutoIcon(std::string_view icon) {
  if (m_SpriteAuto) m_SpriteAuto->SetSpriteName(std::string(icon));
}

void UIEpisodeTopBar::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> n = value.As<kNOTIFY>();
  if (!n) return;
  switch (*n) {
    case kNOTIFY::AutoReset: SetAutoIcon("icon_auto03"); break;
    case kNOTIFY::SpecialMode:
      m_IsSpecialMode = !m_IsSpecialMode;
      if (m_ObjectLog) m_ObjectLog->SetActive(!m_IsSpecialMode);
      if (m_ObjectAuto) m_ObjectAuto->SetActive(!m_IsSpecialMode);
      break;
    case kNOTIFY::EpisodePause: Pause(); break;
    case kNOTIFY::EpisodePlay:
      if (m_Controls.playChoiceTimer) m_Controls.playChoiceTimer();
      break;
  }
}

// Goes through OnClickAuto so that setAuto and the icon follow each step. From Auto with a
// finished ending this takes two presses, FastAuto and then None. In manual nothing is pressed and
// no sound plays.
void UIEpisodeTopBar::Pause() {
  // Pressing auto walks the modes round; at most three presses reach manual.
  for (int i = 0; i < 3 && m_Controls.getAuto && m_Controls.getAuto() != kAUTO::None; ++i) OnClickAuto();
  if (m_Controls.stopChoiceTimer) m_Controls.stopChoiceTimer();
}

void UIEpisodeTopBar::BackKeyInEpisode() {
  UIEpisodeTopBar* bar = GameManager::Instance().GetObject<UIEpisodeTopBar>();
  if (bar && bar->sceneObject().activeInHierarchy()) bar->OnClickExit();
}

void UIEpisodeTopBar::OnClickExit() {
  if (m_Controls.isExitBlocked && m_Controls.isExitBlocked()) return;
  PlaySound("CANCEL");
  if (m_Controls.isSpecialView && m_Controls.isSpecialView()) {
    if (m_Controls.leaveSpecialView) m_Controls.leaveSpecialView();
    return;
  }
  Pause();
  UIPopUp* popUp = PoolManager::Instance().Pop<UIPopUp>();
  if (!popUp) {
    host::log::Error("episode top bar: no pop-up to ask with");
    return;
  }
  popUp->MainBundleText(kTEXT_EXIT_QUESTION);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, m_Controls.abandonEpisode);
  // The touch that closes the pop-up does not reach the story.
  popUp->DisposeEventSetting([] { host::World::Main().input().BeginFrame(); });
  popUp->Show();
}

void UIEpisodeTopBar::OnClickLog() {
  Pause();
  PlaySound("CHOICE_c");
  if (m_Controls.showLog) m_Controls.showLog();
}

void UIEpisodeTopBar::OnClickAuto() {
  PlaySound("CHOICE_c");
  // Read once, so the next mode and its icon are judged by the same answer.
  const bool ending = EndingFinished();
  const kAUTO next = NextAuto(m_Controls.getAuto ? m_Controls.getAuto() : kAUTO::None, ending);
  if (m_Controls.setAuto) m_Controls.setAuto(next);
  SetAutoIcon(AutoIcon(next, ending));
}

HOST_COMPONENT(UIEpisodeTopBar)

}  // namespace Farlane
