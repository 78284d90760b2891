#include "screens/lobby/UIGameProgrssBar.h"

#include <algorithm>

#include <boost/algorithm/string/replace.hpp>

#include "data/DataManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/lobby/LobbyState.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

constexpr int kEPISODE_COUNT = 7007;   // value key: episodes of the whole story
constexpr int kPROGRESS_TEXT = 71201;  // local: "Story {0} / {1}"

}  // namespace

void UIGameProgrssBar::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  m_ValueData = {7008, 7009, 7010};
  // Has to be read before UpdateUI resizes this same sprite to the filled part. If Initialization
  // runs again, the check on m_BaseWidth keeps the first reading, so a partly filled bar is not
  // taken for the full width.
  if (m_CurrentProgressBar && m_BaseWidth <= 0) m_BaseWidth = m_CurrentProgressBar->m_Width;
  m_CriticalMark.clear();
  // The points decide how many marks there are. With 3 points and 2 backgrounds the third mark
  // gets a null m_SpriteBG, which UpdateUI skips.
  for (std::size_t i = 0; i < m_ArrayCriticalPoint.size(); ++i)
    m_CriticalMark.push_back({m_ArrayCriticalPoint[i], i < m_ArrayCriticalBG.size() ? m_ArrayCriticalBG[i] : nullptr,
                              i < m_ArrayCriticalMark.size() ? m_ArrayCriticalMark[i] : nullptr});
  PlaceMarks();
  UpdateUI();
}

void UIGameProgrssBar::Notify(const Farlane::NotifyValue& value) {
  // A notification of another type gives an empty optional, which does not equal UpdateUI and is
  // ignored.
  if (value.As<kNOTIFY>() == kNOTIFY::UpdateUI) UpdateUI();
}

void UIGameProgrssBar::PlaceMarks() {
  const DataManager& data = DataManager::Instance();
  const int episodeCount = data.GetValueData(kEPISODE_COUNT);
  const std::array<int, 3> markAt{data.GetValueData(m_ValueData[0]), data.GetValueData(m_ValueData[1]),
                                  data.GetValueData(m_ValueData[2])};
  const std::array<float, lobby::kCRITICAL_MARKS> markX = lobby::MarkPositions(m_BaseWidth, episodeCount, markAt);
  for (std::size_t i = 0; i < m_CriticalMark.size() && i < markX.size(); ++i) {
    host::SceneObject* point = m_CriticalMark[i].m_PosPoint;
    if (!point) continue;
    const host::Vec3 p = point->transform().localPosition();
    // Only x comes from the progress; y stays as the template set it and z is put at 0.
    point->transform().SetLocalPosition({markX[i], p.y, 0});
  }
}

void UIGameProgrssBar::UpdateUI() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  const PlayerEpisodeData progress = user ? user->PLAYER_EPISODE_DATA : PlayerEpisodeData{};
  const int episodeCount = data.GetValueData(kEPISODE_COUNT);
  if (episodeCount <= 0) host::log::Warn("progress bar: the value table has no episode count ({})", kEPISODE_COUNT);
  const lobby::ProgressLook look = lobby::ProgressFor(progress, m_BaseWidth, episodeCount);
  if (m_CurrentProgressBar) {
    m_CurrentProgressBar->SetSize(static_cast<float>(look.barWidth), m_CurrentProgressBar->m_Height);
    m_CurrentProgressBar->sceneObject().SetActive(look.barWidth > 0);
  }
  for (std::size_t i = 0; i < m_CriticalMark.size(); ++i) {
    const Point& point = m_CriticalMark[i];
    const bool decided = i < look.marks.size();
    if (point.m_SpriteBG) point.m_SpriteBG->SetSpriteName(decided ? look.marks[i].background : "progress_pending");
    if (!point.m_SpriteMark) continue;
    point.m_SpriteMark->sceneObject().SetActive(decided);
    if (!decided) continue;
    point.m_SpriteMark->SetSpriteName(look.marks[i].mark);
    point.m_SpriteMark->MakePixelPerfect();
  }
  if (m_LabelProgress) {
    std::string text = Farlane::TextManager::Instance().GetLocalText(kPROGRESS_TEXT);
    text =
        boost::algorithm::replace_first_copy(std::move(text), "{0}", std::to_string(std::max(progress.CLEAR_EPISODE_COUNT, 0)));
    m_LabelProgress->SetText(
        boost::algorithm::replace_first_copy(std::move(text), "{1}", std::to_string(std::max(episodeCount, 0))));
  }
}

HOST_COMPONENT(UIGameProgrssBar)
