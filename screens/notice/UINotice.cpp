#include "screens/notice/UINotice.h"

#include <algorithm>

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/lobby/UILobby.h"
#include "screens/notice/NoticeRules.h"
#include "screens/notice/UINoticeSlot.h"
#include "ui/ScrollView.h"

namespace Farlane {

void UINotice::Open() {
  GameManager& game = GameManager::Instance();
  if (UINotice* board = game.GetObject<UINotice>()) {
    board->Show();
    return;
  }
  game.Push<UINotice>(kPREFAB_PATH);
  UINotice* board = game.GetObject<UINotice>();
  if (!board) {
    host::log::Error("notice: the layer '{}' cannot be made", kPREFAB_PATH);
    return;
  }
  // Nothing to show: the board goes at once, and the next touch of the entry looks again.
  if (board->m_ListSlot.empty() || DataManager::Instance().IsReviewVersion()) game.Pop<UINotice>();
}

bool UINotice::IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t serverTime) {
  return notice::IsNewNotice(notices, serverTime);
}

bool UINotice::IsValid(const NoticeData& notice, std::int64_t serverTime) { return notice::IsValid(notice, serverTime); }

void UINotice::Initialization() {
  SLayer::Initialization();
  PoolManager& pools = PoolManager::Instance();
  if (!pools.HasKey<UINoticeSlot>()) pools.Create<UINoticeSlot>(UINoticeSlot::kPREFAB_PATH, 1);
  const DataManager& data = DataManager::Instance();
  const ServerData* server = data.GetServerData();
  std::vector<NoticeData> notices = server ? server->NOTICE : std::vector<NoticeData>{};
  std::stable_sort(notices.begin(), notices.end(),
                   [](const NoticeData& a, const NoticeData& b) { return a.ORDER_BY_ASC < b.ORDER_BY_ASC; });
  const std::int64_t now = data.GetCurrentUTCTime();
  host::SceneObject* content = m_Scrollview ? m_Scrollview->m_Content : nullptr;
  host::Transform* parent = content ? &content->transform() : &sceneObject().transform();
  for (const NoticeData& each : notices) {
    if (!IsValid(each, now)) continue;
    UINoticeSlot* slot = pools.Pop<UINoticeSlot>(parent);
    if (!slot) {
      host::log::Error("notice: no slot (the slot template is missing)");
      break;
    }
    m_ListSlot.push_back(slot);
    slot->UpdateUI(each);
  }
  UpdateHeight();
  if (m_Scrollview) m_Scrollview->ResetPosition();
}

void UINotice::Notify(const NotifyValue& value) {
  if (value.As<kNOTIFY>() == kNOTIFY::UpdateHeight) UpdateHeight();
}

void UINotice::UpdateHeight() {
  float y = 0;
  for (UINoticeSlot* slot : m_ListSlot) slot->CacheTransform().SetLocalPosition({0, 0, 0});
  for (UINoticeSlot* slot : m_ListSlot) {
    // A picture still on its way holds the ones after it back until it arrives.
    if (slot->State() == UINoticeSlot::kSTATE::Loading) break;
    const float height = slot->Height();
    slot->CacheTransform().SetLocalPosition({0, y - height / 2, 0});
    y -= height;
  }
}

void UINotice::OnEscapeEvent() {
  SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  GameManager& game = GameManager::Instance();
  if (game.HasKey<UILobby>()) game.Notify<UILobby>(UILobby::kNOTIFY::CheckNotice);
  Hide();
}

void UINotice::ReturnSlots() {
  for (UINoticeSlot* slot : m_ListSlot) slot->DisposeObject();
  m_ListSlot.clear();
}

void UINotice::DisposeObject() {
  if (m_Disposed) return;
  m_Disposed = true;
  ReturnSlots();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UINotice)

}  // namespace Farlane
