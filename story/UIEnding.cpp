#include "story/UIEnding.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/GameManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "story/EndingSlot.h"
#include "story/EpisodeManager.h"
#include "ui/Label.h"
#include "ui/TouchArea.h"

void UIEnding::Initialization() {
  SLayer::Initialization();
  // Must be filled before CheckFavor, which reads it by position.
  m_EndingData = EpisodeManager::Instance().GetEpisodeDataByType(kEPISODE::ENDING);
  if (m_LabelTitle) m_LabelTitle->SetText(Farlane::TextManager::Instance().GetBundleText(kTEXT_TITLE));
  CheckFavor();
  // The method is given as a string, so renaming ColliderReset means changing this text too.
  Invoke("ColliderReset", 0.5f);
}

void UIEnding::CheckFavor() {
  m_EndingEpisdoeData.fill(std::nullopt);
  if (m_EndingData.size() < kENDINGS)
    host::log::Error("ending map: the episode table has {} endings, the map shows {}", m_EndingData.size(), kENDINGS);
  const DataManager& data = DataManager::Instance();
  for (std::size_t index = 0; index < kENDINGS && index < m_EndingData.size(); ++index) {
    const DirectionSEQData& ending = m_EndingData[index];
    const auto favor = std::find_if(ending.IF.begin(), ending.IF.end(),
                                    [](const If& c) { return c.NEED_TYPE == static_cast<int>(kIF_TYPE::Favor); });
    if (favor == ending.IF.end()) {
      if (index == 0) {
        m_EndingEpisdoeData[index] = ending;
      } else {
        host::log::Error("ending map: ending {} at map position {} has no favor condition; it stays locked", ending.INDEX, index);
      }
      continue;
    }
    if (index == 0) {
      host::log::Error("ending map: the normal ending {} has a favor condition; it stays locked", ending.INDEX);
      continue;
    }
    const FavorData* record = data.GetFavorData(favor->NEED_INDEX);
    if (!record) {
      if (EndingSlot* slot = Slot(index)) slot->False();
      continue;
    }
    if (record->MIN < favor->NEED_QTY) continue;  // the marker keeps its template look
    if (EndingSlot* slot = Slot(index)) slot->True();
    m_EndingEpisdoeData[index] = ending;
  }
}

// Position 0 has no marker, so positions 1 to 4 use slots 0 to 3. Testing for 1 first keeps the
// unsigned subtraction from wrapping round.
EndingSlot* UIEnding::Slot(std::size_t index) const {
  return index >= 1 && index - 1 < m_EndingSlot.size() ? m_EndingSlot[index - 1] : nullptr;
}

void UIEnding::OnClickEnding(std::size_t index) {
  if (index >= kENDINGS || !m_EndingEpisdoeData[index]) return;
  StartEnding(*m_EndingEpisdoeData[index]);
}

// `ending` refers to an entry inside this layer, so the callback captures its own copy and does
// not use `this`.
void UIEnding::StartEnding(const DirectionSEQData& ending) {
  // The map may have been closed before the answer came: the answer reaches it by its class.
  EpisodeManager::Instance().Requests().ContinueEpisode(ending.INDEX, [ending] {
    EpisodeManager::Instance().PlayEpisode(ending);
    Farlane::GameManager::Instance().Pop<UIEnding>();
  });
}

void UIEnding::OnEscapeEvent() { Farlane::GameManager::Instance().Pop(this); }

void UIEnding::ColliderReset() {
  // A copy, so adding the exit area does not lengthen the member list on every call.
  std::vector<ui::TouchArea*> areas = m_PolygonCollider;
  areas.push_back(m_ExitCollider);
  for (ui::TouchArea* area : areas) {
    if (!area) continue;
    area->sceneObject().SetActive(false);
    area->sceneObject().SetActive(true);
  }
}

HOST_COMPONENT(UIEnding)
