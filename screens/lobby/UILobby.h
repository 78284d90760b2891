#pragma once
// The lobby: the player's home between episodes. It shows the four characters with the favor
// won, the story's progress with its critical choices, the next episode with its reward badge
// and the marks of activities that wait for the player, opens every activity, claims a pending
// main-episode reward, starts the prologue for a new player, schedules the reminders when the
// game loses focus and asks before quitting.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "framework/GameManager.h"
#include "framework/SLayer.h"
#include "host/Math.h"
#include "screens/placeholder/UIPlaceholder.h"

namespace ui {
class Label;
class Sprite;
class Texture;
}  // namespace ui
namespace host {
class SceneObject;
}

class UILobby : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Lobby/UILobby";

  enum class kMODE { Closet = 0, Lobby = 1, Hotel = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kMODE, Closet, Lobby, Hotel)
  enum class kNOTIFY {
    DirectionCloset = 0,
    DirectionHotel = 1,
    DirectionLobby = 2,
    CheckExploreSuccess = 3,
    DirectionTutorial = 4,
    SpeicalMode = 5,
    DropDownClose = 6,
    CheckQuest = 7,
    CheckLoginCompensation = 9,
    CheckNotice = 10,
    ProfileNewMarkOn = 11,
    ProfileNewMarkOff = 12,
    OnClickTapjoy = 13,
    OnClickProfile = 14
  };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, DirectionCloset, DirectionHotel, DirectionLobby, CheckExploreSuccess,
                             DirectionTutorial, SpeicalMode, DropDownClose, CheckQuest, CheckLoginCompensation,
                             CheckNotice, ProfileNewMarkOn, ProfileNewMarkOff, OnClickTapjoy, OnClickProfile)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void Show() override;
  void Hide() override;
  void OnEscapeEvent() override;
  void OnUpdate(float dt) override;
  void DisposeObject() override;
  void OnDestroy() override;

  kMODE Mode() const { return m_Mode; }

  // What the screen shows, refreshed from the player's document.
  void UpdateEpisodeButton();
  void UpdateProgress();
  void UpdatePortraits();
  void UpdateMarks();
  void CheckEpisodeReward();

  // Touch handlers named by the template.
  void OnClickEpisode();
  void OnClickShop() { OpenActivity(UIPlaceholder::kACTIVITY::Shop, "store", "STORE"); }
  void OnClickRoulette() { OpenActivity(UIPlaceholder::kACTIVITY::Roulette, "roulette", "CHOICE_a"); }
  void OnClickExplore() { OpenActivity(UIPlaceholder::kACTIVITY::Explore, "cookie", "CHOICE_a"); }
  void OnClickCharacters() { OpenActivity(UIPlaceholder::kACTIVITY::Characters, "characters", "CHOICE_a"); }
  void OnClickHotel() { OpenActivity(UIPlaceholder::kACTIVITY::Hotel, "hotel", "CHOICE_a"); }
  void OnClickMail() { OpenActivity(UIPlaceholder::kACTIVITY::Mail, "mail", "CHOICE_a"); }
  void OnClickAttendance() { OpenActivity(UIPlaceholder::kACTIVITY::Attendance, "open_daily", "CHOICE_a"); }
  void OnClickNotice();
  void OnClickCloset() { OpenActivity(UIPlaceholder::kACTIVITY::DressUp, "closet", "CLOSET"); }
  void OnClickClicker() { OpenActivity(UIPlaceholder::kACTIVITY::Clicker, "clicker", "CHOICE_a"); }
  void OnClickConfig() { OpenActivity(UIPlaceholder::kACTIVITY::Settings, "config", "CHOICE_a"); }
  void OnClickProfile() { OpenActivity(UIPlaceholder::kACTIVITY::Profile, "profile", "PROFILE"); }
  void OnClickMemories() { OpenActivity(UIPlaceholder::kACTIVITY::Memories, "memories", "CHOICE_a"); }
  void OnClickPuzzle() { OpenActivity(UIPlaceholder::kACTIVITY::Puzzle, "puzzle", "CHOICE_a"); }

  // The game lost or gained focus: schedule or cancel the reminders.
  void OnFocus(bool hasFocus);

  // Template fields.
  ui::Texture* m_TextureBG = nullptr;
  ui::Label* m_LabelPlayerName = nullptr;
  std::vector<ui::Sprite*> m_ArrayPortrait;   // Proy, Gon, Jang, Aaron
  std::vector<ui::Sprite*> m_ArrayFavorFill;  // the favor won, as a filled bar under each
  ui::Sprite* m_CurrentProgressBar = nullptr;
  ui::Label* m_LabelProgress = nullptr;
  std::vector<host::SceneObject*> m_ArrayCriticalPoint;
  std::vector<ui::Sprite*> m_ArrayCriticalBG;
  std::vector<ui::Sprite*> m_ArrayCriticalMark;
  ui::Label* m_LabelEpisode = nullptr;
  host::SceneObject* m_ObjectNomalLabel = nullptr;
  ui::Label* m_LabelEpsiodeLevel = nullptr;
  ui::Sprite* m_SpriteEpisodeBG = nullptr;
  ui::Sprite* m_SpriteEpisodeIcon = nullptr;
  host::SceneObject* m_ObjectEpisodeReward = nullptr;
  ui::Sprite* m_SpriteEpisodeReward = nullptr;
  ui::Label* m_LabelEpisodeReward = nullptr;
  int m_EpisodeRewardMaxSize = 56;
  host::SceneObject* m_GambleNew = nullptr;
  host::SceneObject* m_ObjectMailNewMark = nullptr;
  host::SceneObject* m_ObjectAttendanceNewMark = nullptr;
  host::SceneObject* m_SpriteProfileNewMark = nullptr;
  float m_ProgressBaseWidth = 0;  // read from the bar when the lobby is made

  BOOST_DESCRIBE_CLASS(UILobby, (),
                       (OnClickEpisode, OnClickShop, OnClickRoulette, OnClickExplore, OnClickCharacters, OnClickHotel,
                        OnClickMail, OnClickAttendance, OnClickNotice, OnClickCloset, OnClickClicker, OnClickConfig,
                        OnClickProfile, OnClickMemories, OnClickPuzzle),
                       (),
                       (m_TextureBG, m_LabelPlayerName, m_ArrayPortrait, m_ArrayFavorFill, m_CurrentProgressBar,
                        m_LabelProgress, m_ArrayCriticalPoint, m_ArrayCriticalBG, m_ArrayCriticalMark, m_LabelEpisode,
                        m_ObjectNomalLabel, m_LabelEpsiodeLevel, m_SpriteEpisodeBG, m_SpriteEpisodeIcon,
                        m_ObjectEpisodeReward, m_SpriteEpisodeReward, m_LabelEpisodeReward, m_EpisodeRewardMaxSize,
                        m_GambleNew, m_ObjectMailNewMark, m_ObjectAttendanceNewMark, m_SpriteProfileNewMark))

 private:
  void OpenActivity(UIPlaceholder::kACTIVITY activity, std::string_view click, std::string_view effect);
  void UpdateRewardBadge();
  void UpdateExploreMark();
  void CancelReminders();
  void StopListeningToFocus();
  void ScheduleReminders();
  void ShowItemPopUp(int itemCode);

  kMODE m_Mode = kMODE::Lobby;
  host::Vec2 m_RatioResolution{1, 1};
  float m_Delay = 0;
  bool m_IsRewardRequested = false;
  bool m_IsProfileNewMark = false;
  Farlane::GameManager::FocusToken m_FocusToken = 0;
  bool m_IsFocusSubscribed = false;
};
