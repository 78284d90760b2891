#pragma once
// The game's script player: the episode table, how each kind of episode starts (name input,
// special mode, critical pop-up, ending map, title card), resuming a half-played episode,
// replaying one from the album, the music fade, which taps reach the story, the auto button,
// the shift that makes room for the banner, and the switch between lobby and episode screens.
// Finishing an episode (the report by kind, rewards, endings, the way back) is in
// EpisodeCompletion.cpp.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ConfigData.h"
#include "data/Enumerations.h"
#include "host/Answer.h"
#include "host/Routine.h"
#include "story/StoryHooks.h"
#include "story/StoryRequests.h"
#include "vn/player/VNScriptManager.h"

class EpisodeManager : public Farlane::VNScriptManager<EpisodeManager> {
 public:
  static constexpr std::string_view kPREFAB_UI_ENDING = "Prefabs/UI/Story/UIEnding";
  static constexpr std::string_view kPREFAB_UI_ENDING_EFFECT = "Prefabs/UI/Story/UIEpisodeEndingEffect";
  static constexpr std::string_view kPREFAB_UI_EPISODE_LOGO = "Prefabs/UI/Episode/UIEpisodeLogo";
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL1 = 7000;
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL2 = 7001;
  static constexpr int kIVALUE_REVIEW_EPISODE_LEVEL3 = 7002;
  static constexpr int kIVALUE_INTERSTITIAL_CHAPTER = 4104;
  static constexpr int kIVALUE_FAVOR_POPUP_EPISODE = 5504;
  static constexpr int kIVALUE_FAVOR_POPUP_GAP = 5505;
  static constexpr int kCRITICAL_TUTORIAL_EPISODE = 1005;
  static constexpr int kTEXT_ILLUST_TOAST = 207;
  static constexpr int kTEXT_STORY_CONTINUES_SOON = 73120;  // local text
  static constexpr float kBGM_FADE_SECONDS = 2;

  // --- Episode play ---

  // Loads the tables and registers the stage layers; again on every title visit.
  void Initialization();
  void PlayEpisode(int episodeIndex);
  void PlayEpisode(const DirectionSEQData& data);
  void Replay(int directionIndex);
  // The first record with that INDEX, or nullptr.
  const DirectionSEQData* GetEpisodeData(int episodeIndex) const;
  std::vector<DirectionSEQData> GetEpisodeDataByType(kEPISODE type) const;
  std::vector<DirectionSEQData> GetEpisodeDataByCurrent() const;
  bool CheckIFData(int orFlag, const std::vector<If>& ifList) const;
  void ClickAuto();
  void ShowEpisodeUI();
  void HideEpisodeUI();
  void ShowLobbyUI();
  void HideLobbyUI();
  void SaveIllustData(const std::string& illustName, const std::string& charCode, const std::string& index);
  void SaveGiftData(int itemCode, int charCode, int favor);
  std::vector<VN_EPISODE_DATA> ParseToEpisodeFile(const std::string& name) const;
  void CheckRatio();

  // --- Completion ---

  void FinishEpisode(bool giveUp) override;
  // Saves the current line only.
  void FinishEpisode(std::function<void()> callback);
  void EpisodeExit();
  // The episode that follows the player's current one, or nullptr when none does.
  const DirectionSEQData* CheckNextEpisode() const;
  void EndingCountCheck();
  void CharEndingCheck();
  void IllustCountCheck();
  void CheckFavorPopUp(const DirectionSEQData& data);
  void CheckReviewPopUp(const DirectionSEQData& data);
  void CheckPrologEndEvent();
  void CheckADEvent();
  void CheckGiftEvent();
  void CheckEndingEvent();
  void CheckEpisodeEvent();

  // --- Hooks of the script player ---

  void UpdateApplicationFocus(bool) override {}
  void UpdateToNext() override {}
  void CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) override;
  void PlayBGM(const std::string& fileName) override;
  void PlayEffect(const std::string& fileName) override;
  bool OnTouchIgnore() override;
  void OnPlay() override;
  bool IsReplay() const override { return m_IsReplay; }
  void OnUpdate(float dt) override;
  void DisposeObject() override;
  void OnDestroy() override;

  // --- Properties and seams ---

  const std::vector<DirectionSEQData>& ListDirectionData() const { return m_ListDirectionData; }
  const DirectionSEQData& PlayDirection() const { return m_playDirection; }
  // An episode is on screen (from its start to its end); hides the player's own state test.
  bool IsPlay() const { return m_IsPlay; }
  float ResultY() const { return m_ResultY; }
  const std::vector<int>& ListReviewIndex() const { return m_ListReviewIndex; }
  const std::string& PendingIllustName() const { return m_ImageName_Illust; }
  bool EpisodeStartEventCheck() const { return m_EpisodeStartEventCheck; }
  // The next episode start is logged as a first start again (after a sign-out or a story reset).
  void SetEpisodeStartEventCheck(bool check) { m_EpisodeStartEventCheck = check; }

  Farlane::StoryPlatform& Platform() { return m_Platform; }
  Farlane::StoryScreens& Screens() { return m_Screens; }
  // The requests the play sends; the game's own go through NetworkManager.
  void SetRequests(std::unique_ptr<Farlane::StoryRequests> requests) { m_Requests = std::move(requests); }
  Farlane::StoryRequests& Requests() { return *m_Requests; }

 private:
  void StartCritical(int episodeIndex, const DirectionSEQData& data);
  void ShowLogo(const DirectionSEQData& data);
  void SendStartEvents(const DirectionSEQData& data);
  void WireStageLayers();
  void ShiftEpisodeLayers(float dy);
  void FinishBGM();
  void ClearTalkBox();
  void ClearIllustData();
  bool HasIllustData() const { return !m_ImageName_Illust.empty(); }
  // The end fade, the advertisement and the gift's favor: each answers when it has played.
  host::Answer<> PlayEndEffect();
  host::Answer<> ShowInterstitial();
  host::Answer<> ShowFavorDirection();
  void TellNewIllust();
  void ShowIllustToast();
  void ReportAchievements(const std::vector<kACHIEVE>& achievements);
  void LogStoryEvent(std::string_view name, double value = 0);
  void ReportClear();
  host::Routine CompleteClear(DirectionSEQData played, std::optional<int> next);
  bool SendClearReport(const DirectionSEQData& played, std::optional<int> next, bool firstEnding, std::function<void()> taken);
  host::Routine FinishReplay();
  void ShowStoryContinuesSoon();
  // Calls the screen that offers the episode, or tells the player the story continues soon when
  // no screen does.
  template <class Hook, class... Args>
  void OfferOrContinueSoon(const Hook& offer, int episodeIndex, Args&&... args);
  // The type-specific start of an episode (name input, special mode, critical pop-up, ...).
  void StartByKind(const DirectionSEQData& data);
  int PlayerEndingCount() const;
  // `next`, run later (a server answer, an advertisement closing, a fade ending) only while
  // this player still lives: the restart path disposes it.
  std::function<void()> WhileAlive(std::function<void()> next) const;

  std::vector<DirectionSEQData> m_ListDirectionData;
  std::vector<int> m_ListReviewIndex;
  DirectionSEQData m_playDirection;
  std::string m_ImageName_Illust, m_CharCode_Illust, m_Index_Illust;
  int m_ItemCode_Gift = 0, m_CharCode_Gift = 0, m_Favor_Gift = 0;
  ConfigData m_ConfigData;
  // The running music fade: seconds left, or none.
  std::optional<float> m_RoutineBGM;
  bool m_EpisodeStartEventCheck = true;
  float m_ResultY = 0;
  bool m_IsReplay = false;
  bool m_IsPlay = false;
  // A choice's reward presentation is up.
  bool m_IsRewardShown = false;
  // The server took the completion; its fade and advertisement run: a second end does nothing.
  bool m_IsFinishing = false;

  Farlane::StoryPlatform m_Platform = Farlane::InstalledStoryPlatform();
  Farlane::StoryScreens m_Screens = Farlane::InstalledStoryScreens();
  std::unique_ptr<Farlane::StoryRequests> m_Requests = std::make_unique<Farlane::NetworkStoryRequests>();
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
