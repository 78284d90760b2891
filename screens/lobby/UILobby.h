#pragma once
// The lobby: the player's home between episodes, the middle of three panels side by side (the
// closet on the left, the hotel on the right) that the player drags between or reaches with the
// bottom bar. It shows the four characters with the favor won, the next episode with its reward
// badge, the beginner quest and the marks of activities that wait for the player, opens every
// activity, claims a pending main-episode reward and the clicker's rubies, starts the prologue
// for a new player and the lobby's tutorial or the shop for the others, schedules the
// reminders when the game loses focus and asks before quitting. The bottom bar, the drag
// arrows, the hotel, the closet and the story progress bar are layers of their own that live
// as long as the lobby.
#include <boost/describe.hpp>
#include <string_view>
#include <vector>

#include "framework/GameManager.h"
#include "framework/SLayer.h"
#include "host/Math.h"
#include "host/Routine.h"
#include "screens/lobby/LobbyState.h"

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
  static constexpr int kVIP_PARTY = lobby::kVIP_PARTY;
  static constexpr int kDEVIATION = lobby::kDEVIATION;

  using kMODE = lobby::kMODE;
  using kDIRECTION = lobby::kDIRECTION;
  // Names of the analytics events of the menu.
  enum class kEVENT_TYPE { ACHIEVEMENT = 0, OFFERWALL = 1, NOTICE = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kEVENT_TYPE, ACHIEVEMENT, OFFERWALL, NOTICE)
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
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, DirectionCloset, DirectionHotel, DirectionLobby, CheckExploreSuccess, DirectionTutorial,
                             SpeicalMode, DropDownClose, CheckQuest, CheckLoginCompensation, CheckNotice, ProfileNewMarkOn,
                             ProfileNewMarkOff, OnClickTapjoy, OnClickProfile)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void Show() override;
  void Hide() override;
  void OnEscapeEvent() override;
  void OnUpdate(float dt) override;
  void DisposeObject() override;
  void OnDestroy() override;

  kMODE Mode() const { return m_Mode; }
  kDIRECTION Direction() const { return m_Direction; }
  bool IsMove() const { return m_IsMove; }
  // The panels move: a drag, or the snap to a panel after it.
  bool IsSliding() const { return m_IsMove || m_RunningRoutine != 0; }
  bool IsDropdownOpen() const { return m_IsOpen; }
  bool IsTutorial() const { return m_IsTutorial; }
  bool IsLoginCompensation() const { return m_IsLoginCompensation; }

  // What the screen shows, refreshed from the player's document.
  void UpdateEpisodeButton();
  void UpdatePortraits();
  void UpdateMarks();
  void UpdateNoticeMarks();
  void CheckQuest();
  void CheckEpisodeReward();
  // The shop once the lobby's tutorial is finished, else that tutorial.
  void PushShopOrTutorial();
  // While a tutorial holds the lobby its buttons answer the tutorial and the panels stay put.
  void SetTutorialLock(bool on);

  // Touch handlers named by the template.
  void OnClickEpisode();
  void OnClickExplore();
  void OnClickRoulette();
  void OnClickShop();
  void OnClickQuest();
  void OnClickProfile();
  void OnClickNotice();
  void OnClickFree();
  void OnClickTapjoy();
  void OnClickAttendance();
  void OnClickDropdown();
  void OnCLickAchievements() {}  // the achievements entry stays hidden

  // The one way the lobby opens the shop, on its packages: its button, its entry once the
  // lobby's tutorial is finished, and the end of that tutorial.
  void PushShop();

  // A drag over the panels, in screen pixels (only x counts), and its end.
  void OnDrag(float dx, float dy);
  void OnDragEnd();

  // The game lost or gained focus: schedule or cancel the reminders.
  void OnFocus(bool hasFocus);

  // Template settings.
  float m_LobbyPosX = 0;
  float m_ClosetPosX = 720;
  float m_ClosetPosBG_X = 0;
  float m_HottelPosX = -720;
  float m_DistanceToMove = 160;
  float m_DragSpeed = 10;

  // Template fields.
  host::SceneObject* m_MoveObject = nullptr;
  ui::Texture* m_TextureBG = nullptr;
  host::SceneObject* m_BoxColliderDrag = nullptr;
  ui::Label* m_LabelPlayerName = nullptr;
  std::vector<ui::Sprite*> m_ArrayPortrait;   // Proy, Gon, Jang, Aaron
  std::vector<ui::Sprite*> m_ArrayFavorFill;  // the favor won, as a filled bar under each
  ui::Label* m_LabelEpisode = nullptr;
  host::SceneObject* m_ObjectNomalLabel = nullptr;
  ui::Label* m_LabelEpsiodeLevel = nullptr;
  ui::Sprite* m_SpriteEpisodeBG = nullptr;
  ui::Sprite* m_SpriteEpisodeIcon = nullptr;
  host::SceneObject* m_ObjectEpisodeReward = nullptr;
  ui::Sprite* m_SpriteEpisodeReward = nullptr;
  ui::Label* m_LabelEpisodeReward = nullptr;
  int m_EpisodeRewardMaxSize = 56;
  host::SceneObject* m_ObjectQuest = nullptr;
  host::SceneObject* m_ObjectQuestSuccess = nullptr;
  ui::Label* m_LabelQuestDesc = nullptr;
  host::SceneObject* m_GambleNew = nullptr;
  host::SceneObject* m_ObjectOn = nullptr;
  host::SceneObject* m_ObjectOff = nullptr;
  host::SceneObject* m_Popup = nullptr;
  ui::Sprite* m_SpriteDropdownBG = nullptr;
  host::SceneObject* m_ObjectDropNewMark = nullptr;
  host::SceneObject* m_ObjectNoticeNewMark = nullptr;
  host::SceneObject* m_ObjectAchieve = nullptr;
  host::SceneObject* m_ObjectAttendanceNewMark = nullptr;
  host::SceneObject* m_SpriteProfileNewMark = nullptr;
  ui::Texture* m_TextureCharClothes = nullptr;  // the outfit being worn

  BOOST_DESCRIBE_CLASS(UILobby, (),
                       (OnClickEpisode, OnClickExplore, OnClickRoulette, OnClickShop, OnClickQuest, OnClickProfile, OnClickNotice,
                        OnClickFree, OnClickTapjoy, OnClickAttendance, OnClickDropdown, OnCLickAchievements),
                       (),
                       (m_LobbyPosX, m_ClosetPosX, m_ClosetPosBG_X, m_HottelPosX, m_DistanceToMove, m_DragSpeed, m_MoveObject,
                        m_TextureBG, m_BoxColliderDrag, m_LabelPlayerName, m_ArrayPortrait, m_ArrayFavorFill, m_LabelEpisode,
                        m_ObjectNomalLabel, m_LabelEpsiodeLevel, m_SpriteEpisodeBG, m_SpriteEpisodeIcon, m_ObjectEpisodeReward,
                        m_SpriteEpisodeReward, m_LabelEpisodeReward, m_EpisodeRewardMaxSize, m_ObjectQuest, m_ObjectQuestSuccess,
                        m_LabelQuestDesc, m_GambleNew, m_ObjectOn, m_ObjectOff, m_Popup, m_SpriteDropdownBG, m_ObjectDropNewMark,
                        m_ObjectNoticeNewMark, m_ObjectAchieve, m_ObjectAttendanceNewMark, m_SpriteProfileNewMark,
                        m_TextureCharClothes))

 private:
  lobby::PanelPositions Positions() const;
  void ToCloset();
  void ToHotel();
  void ToLobby();
  void StartSnap();
  host::Routine Snap(lobby::SnapTarget target);
  void SnapStep(const lobby::SnapTarget& target);
  float MoveX() const;
  void SetMoveX(float x);
  void SetBackgroundX(float x);
  void CloseDropdown();
  void ShowHint(lobby::kHINT hint);

  void OpenLayers();
  void ReturnLayers();
  void CheckLoginCompensation();
  void CheckMiniGameRubies();
  void OpenOfferwall();
  void LogMenuEvent(std::string_view name);
  // A touch during the lobby's tutorial goes to the tutorial, not to the button.
  void TutorialTouch();
  void UpdateRewardBadge();
  void UpdateExploreMark();
  void CancelReminders();
  void StopListeningToFocus();
  void ScheduleReminders();
  void ShowItemPopUp(int itemCode, int qty);

  kMODE m_Mode = kMODE::Lobby;
  kDIRECTION m_Direction = kDIRECTION::None;
  bool m_IsMove = false;
  host::Vec2 m_RatioResolution{1, 1};
  host::RoutineId m_RunningRoutine = 0;
  float m_Delay = 0;
  bool m_IsTutorial = false;
  bool m_IsSpecialMode = true;
  bool m_IsOpen = false;
  bool m_IsLoginCompensation = false;
  bool m_IsRewardRequested = false;
  bool m_IsQuestRequested = false;
  bool m_IsProfileNewMark = false;
  Farlane::GameManager::FocusToken m_FocusToken = 0;
  bool m_IsFocusSubscribed = false;
};
