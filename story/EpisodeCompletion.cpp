// The end of an episode: the report to the server by episode kind, the end fade, the
// advertisement, what was unlocked (illustration toast, favor, endings, achievements), the
// favor and review pop-ups, and the way back to the lobby.
#include <algorithm>
#include <boost/algorithm/string/replace.hpp>
#include <string>
#include <utility>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/Log.h"
#include "story/EpisodeManager.h"
#include "story/StoryRules.h"
#include "story/UIEpisodeEndingEffect.h"
#include "vn/script/ScriptReader.h"
#include "vn/stage/UICharacter.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UISelect.h"

using namespace Farlane;

namespace {

GameManager& Game() { return GameManager::Instance(); }
DataManager& Data() { return DataManager::Instance(); }

// The platform and screen hooks are optional: an empty one is skipped, so callers need no check of
// their own.
template <class F, class... A>
void Call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

bool IsKind(const DirectionSEQData& d, kEPISODE kind) { return d.TYPE == static_cast<int>(kind); }

}  // namespace

void EpisodeManager::FinishEpisode(bool giveUp) {
  // One end at a time: while its report travels, or its fade and advertisement run.
  if (m_IsFinishing || m_Requests->IsBusy()) return;
  m_IsPlay = false;
  Call(m_Platform.hideBanner);
  Game().Notify<UICharacter>(UICharacter::kNOTIFY::CharClear);
  Game().Notify<UIEpisodeTopBar>(UIEpisodeTopBar::kNOTIFY::AutoReset);
  FinishBGM();

  if (m_IsReplay) {
    m_IsFinishing = true;
    StartRoutine(FinishReplay());
    return;
  }
  if (giveUp) {
    Call(m_Platform.episodeEnd, m_playDirection.DIRECTION_FILE, "stop", std::to_string(GetCurrentIndex()));
    if (IsKind(m_playDirection, kEPISODE::MEMORY) || IsKind(m_playDirection, kEPISODE::GIFT)) return EpisodeExit();
    const int lastIndex = StoryRules::AbandonedLine(GetCurrentIndex(), LineCount());
    m_Requests->Following(lastIndex, WhileAlive([this] { EpisodeExit(); }));
    return;
  }
  if (ResourcePath() == kRESOURCE_PATH::Local) {
    Data().SetFollowPrologueIndex(GetCurrentIndex() + 1);
    Call(m_Screens.finishPrologue);
    return;
  }
  ReportClear();
}

void EpisodeManager::FinishEpisode(std::function<void()> callback) {
  m_Requests->Following(GetCurrentIndex(), std::move(callback));
}

host::Routine EpisodeManager::FinishReplay() {
  co_await PlayEndEffect();
  m_IsReplay = false;
  EpisodeExit();
}

void EpisodeManager::ReportClear() {
  const DirectionSEQData played = m_playDirection;
  Call(m_Platform.episodeEnd, played.DIRECTION_FILE, "clear", "all");
  m_EpisodeStartEventCheck = true;
  EndingCountCheck();
  CharEndingCheck();
  IllustCountCheck();

  const DirectionSEQData* next = CheckNextEpisode();
  const auto type = static_cast<kEPISODE>(played.TYPE);
  const bool isMain = type == kEPISODE::PROLOG || type == kEPISODE::MAIN;
  const bool needsNext = type != kEPISODE::MEMORY && type != kEPISODE::GIFT;
  // The end of what is published is a normal state: the clear is reported, the progress stays on
  // this episode (read to its end) until a following one is published, and the player is told
  // that the story continues soon.
  if (needsNext && !next) {
    host::log::Info("episode completion: no episode follows episode {} yet; the progress stays on it", played.INDEX);
    if (!isMain) {
      EpisodeExit();
      return ShowStoryContinuesSoon();
    }
  }
  StartRoutine(CompleteClear(played, next ? std::optional<int>(next->INDEX) : std::nullopt));
}

// The clear's report, then, once the server took it, the end fade, the advertisement and what the
// episode's kind unlocks, on the way back to the lobby.
host::Routine EpisodeManager::CompleteClear(DirectionSEQData played, std::optional<int> next) {
  const auto type = static_cast<kEPISODE>(played.TYPE);
  const bool hadIllust = HasIllustData();
  const bool firstEnding = type == kEPISODE::ENDING && !Data().IsEndingClear(played.INDEX);
  host::Answer<> taken;
  // Once the server took the report a second end does nothing, from the answer on: the fade
  // starts only on the next frame.
  auto took = WhileAlive([this, answer = taken.Callback()] {
    m_IsFinishing = true;
    answer();
  });
  if (!SendClearReport(played, next, firstEnding, std::move(took))) {
    host::log::Error("episode completion: episode {} has the unknown kind {}", played.INDEX, played.TYPE);
    EpisodeExit();
    co_return;
  }
  co_await taken;
  co_await PlayEndEffect();

  switch (type) {
    case kEPISODE::PROLOG:
    case kEPISODE::MAIN: {
      const bool prolog = type == kEPISODE::PROLOG;
      // The first chapters go back to the lobby without an advertisement.
      const bool withoutAd = played.SCENE_NUMBER.CURRENT < Data().GetValueData(kIVALUE_INTERSTITIAL_CHAPTER);
      CheckEpisodeEvent();
      if (!withoutAd) co_await ShowInterstitial();
      CheckADEvent();
      EpisodeExit();
      if (prolog) {
        if (withoutAd) Call(m_Platform.userLoginStep, "prologue_2_end");
        CheckPrologEndEvent();
      }
      CheckFavorPopUp(played);
      CheckReviewPopUp(played);
      Call(m_Screens.checkQuest);
      if (!next) ShowStoryContinuesSoon();
      co_return;
    }
    case kEPISODE::SPECIAL:
      co_await ShowInterstitial();
      EpisodeExit();
      CheckEpisodeEvent();
      if (hadIllust) TellNewIllust();
      co_return;
    case kEPISODE::CRITICAL:
      co_await ShowInterstitial();
      CheckADEvent();
      EpisodeExit();
      CheckEpisodeEvent();
      co_return;
    case kEPISODE::MEMORY:
      co_await ShowInterstitial();
      EpisodeExit();
      if (hadIllust) TellNewIllust();
      CheckEpisodeEvent();
      co_return;
    case kEPISODE::ENDING:
      co_await ShowInterstitial();
      // A finished ending starts the story again: the favor of this playthrough goes.
      if (UserData* user = Data().GetUserData()) user->FAVOR_DATA.clear();
      CheckADEvent();
      EpisodeExit();
      EndingCountCheck();
      if (firstEnding) CharEndingCheck();
      CheckEndingEvent();
      CheckEpisodeEvent();
      if (firstEnding) {
        IllustCountCheck();
        if (hadIllust) ShowIllustToast();
        ClearIllustData();
      }
      Call(m_Screens.endingClear);
      co_return;
    case kEPISODE::GIFT:
      co_await ShowInterstitial();
      CheckADEvent();
      co_await ShowFavorDirection();
      EpisodeExit();
      CheckGiftEvent();
      CheckEpisodeEvent();
      co_return;
  }
}

// The request that reports the clear, by the episode's kind; false for a kind it does not know.
// A main episode with no episode published after it reports a clear that keeps the progress on it.
bool EpisodeManager::SendClearReport(const DirectionSEQData& played, std::optional<int> next, bool firstEnding,
                                     std::function<void()> taken) {
  const int cur = played.INDEX;
  const int nextIndex = next.value_or(0);
  const bool hadIllust = HasIllustData();
  const std::string& illustName = m_ImageName_Illust;
  switch (static_cast<kEPISODE>(played.TYPE)) {
    case kEPISODE::PROLOG:
    case kEPISODE::MAIN: {
      const bool isReward = IsKind(played, kEPISODE::MAIN);
      if (!next)
        m_Requests->LastEpisode(isReward, cur, std::move(taken));
      else
        m_Requests->Episode(nextIndex, isReward, cur, std::move(taken));
      return true;
    }
    case kEPISODE::SPECIAL:
      if (hadIllust)
        m_Requests->EpisodeWithIllust(nextIndex, illustName, m_CharCode_Illust, m_Index_Illust, cur, std::move(taken));
      else
        m_Requests->Episode(nextIndex, false, cur, std::move(taken));
      return true;
    case kEPISODE::CRITICAL: m_Requests->CriticalEpisode(!played.IF.empty(), cur, nextIndex, cur, std::move(taken)); return true;
    case kEPISODE::MEMORY:
      if (hadIllust)
        m_Requests->Illust(illustName, m_CharCode_Illust, m_Index_Illust, cur, std::move(taken));
      else
        m_Requests->EpisodePuzzle(cur, std::move(taken));
      return true;
    case kEPISODE::ENDING: {
      if (!firstEnding) {
        m_Requests->EndingAgain(nextIndex, played.REWARD, cur, std::move(taken));
        return true;
      }
      std::optional<std::string> name;
      if (hadIllust) name = illustName;
      m_Requests->FirstEnding(cur, played.REWARD, nextIndex, name, m_CharCode_Illust, m_Index_Illust, cur, std::move(taken));
      return true;
    }
    case kEPISODE::GIFT: m_Requests->CharacterGift(m_ItemCode_Gift, m_CharCode_Gift, cur, std::move(taken)); return true;
  }
  return false;
}

void EpisodeManager::ShowStoryContinuesSoon() {
  UIPopUp* popUp = PoolManager::Instance().Pop<UIPopUp>();
  if (!popUp) {
    host::log::Error("episode play: no pop-up to say that the story continues soon");
    return;
  }
  popUp->MainLocalText(kTEXT_STORY_CONTINUES_SOON);
  popUp->ButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, 1);
  popUp->Show();
}

host::Answer<> EpisodeManager::PlayEndEffect() {
  host::Answer<> played;
  UIEpisodeEndingEffect* effect = Game().GetObject<UIEpisodeEndingEffect>();
  if (effect)
    effect->UpdateUI(played.Callback());
  else
    played.Callback()();
  return played;
}

host::Answer<> EpisodeManager::ShowInterstitial() {
  host::Answer<> closed;
  if (m_Platform.showInterstitial)
    m_Platform.showInterstitial(closed.Callback());
  else
    closed.Callback()();
  return closed;
}

// The favor the gift gave, shown by its screen.
host::Answer<> EpisodeManager::ShowFavorDirection() {
  host::Answer<> shown;
  if (m_Screens.showFavorDirection)
    m_Screens.showFavorDirection(m_CharCode_Gift, m_Favor_Gift, shown.Callback());
  else
    shown.Callback()();
  return shown;
}

// An illustration the episode granted: its achievements, its toast, and it is no longer pending.
void EpisodeManager::TellNewIllust() {
  IllustCountCheck();
  ShowIllustToast();
  ClearIllustData();
}

void EpisodeManager::ShowIllustToast() {
  UIToast* toast = PoolManager::Instance().Pop<UIToast>();
  if (!toast) {
    host::log::Error("episode completion: no toast to show the new illustration");
    return;
  }
  TextManager& texts = TextManager::Instance();
  const std::string text = texts.GetBundleText(kTEXT_ILLUST_TOAST);
  // Stays 0 when the code is not a number; the toast still appears, with the text for code 0 as
  // the name.
  int charCode = 0;
  try {
    charCode = std::stoi(m_CharCode_Illust);
  } catch (const std::exception&) {
    host::log::Error("episode completion: illustration character '{}' is not a number", m_CharCode_Illust);
  }
  const std::string name = texts.GetBundleText(charCode);
  toast->Show(boost::algorithm::replace_first_copy(text, "{0}", name), 0);
}

// The common way out to the lobby. It lowers m_IsFinishing first, so the next episode can be ended
// again, and hides the episode's screens before the lobby shows.
void EpisodeManager::EpisodeExit() {
  m_IsFinishing = false;
  DisposeState();
  Call(m_Screens.outEpisode);
  Game().Notify<UIEpisodeLog>(UIEpisodeLog::kNOTIFY::DisposeObject);
  Game().Notify<UISelect>(UISelect::kNOTIFY::DisposeObject);
  HideEpisodeUI();
  ShowLobbyUI();
}

const DirectionSEQData* EpisodeManager::CheckNextEpisode() const {
  const UserData* user = Data().GetUserData();
  const DirectionSEQData* current =
      GetEpisodeData(user ? user->PLAYER_EPISODE_DATA.DIRECTION_INDEX : PlayerEpisodeData::kPROLOGUE);
  if (!current) return nullptr;
  const auto it = std::find_if(m_ListDirectionData.begin(), m_ListDirectionData.end(),
                               [&](const DirectionSEQData& d) { return d.SCENE_NUMBER.CURRENT == current->SCENE_NUMBER.NEXT; });
  return it == m_ListDirectionData.end() ? nullptr : &*it;
}

// --- Achievements and pop-ups ---

void EpisodeManager::ReportAchievements(const std::vector<kACHIEVE>& achievements) {
  // Nothing here remembers what was reported before, so repeated checks pass the same achievements
  // again.
  for (kACHIEVE a : achievements) Call(m_Platform.reportAchievement, a);
}

void EpisodeManager::EndingCountCheck() {
  if (const UserData* user = Data().GetUserData())
    ReportAchievements(StoryRules::EndingCountAchievements(user->PLAYER_EPISODE_DATA.ENDING_COUNT));
}

void EpisodeManager::CharEndingCheck() {
  if (const UserData* user = Data().GetUserData())
    ReportAchievements(StoryRules::CharEndingAchievements(user->PLAYER_EPISODE_DATA.CLEAR_ENDINGS));
}

void EpisodeManager::IllustCountCheck() {
  if (const UserData* user = Data().GetUserData()) ReportAchievements(StoryRules::IllustAchievements(user->ILLUST_DATA));
}

void EpisodeManager::CheckFavorPopUp(const DirectionSEQData& data) {
  const UserData* user = Data().GetUserData();
  // Only the one configured episode leads to this pop-up, so the table is read just then and not
  // kept.
  if (!user || data.INDEX != Data().GetValueData(kIVALUE_FAVOR_POPUP_EPISODE)) return;
  std::string error;
  std::optional<std::string> text = ScriptReader::ReadScriptsText(kRESOURCE_PATH::Bundle, "FAVOR", &error);
  std::optional<std::vector<FavorData>> table;
  if (text) table = ScriptReader::ParseTable<FavorData>(*text, "Scripts/FAVOR", &error);
  if (!table) {
    host::log::Error("episode completion: the favor table cannot be read: {}", error);
    return;
  }
  // No character may qualify, and then no pop-up appears.
  const std::optional<int> chosen =
      StoryRules::FavorPopUpCharacter(user->FAVOR_DATA, *table, Data().GetValueData(kIVALUE_FAVOR_POPUP_GAP));
  if (chosen) Call(m_Screens.showFavorPopUp, *chosen);
}

void EpisodeManager::CheckReviewPopUp(const DirectionSEQData& data) {
  const UserData* user = Data().GetUserData();
  if (!user || user->REVIEW_COUNT > 0) return;
  const bool due =
      std::find(m_ListReviewIndex.begin(), m_ListReviewIndex.end(), data.SCENE_NUMBER.CURRENT) != m_ListReviewIndex.end();
  if (due) Call(m_Screens.showReviewPopUp);
}

// --- Analytics ---

void EpisodeManager::LogStoryEvent(std::string_view name, double value) { Call(m_Platform.logStoryEvent, name, value); }

void EpisodeManager::CheckPrologEndEvent() { LogStoryEvent("PROLOGUE_END_USER"); }

void EpisodeManager::CheckADEvent() {
  // A missing adsIgnore hook counts as "not ignored", so the event is logged.
  if (m_Platform.adsIgnore && m_Platform.adsIgnore()) return;
  LogStoryEvent("IS_AD_IMPRESSION", 0.01);
}

void EpisodeManager::CheckGiftEvent() { LogStoryEvent("USE_ITEM_GIFT"); }

void EpisodeManager::CheckEndingEvent() {
  LogStoryEvent("ENDING");
  const UserData* user = Data().GetUserData();
  // Judged by the cleared endings at this moment, so replaying an ending after all are open logs
  // it again.
  if (user && StoryRules::IsAllEndingsClear(user->PLAYER_EPISODE_DATA.CLEAR_ENDINGS)) LogStoryEvent("STORY_END_ALL");
}

// A DIRECTION_FILE of "A1" logs "STORY_A1_END". Several chains call this after EpisodeExit, so
// DisposeState must leave m_playDirection in place.
void EpisodeManager::CheckEpisodeEvent() { LogStoryEvent("STORY_" + m_playDirection.DIRECTION_FILE + "_END"); }
