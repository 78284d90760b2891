#include "screens/profile/UIProfilePopup.h"

#include <fmt/format.h>
#include <boost/algorithm/string/replace.hpp>
#include <boost/describe/enum.hpp>
#include <boost/mp11/algorithm.hpp>

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "platform/EventManager.h"
#include "screens/illustration/UIIllustPopup.h"
#include "screens/lobby/UILobby.h"
#include "screens/profile/UIProfileBottom.h"
#include "screens/profile/UIProfileMiddle.h"
#include "screens/profile/UIProfileSlot.h"
#include "screens/profile/UIPuzzleSlot.h"
#include "story/EpisodeManager.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

using namespace Farlane;

namespace {

void Toast(int bundleText) {
  if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(bundleText, 0, false);
}

using host::SetActive;

void SetText(ui::Label* label, const std::string& text) {
  if (label) label->SetText(text);
}

std::string Filled(int bundleText, int first, std::optional<int> second = {}) {
  std::string text =
      boost::algorithm::replace_first_copy(TextManager::Instance().GetBundleText(bundleText), "{0}", std::to_string(first));
  if (second) boost::algorithm::replace_first(text, "{1}", std::to_string(*second));
  return text;
}

}  // namespace

void UIProfilePopup::Initialization() {
  SLayer::Initialization();
  CreatePuzzleSlots();
  GameManager& game = GameManager::Instance();
  game.Push<UIProfileBottom>(UIProfileBottom::kPREFAB_PATH, {}, m_TransformBottom ? &m_TransformBottom->transform() : nullptr);
  game.Push<UIProfileMiddle>(UIProfileMiddle::kPREFAB_PATH, {}, m_TransOfPopup ? &m_TransOfPopup->transform() : nullptr);
  if (game.HasKey<UILobby>()) game.Notify<UILobby>(UILobby::kNOTIFY::ProfileNewMarkOff);
}

void UIProfilePopup::CreatePuzzleSlots() {
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UIPuzzleSlot>()) pools.Create<UIPuzzleSlot>(Constants::kPREFAB_UI_PUZZLE_SLOT, 1);
  const bool complete = DataManager::Instance().IsPuzzleClear();
  host::Transform* parent = m_GridPuzzle ? &m_GridPuzzle->sceneObject().transform() : nullptr;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<kPUZLLE>>([&](auto d) {
    UIPuzzleSlot* slot = pools.Pop<UIPuzzleSlot>(parent);
    if (!slot) {
      host::log::Error("profile: no puzzle slot for piece {} (the slot pool is missing)", static_cast<int>(d.value));
      return;
    }
    slot->UpdateUI(static_cast<int>(d.value), complete);
    slot->Show();
    m_ListPuzzleSlot.push_back(slot);
  });
  if (m_GridPuzzle) m_GridPuzzle->Reposition();
}

void UIProfilePopup::ReturnPuzzleSlots() {
  for (UIPuzzleSlot* slot : m_ListPuzzleSlot) slot->DisposeObject();
  m_ListPuzzleSlot.clear();
}

void UIProfilePopup::ShowPage(bool puzzle) {
  m_IsPuzzlePage = puzzle;
  SetActive(m_ObjectCharProfile, !puzzle);
  SetActive(m_ObjectCharBottom, !puzzle);
  SetActive(m_ObjectPuzzle, puzzle);
  if (m_SpritePuzzleOn) m_SpritePuzzleOn->sceneObject().SetActive(puzzle);
}

void UIProfilePopup::UpdateUI(const UIProfileSlot& slot) {
  m_CharCode = slot.CharCode();
  ShowPage(false);
  UpdateMemories();
  if (m_SpriteThumbnail) {
    if (m_SpriteThumbnail->m_Atlas.empty()) m_SpriteThumbnail->SetAtlas("Atlas/Hotel");
    m_SpriteThumbnail->SetSpriteName(fmt::format("card_profile_{:02}", m_CharCode));
  }
  const TextManager& texts = TextManager::Instance();
  const int card = 40000 + m_CharCode * 100;  // "40" + character + two digits
  SetText(m_LabelCharName, texts.GetBundleText(card));
  SetText(m_LabelCharJob, texts.GetBundleText(card + 1));
  SetText(m_LabelCharAge, texts.GetBundleText(card + 2));
  SetText(m_LabelCharHeight, texts.GetBundleText(card + 3));
  SetText(m_LabelComment, texts.GetBundleText(40000 + m_CharCode + 3));
}

profile::MemorySlot UIProfilePopup::MemorySlotFor(std::size_t n) const {
  const EpisodeManager& episodes = EpisodeManager::Instance();
  const UserData* user = DataManager::Instance().GetUserData();
  return profile::MemoryFor(m_CharCode, static_cast<int>(n) + 1, episodes.GetEpisodeDataByType(kEPISODE::MEMORY),
                            episodes.GetEpisodeDataByType(kEPISODE::ENDING),
                            user ? user->PLAYER_EPISODE_DATA : PlayerEpisodeData{});
}

void UIProfilePopup::UpdateMemories() {
  for (std::size_t n = 0; n < m_IsActive.size(); ++n) {
    const profile::MemorySlot memory = MemorySlotFor(n);
    m_IsActive[n] = memory.active;
    ShowMemoryLook(n, memory.look);
    if (n < m_LabelMemoryPrice.size() && m_LabelMemoryPrice[n] && memory.episode)
      m_LabelMemoryPrice[n]->SetText(std::to_string(memory.episode->PAY.NEED_QTY));
  }
}

void UIProfilePopup::ShowMemoryLook(std::size_t n, profile::kMEMORY_LOOK look) {
  const auto show = [n](const std::vector<host::SceneObject*>& objects, bool on) {
    if (n < objects.size()) SetActive(objects[n], on);
  };
  show(m_ObjectMemoryOk, look == profile::kMEMORY_LOOK::Ok);
  show(m_ObjectMemoryPay, look == profile::kMEMORY_LOOK::Pay);
  show(m_ObjectMemoryOff, look == profile::kMEMORY_LOOK::Off);
}

void UIProfilePopup::OnClickMemory(std::size_t n) {
  if (!m_IsActive[n]) {
    Toast(kTEXT_MEMORY_NOT_AVAILABLE);
    return;
  }
  const profile::MemorySlot memory = MemorySlotFor(n);
  switch (memory.touch) {
    case profile::kMEMORY_TOUCH::NotAvailable: Toast(kTEXT_MEMORY_NOT_AVAILABLE); break;
    case profile::kMEMORY_TOUCH::EndingFirst: Toast(kTEXT_ENDING_FIRST); break;
    case profile::kMEMORY_TOUCH::Play: PlayMemory(*memory.episode); break;
    case profile::kMEMORY_TOUCH::Buy: StartRoutine(BuyAndPlayMemory(*memory.episode)); break;
  }
}

// Bought at once on the touch, as the memory's button shows its price. Too few items send
// nothing (the shortage pop-up says so); a failed call leaves the page as it was.
host::Routine UIProfilePopup::BuyAndPlayMemory(DirectionSEQData memory) {
  host::Answer<> bought;
  NetworkManager::Instance().ReqMemoryEpisodeUpdate(memory.INDEX, memory.PAY.NEED_ITEM, -memory.PAY.NEED_QTY, bought.Callback());
  co_await bought;
  EventManager::Instance().UseGoods("TICKET", "null");
  PlayMemory(memory);
}

void UIProfilePopup::PlayMemory(const DirectionSEQData& memory) {
  EpisodeManager::Instance().PlayEpisode(memory);
  GameManager::Instance().Pop<UIProfilePopup>();
}

void UIProfilePopup::Notify(const NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::OnTouchPuzzle) OnTouchPuzzle();
}

void UIProfilePopup::OnTouchPuzzle() {
  if (m_IsPuzzlePage) return;
  SoundManager::Instance().PlayEffect("Sound", "PROFILE", 1.f);
  if (UIProfileBottom* bottom = GameManager::Instance().GetObject<UIProfileBottom>()) bottom->DeActiveProfife();
  ShowPage(true);
  DrawPuzzlePage();
}

void UIProfilePopup::DrawPuzzlePage() {
  const DataManager& data = DataManager::Instance();
  const bool complete = data.IsPuzzleClear();
  for (UIPuzzleSlot* slot : m_ListPuzzleSlot) slot->UpdateUI(slot->PuzzleIndex(), complete);
  SetText(m_LabelPuzzleExchange, Filled(kTEXT_PUZZLE_EXCHANGE, data.GetPuzzleDuplicateCount()));
  SetText(m_LabelPuzzleTip, Filled(kTEXT_PUZZLE_TIP, data.GetValueData(Constants::kVALUE_PUZZLE_EXCHANGE_COUNT),
                                   data.GetValueData(Constants::kVALUE_PUZZLE_EXCHANGE_RUBY_COUNT)));
  const UserData* user = data.GetUserData();
  const bool claimed = user && user->PUZZLE_COMPLETE;
  if (m_SpriteRewardButtonBG) m_SpriteRewardButtonBG->SetSpriteName(claimed ? "bt_gray" : "bt_gold");
  SetText(m_LabelRewardButton, TextManager::Instance().GetBundleText(claimed ? kTEXT_PUZZLE_CLAIMED : kTEXT_PUZZLE_CLAIM));
}

void UIProfilePopup::OnTouchPuzzleReward() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user || user->PUZZLE_COMPLETE) return;
  if (!data.IsPuzzleClear()) {
    Toast(kTEXT_PUZZLE_NOT_COMPLETE);
    return;
  }
  StartRoutine(ClaimPuzzleReward());
}

host::Routine UIProfilePopup::ClaimPuzzleReward() {
  const std::vector<PuzzleRewardData>& rows = DataManager::Instance().GetPuzzleRewardData();
  if (rows.empty()) {
    host::log::Error("profile: the puzzle reward table has no row; nothing to claim");
    co_return;
  }
  NetworkManager::ItemChanges rewards;
  for (const RewardData& reward : rows.front().REWARD) rewards.emplace_back(reward.ITEM_CODE, reward.QTY);
  host::Answer<> claimed;
  NetworkManager::Instance().ReqPuzzleComplete(rewards, claimed.Callback());
  co_await claimed;
  DrawPuzzlePage();
}

void UIProfilePopup::OnTouchPuzzleExchange() {
  const DataManager& data = DataManager::Instance();
  const int perTrade = data.GetValueData(Constants::kVALUE_PUZZLE_EXCHANGE_COUNT);
  // A table without the value would let every touch trade nothing for rubies.
  if (perTrade <= 0 || data.GetPuzzleDuplicateCount() < perTrade) {
    if (perTrade <= 0)
      host::log::Error("profile: value {} (duplicates per trade) is missing", Constants::kVALUE_PUZZLE_EXCHANGE_COUNT);
    Toast(kTEXT_PUZZLE_FEW_DUPLICATES);
    return;
  }
  StartRoutine(TradeDuplicates());
}

host::Routine UIProfilePopup::TradeDuplicates() {
  host::Answer<> traded;
  NetworkManager::Instance().ReqPuzzleExchange(DataManager::Instance().GetValueData(Constants::kVALUE_PUZZLE_EXCHANGE_RUBY_COUNT),
                                               traded.Callback());
  co_await traded;
  DrawPuzzlePage();
}

void UIProfilePopup::OnTouchIllust() {
  if (!DataManager::Instance().IsPuzzleClear()) return;
  GameManager& game = GameManager::Instance();
  game.Push<UIIllustPopup>(UIIllustPopup::kPREFAB_PATH);
  if (UIIllustPopup* viewer = game.GetObject<UIIllustPopup>())
    viewer->UpdateUI("Illust/" + std::to_string(Constants::kPUZZLE_ILLUST_INDEX), Constants::kPUZZLE_ILLUST_INDEX);
}

void UIProfilePopup::OnClickClose() { GameManager::Instance().Pop<UIProfilePopup>(); }

void UIProfilePopup::DisposeObject() {
  if (m_Disposing) return;
  m_Disposing = true;
  SetActive(m_ObjectPuzzle, true);
  SetActive(m_ObjectCharProfile, true);
  ReturnPuzzleSlots();
  GameManager& game = GameManager::Instance();
  game.Pop<UIProfileMiddle>();
  game.Pop<UIProfileBottom>();
  SLayer::DisposeObject();
  // The day's attendance comes up over the lobby only: a memory that starts playing has hidden it.
  if (game.HasKey<UILobby>() && game.IsActive<UILobby>()) game.Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
  m_Disposing = false;
}

HOST_COMPONENT(UIProfilePopup)
