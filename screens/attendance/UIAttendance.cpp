#include "screens/attendance/UIAttendance.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/PreferenceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "screens/attendance/AttendanceRules.h"
#include "screens/attendance/UIAttendanceSlot.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/lobby/UILobby.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toggle.h"

namespace {

using Farlane::GameManager;

LoginData CurrentLogin() {
  const UserData* user = DataManager::Instance().GetUserData();
  return user ? user->LOGIN_DATA : LoginData{};
}

}  // namespace

bool UIAttendance::Push() {
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<UIAttendance>()) game.Push<UIAttendance>(kPREFAB_PATH);
  if (game.HasKey<UIAttendance>()) return true;
  host::log::Error("attendance: the layer '{}' cannot be made", kPREFAB_PATH);
  return false;
}

void UIAttendance::Initialization() {
  SLayer::Initialization();
  m_ListAttendanceData = DataManager::LoadTable<::AttendanceData>("ATTENDANCE");
  m_LoginData = CurrentLogin();
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIAttendanceSlot>()) pools.Create<UIAttendanceSlot>(UIAttendanceSlot::kPREFAB_PATH, 1);
  BuildBoard(attendance::LoadAttendanceData(m_ListAttendanceData, m_LoginData.ATTENDANCE_COMPLETE_COUNT),
             m_LoginData.LOGIN_COMPENSATION_DAY);
  m_IsNotOpen = Farlane::PreferenceManager::Instance().LoadInt(kOPEN::OPEN) != 0;
  if (m_NotOpenToggle) m_NotOpenToggle->SetValue(m_IsNotOpen);
  if (m_IsNotOpen) Hide();
}

void UIAttendance::BuildBoard(const ::AttendanceData* board, int compensationDay) {
  ReturnSlots();
  if (!board) {
    host::log::Error("attendance: the ATTENDANCE table has no board in force");
    m_AttendanceData.reset();
    return;
  }
  m_AttendanceData = *board;
  const Farlane::TextManager& texts = Farlane::TextManager::Instance();
  const bool deco = !board->DECO.IsEmpty();
  if (m_ObjectDeco) m_ObjectDeco->SetActive(deco);
  if (deco) {
    if (m_SpriteDeco) m_SpriteDeco->SetSpriteName(board->DECO.IMAGE_NAME);
    if (m_LabelDeco) m_LabelDeco->SetText(texts.GetBundleText(board->DECO.DECO_STRING));
  }
  for (std::size_t i = 0; i < board->REWARD.size(); ++i) {
    host::SceneObject* place = i < m_ArrayRewardSlotPos.size() ? m_ArrayRewardSlotPos[i] : nullptr;
    if (!place) {
      host::log::Error("attendance: board {} has more days than the template has places ({})", board->INDEX,
                       m_ArrayRewardSlotPos.size());
      break;
    }
    UIAttendanceSlot* slot = Farlane::PoolManager::Instance().Pop<UIAttendanceSlot>(&place->transform());
    if (!slot) {
      host::log::Error("attendance: no day slot (the slot template is missing)");
      break;
    }
    slot->CacheTransform().SetLocalPosition({0, 0, 0});
    slot->UpdateUI(board->REWARD[i], compensationDay);
    m_ListAttendanceSlot.push_back(slot);
  }
  if (m_LabelTitle) m_LabelTitle->SetText(texts.GetBundleText(board->TITLE_STRING));
}

void UIAttendance::ReturnSlots() {
  for (UIAttendanceSlot* slot : m_ListAttendanceSlot) slot->DisposeObject();
  m_ListAttendanceSlot.clear();
}

void UIAttendance::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::Reward: Reward(); break;
    case kNOTIFY::RewardSuccess: m_IsReward = false; break;
  }
}

void UIAttendance::Reward() {
  if (m_IsReward) return;
  m_LoginData = CurrentLogin();
  const attendance::HandOut next = attendance::NextHandOut(m_ListAttendanceData, Board(), m_LoginData);
  if (next.newBoard) {
    // The old board's slots go with their pool, which the next board fills afresh.
    ReturnSlots();
    Farlane::PoolManager::Instance().Clear<UIAttendanceSlot>();
    Farlane::PoolManager::Instance().Create<UIAttendanceSlot>(UIAttendanceSlot::kPREFAB_PATH, 1);
    BuildBoard(next.board, next.day);
  }
  if (!m_AttendanceData) return;
  for (UIAttendanceSlot* slot : m_ListAttendanceSlot) slot->Reset(next.day);
  const std::size_t at = static_cast<std::size_t>(next.day - 1);
  const AttendanceReward* reward = attendance::RewardOfDay(*m_AttendanceData, next.day);
  if (at >= m_ListAttendanceSlot.size() || !reward) {
    host::log::Error("attendance: board {} has no day {}", m_AttendanceData->INDEX, next.day);
    return;
  }
  m_IsReward = true;
  StartRoutine(HandOut(m_ListAttendanceSlot[at], *reward, next.day));
}

host::Routine UIAttendance::HandOut(UIAttendanceSlot* slot, AttendanceReward reward, int day) {
  host::Answer<> stamped;
  slot->PlayTaking(stamped.Callback());
  co_await stamped;

  host::Answer<bool> sent;
  auto answer = sent.Callback();
  NetworkManager::Instance().ReqLoginDataUpdate(
      m_AttendanceData->INDEX, reward.ITEM_CODE, reward.QTY, day, [answer] { answer(true); }, [answer] { answer(false); });
  if (!co_await sent) {
    // Nothing was taken: the board shows the days as they were and can be closed; the next
    // lobby check offers the day again.
    for (UIAttendanceSlot* each : m_ListAttendanceSlot) each->Reset(day - 1);
    m_IsReward = false;
    co_return;
  }

  GameManager& game = GameManager::Instance();
  if (game.HasKey<UIItemPopUp>()) game.Pop<UIItemPopUp>();
  game.Push<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH);
  if (UIItemPopUp* popUp = game.GetObject<UIItemPopUp>()) {
    host::Answer<> closed;
    popUp->UpdateUI(reward.ITEM_CODE, reward.QTY, closed.Callback());
    popUp->Show();
    co_await closed;
  } else {
    host::log::Error("attendance: no item pop-up to show the reward {}", reward.ITEM_CODE);
  }
  game.Notify<UIAttendance>(kNOTIFY::RewardSuccess);
  // The day is taken: the lobby's attendance mark goes.
  if (game.HasKey<UILobby>()) game.Notify<UILobby>(UILobby::kNOTIFY::CheckLoginCompensation);
}

void UIAttendance::OnClickNotOpen() {
  m_IsNotOpen = !m_IsNotOpen;
  if (m_NotOpenToggle) m_NotOpenToggle->SetValue(m_IsNotOpen);
}

void UIAttendance::OnEscapeEvent() {
  if (m_IsReward) return;
  Farlane::PreferenceManager::Instance().SaveInt(kOPEN::OPEN, m_IsNotOpen ? 1 : 0);
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  Hide();
}

void UIAttendance::DisposeObject() {
  ReturnSlots();
  if (Farlane::PoolManager::HasInstance()) Farlane::PoolManager::Instance().Clear<UIAttendanceSlot>();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIAttendance)
