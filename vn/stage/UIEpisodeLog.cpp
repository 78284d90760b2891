#include "vn/stage/UIEpisodeLog.h"

#include <cmath>
#include <utility>

#include "data/Constants.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Transform.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "vn/stage/UIEmoticon.h"
#include "vn/stage/UIEpisodeLogText.h"
#include "vn/stage/UITalkBox.h"

namespace Farlane {

void UIEpisodeLog::Initialization() {
  SLayer::Initialization();
  PoolManager& pools = PoolManager::Instance();
  const PoolObjects* pool = pools.Pool(typeid(UIEpisodeLogText));
  // A pool that exists but holds no objects goes through Create as well.
  if (!pool || pool->m_ListOfObject.empty()) pools.Create<UIEpisodeLogText>(Constants::kPREFAB_UI_EPISODE_LOG_TEXT, 1);
  if (!pools.HasKey<UIEmoticon>()) pools.Create<UIEmoticon>(Constants::kPREFAB_UI_EPISODE_EMOTICON, 1);
}

void UIEpisodeLog::UpdateUI(const VN_SCRIPT_DATA& data) {
  host::Transform* content = m_ScrollView && m_ScrollView->m_Content ? &m_ScrollView->m_Content->transform() : &CacheTransform();
  UIEpisodeLogText* entry = PoolManager::Instance().Pop<UIEpisodeLogText>(content);
  if (!entry) {
    host::log::Error("episode log: no entry object (template {})", Constants::kPREFAB_UI_EPISODE_LOG_TEXT);
    return;
  }
  entry->UpdateUI(data, m_PrevCharCode, m_EmoticonList);
  m_TextList.push_back(entry);
  m_PrevCharCode = data.NAME_CODE;
  UpdatePosition();
  ScrollViewReset();
}

void UIEpisodeLog::UpdatePosition() {
  // Runs downwards from 0, so it ends up negative: with the default spacing, entries 100 and 50
  // high by one speaker stand at 0 and -116 and leave it at -166.
  m_Height = 0;
  for (std::size_t i = 0; i < m_TextList.size(); ++i) {
    UIEpisodeLogText& entry = *m_TextList[i];
    host::Transform& t = entry.CacheTransform();
    t.SetLocalPosition({t.localPosition().x, m_Height, 0});
    m_Height -= entry.Height();
    if (i + 1 == m_TextList.size()) break;
    const int next = m_TextList[i + 1]->ScriptData().NAME_CODE;
    // Narration, code 0, keeps the small gap after any speaker.
    const bool sameSpeaker = next == entry.ScriptData().NAME_CODE || next == 0;
    m_Height -= sameSpeaker ? kTEXTSPACING : kPROFILETEXTSPACING;
  }
}

void UIEpisodeLog::ScrollViewReset() {
  if (!m_ScrollView) return;
  const ui::Panel* view = m_ScrollView->sceneObject().GetComponent<ui::Panel>();
  const float viewHeight = view ? view->m_ClipSize.y : 0;
  m_ScrollView->ResetPosition();
  if (std::abs(m_Height) > viewHeight) m_ScrollView->SetScrollAmount(1);
}

void UIEpisodeLog::Show() {
  if (UITalkBox* talk = GameManager::Instance().GetObject<UITalkBox>(); talk && talk->CacheSceneObject().activeSelf()) {
    talk->Hide();
    m_PutAwayTalkBox = true;
  }
  SLayer::Show();
  ScrollViewReset();
}

void UIEpisodeLog::Hide() {
  SLayer::Hide();
  // The flag is cleared as it is read, so a second Hide does not show the talk box again.
  if (!std::exchange(m_PutAwayTalkBox, false)) return;
  if (UITalkBox* talk = GameManager::Instance().GetObject<UITalkBox>()) talk->Show();
}

void UIEpisodeLog::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> n = value.As<kNOTIFY>();
  if (!n) return;
  if (*n == kNOTIFY::DisposeObject)
    Clear();
  else
    ScrollViewReset();
}

void UIEpisodeLog::Clear() {
  std::vector<UIEpisodeLogText*> entries;
  entries.swap(m_TextList);
  for (UIEpisodeLogText* e : entries) e->DisposeObject();
  // Emoticons hang under the entries' labels but come from a pool of their own, so they are handed
  // back separately.
  std::vector<UIEmoticon*> emoticons;
  emoticons.swap(m_EmoticonList);
  for (UIEmoticon* e : emoticons) e->DisposeObject();
  m_Height = 0;
  m_PrevCharCode = 0;
  ScrollViewReset();
}

void UIEpisodeLog::DisposeObject() {
  Clear();
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIEpisodeLog)

}  // namespace Farlane
