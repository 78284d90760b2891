#include "screens/common/UITopbar.h"

#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <cmath>
#include <string>

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextExtension.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "platform/EventManager.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/mail/UIMail.h"
#include "screens/settings/UIConfig.h"
#include "ui/Label.h"

namespace {

using Farlane::GameManager;
using Farlane::SLayer;

constexpr int kHINT = static_cast<int>(kITEM::HINT);
constexpr int kTICKET = static_cast<int>(kITEM::TICKET);
constexpr int kGOLD = static_cast<int>(kITEM::GOLD);
constexpr int kRUBY = static_cast<int>(kITEM::RUBY);

// The currencies in label order, which is also the order of their toasts.
constexpr std::array<int, 4> kCURRENCIES{kHINT, kTICKET, kGOLD, kRUBY};

// The gain toasts (server texts; "{0}" takes the gain).
int GainText(int itemCode) {
  switch (itemCode) {
    case kHINT: return 10014;
    case kTICKET: return 10015;
    case kRUBY: return 10013;
    case kGOLD: return 10042;
    default: return 0;
  }
}

// The badge starts this far under its counter and rises into it, its icon and change kept on
// the screen (the icon reaches this far left of its centre, the change this far right).
constexpr float kBADGE_DROP = 64.f;
constexpr float kBADGE_LEFT = 68.f;
constexpr float kBADGE_RIGHT = 80.f;
constexpr float kHALF_SCREEN = 360.f;
// Two toasts of one refresh are on screen together for a moment: every other one sits higher.
constexpr float kTOAST_RISE = 110.f;

// The screens the top bar closes when it opens another, by their layer's class.
constexpr std::string_view kOVERLAYS[] = {"UIMail", "UIShop", "UIRoulette", "UIExplore"};

SLayer* LayerNamed(std::string_view name) { return GameManager::Instance().FindByClassName(name); }

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

std::string WithGain(const std::string& text, int gain) {
  return boost::algorithm::replace_first_copy(text, "{0}", std::to_string(gain));
}

}  // namespace

bool UITopbar::IsRouletteActive() {
  const SLayer* roulette = LayerNamed("UIRoulette");
  return roulette && roulette->sceneObject().activeSelf();
}

void UITopbar::Initialization() {
  SLayer::Initialization();
  // Neither the back key nor the top-layer check ever stops at the bar.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  m_ItemDic = {{kHINT, 0}, {kTICKET, 1}, {kGOLD, 2}, {kRUBY, 3}};
  if (m_Label.size() < m_ItemDic.size())
    host::log::Error("top bar: the template has {} currency labels, {} expected", m_Label.size(), m_ItemDic.size());
  const DataManager& data = DataManager::Instance();
  for (const auto& [itemCode, label] : m_ItemDic) SetLabel(label, data.GetItemCount(itemCode));
  UpdateNewMail();
  if (!m_IsListening) {
    DataManager& source = DataManager::Instance();
    m_ItemsToken = source.OnItemsChanged.Add([this] { UpdateAll(); });
    m_MailToken = source.OnMailChanged.Add([this] { UpdateNewMail(); });
    m_IsListening = true;
  }
}

void UITopbar::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::UpdateAll: UpdateAll(); break;
    case kNOTIFY::ShowMail:
      if (m_Mail) m_Mail->SetActive(true);
      break;
    case kNOTIFY::HideMail:
      if (m_Mail) m_Mail->SetActive(false);
      break;
    case kNOTIFY::NewMail: UpdateNewMail(); break;
    // The shift is a state, not a step: a second InEpisode (the hotel's special mode, then the
    // episode it starts) or an OutEpisode with no episode begun leaves the bar where it is.
    case kNOTIFY::InEpisode:
      if (!m_IsInEpisode) MoveForEpisode(m_EpisodeMovePos);
      m_IsInEpisode = true;
      break;
    case kNOTIFY::OutEpisode:
      if (m_IsInEpisode) MoveForEpisode(-m_EpisodeMovePos);
      m_IsInEpisode = false;
      break;
    case kNOTIFY::UpdateTitleTopbar: SetLobbyItemsShown(false); break;
    case kNOTIFY::UpdateLobbyTopbar: SetLobbyItemsShown(true); break;
  }
}

void UITopbar::UpdateAll() {
  // The roulette counts its own prizes in tickets and rubies.
  const bool rouletteActive = IsRouletteActive();
  float toastDelay = 0;
  for (const int itemCode : kCURRENCIES) {
    if (rouletteActive && (itemCode == kTICKET || itemCode == kRUBY)) continue;
    UpdateCurrency(itemCode, toastDelay, true);
  }
}

void UITopbar::RouletteUpdate(int itemCode) {
  float toastDelay = 0;
  UpdateCurrency(itemCode, toastDelay, false);
}

void UITopbar::UpdateCurrency(int itemCode, float& toastDelay, bool spaceToasts) {
  const auto entry = m_ItemDic.find(itemCode);
  if (entry == m_ItemDic.end()) {
    host::log::Debug("top bar: item {} has no counter", itemCode);
    return;
  }
  const std::size_t label = entry->second;
  const int count = DataManager::Instance().GetItemCount(itemCode);
  const int change = count - m_ShownCount[label];
  if (change > 0) {
    ShowToast(itemCode, change, toastDelay);
    if (spaceToasts) toastDelay += kTOAST_STEP;
  }
  if (change != 0 && label < m_Label.size() && m_Label[label]) ShowBadge(itemCode, change, *m_Label[label]);
  SetLabel(label, count);
}

void UITopbar::ShowToast(int itemCode, int gain, float delay) {
  Farlane::UIToast* toast = Farlane::PoolManager::Instance().Pop<Farlane::UIToast>();
  if (!toast) {
    host::log::Error("top bar: no toast to tell the gain of {} x{}", itemCode, gain);
    return;
  }
  const int order = static_cast<int>(std::lround(delay / kTOAST_STEP));
  toast->CacheTransform().SetLocalPosition({0, order % 2 == 0 ? 0.f : kTOAST_RISE, 0});
  toast->Show(WithGain(Farlane::TextManager::Instance().GetBundleText(GainText(itemCode)), gain), delay);
}

void UITopbar::ShowBadge(int itemCode, int change, const ui::Label& at) {
  UIAssetDirection* badge = Farlane::PoolManager::Instance().Pop<UIAssetDirection>();
  if (!badge) {
    host::log::Error("top bar: no badge to show the change of {} by {}", itemCode, change);
    return;
  }
  const host::Vec3 p = at.transform().position();
  const float x = std::clamp(p.x, -kHALF_SCREEN + kBADGE_LEFT, kHALF_SCREEN - kBADGE_RIGHT);
  badge->CacheTransform().SetPosition({x, p.y - kBADGE_DROP, 0});
  badge->UpdateUI(itemCode, change);
}

void UITopbar::SetLabel(std::size_t index, int count) {
  if (index >= m_ShownCount.size()) return;
  m_ShownCount[index] = count;
  if (index < m_Label.size() && m_Label[index]) m_Label[index]->SetText(Farlane::TextExtension::ParseToCashFormat(count));
}

int UITopbar::ShownCount(int itemCode) const {
  const auto entry = m_ItemDic.find(itemCode);
  return entry == m_ItemDic.end() ? -1 : m_ShownCount[entry->second];
}

void UITopbar::UpdateNewMail() {
  if (m_NewMail) m_NewMail->SetActive(DataManager::Instance().IsNewMail());
}

void UITopbar::SetLobbyItemsShown(bool shown) {
  for (host::SceneObject* object : m_ArrayTopbarObject)
    if (object) object->SetActive(shown);
}

void UITopbar::MoveForEpisode(float dx) {
  for (host::SceneObject* group : m_TopbarPos) {
    if (!group) continue;
    const host::Vec3 p = group->transform().localPosition();
    group->transform().SetLocalPosition({p.x + dx, p.y, 0});
  }
}

// --- the buttons ---

void UITopbar::OpenShop(UIShop::kNOTIFY tab) {
  if (s_IsRouletteSpinning) return;
  // An open shop only changes tab, and only to its packages.
  GameManager& game = GameManager::Instance();
  if (game.HasKey<UIShop>()) {
    if (tab == UIShop::kNOTIFY::ShowPackageTab) game.Notify<UIShop>(tab);
    return;
  }
  EventManager::Instance().ClickButton("store");
  CloseOtherOverlays("UIShop");
  // The shop plays its own opening sound.
  UIShop::Open(tab);
}

void UITopbar::OnClickMail() {
  if (s_IsRouletteSpinning) return;
  if (LayerNamed("UIMail")) return;
  PlayEffect("CHOICE_a");
  CloseOtherOverlays("UIMail");
  UIMail::Open();
}

void UITopbar::OnClickConfig() {
  if (s_IsRouletteSpinning) return;
  if (LayerNamed("UIConfig")) return;
  PlayEffect("CHOICE_a");
  CloseOtherOverlays("UIConfig");
  UIConfig::Open();
}

void UITopbar::CloseOtherOverlays(std::string_view opening) {
  GameManager& game = GameManager::Instance();
  for (const std::string_view overlay : kOVERLAYS) {
    if (overlay == opening) continue;
    if (SLayer* layer = LayerNamed(overlay)) game.Pop(layer);
  }
}

// --- lifetime ---

void UITopbar::DisposeObject() {
  StopListening();
  SLayer::DisposeObject();
}

void UITopbar::OnDestroy() {
  StopListening();
  SLayer::OnDestroy();
}

void UITopbar::StopListening() {
  if (!m_IsListening) return;
  m_IsListening = false;
  // At the end of the world the data manager may be gone before the bar.
  if (!DataManager::HasInstance()) return;
  DataManager& source = DataManager::Instance();
  source.OnItemsChanged.Remove(m_ItemsToken);
  source.OnMailChanged.Remove(m_MailToken);
}

HOST_COMPONENT(UITopbar)
