// The lobby, in the order of its sections: creation, showing and hiding; the three panels; the
// drop-down menu; what the lobby shows; claims (the episode reward, the quest, the clicker's
// rubies, the day's attendance); the buttons; reminders and quitting.
#include "screens/lobby/UILobby.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include <boost/algorithm/string/replace.hpp>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/PreferenceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "screens/attendance/UIAttendance.h"
#include "screens/clicker/UIClicker.h"
#include "screens/closet/UICloset.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "screens/common/UITopbar.h"
#include "screens/explore/UIExplore.h"
#include "screens/hotel/UIHotel.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/UIBottom.h"
#include "screens/lobby/UIGameProgrssBar.h"
#include "screens/lobby/UILobbyDirection.h"
#include "screens/notice/NoticeRules.h"
#include "screens/notice/UINotice.h"
#include "screens/profile/UIProfilePopup.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/shop/UIShop.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using Farlane::GameManager;
using Farlane::SoundManager;
using Farlane::TextManager;

constexpr int kQUIT_QUESTION = 70020;     // local
constexpr int kCHAPTER_TEXT = 71200;      // local: "Chapter {0}"
constexpr int kGREETING_TEXT = 71202;     // local: "Welcome home, {0}"
constexpr int kPROLOGUE_TEXT = 71204;     // local: "Prologue"
constexpr int kQUEST_REWARD_ITEM = 4205;  // value keys
constexpr int kQUEST_REWARD_QTY = 4206;
constexpr int kQUEST_GOAL_INDEX = 4207;
constexpr float kDROPDOWN_HEIGHT = 310;

using host::SetActive;

void PlayEffect(std::string_view effect) { SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

float FrameTime() { return host::World::Main().time().deltaTime; }

}  // namespace

// --- Creation, showing and hiding ---

void UILobby::Initialization() {
  SLayer::Initialization();
  m_Mode = kMODE::Lobby;
  GameManager& game = GameManager::Instance();
  const host::Vec2 screen = game.DeviceScreenSize(), design = game.GameScreenSize();
  m_RatioResolution = {design.x > 0 ? screen.x / design.x : 1, design.y > 0 ? screen.y / design.y : 1};

  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateLobbyTopbar);
  OpenLayers();
  game.Notify<UIBottom>(UIBottom::kNOTIFY::UpdateUI);

  LobbyLinks& links = LobbyLinks::Instance();
  DataManager& data = DataManager::Instance();
  UpdateExploreMark();
  CheckMiniGameRubies();
  UpdateEpisodeButton();
  links.SetVibration(data.GetConfigData().VIBRATION);
  CheckQuest();
  UpdateNoticeMarks();
  UpdatePortraits();
  UpdateMarks();

  SoundManager::Instance().PlayBGM("Sound", "Lobby");
  SetActive(m_ObjectAchieve, false);
  if (m_SpriteDropdownBG) m_SpriteDropdownBG->SetSize(m_SpriteDropdownBG->m_Width, kDROPDOWN_HEIGHT);
  CloseDropdown();
  CancelReminders();
  if (!m_IsFocusSubscribed) {
    m_FocusToken = game.AddApplicationFocusEvent([this](bool hasFocus) { OnFocus(hasFocus); });
    m_IsFocusSubscribed = true;
  }
  links.UserLoginStep("lobby");

  if (const UserData* user = data.GetUserData();
      user && lobby::StartsPrologue(user->PLAYER_EPISODE_DATA, data.FollowPrologueIndex())) {
    links.PlayEpisode(PlayerEpisodeData::kPROLOGUE);
    links.UserLoginStep("prologue_2_start");
    return;
  }
  PushShopOrTutorial();
}

// The panels, the bottom bar, the arrows and the progress bar are layers of their own; the
// panels, the arrows and the bar scroll with the lobby.
void UILobby::OpenLayers() {
  GameManager& game = GameManager::Instance();
  game.Push<UIBottom>(UIBottom::kPREFAB_PATH);
  game.Push<UILobbyDirection>(UILobbyDirection::kPREFAB_PATH);
  game.Push<UIHotel>(UIHotel::kPREFAB_PATH);
  game.Push<UICloset>(UICloset::kPREFAB_PATH);
  game.Push<UIGameProgrssBar>(UIGameProgrssBar::kPREFAB_PATH);
  game.Push<UIClicker>(UIClicker::kPREFAB_PATH);
  if (!m_MoveObject) {
    host::log::Error("lobby: the template has no moving part; the panels cannot scroll");
    return;
  }
  host::Transform* moving = &m_MoveObject->transform();
  if (auto* layer = game.GetObject<UIHotel>()) layer->sceneObject().transform().SetParent(moving);
  if (auto* layer = game.GetObject<UICloset>()) layer->sceneObject().transform().SetParent(moving);
  if (auto* layer = game.GetObject<UIGameProgrssBar>()) layer->sceneObject().transform().SetParent(moving);
  if (auto* layer = game.GetObject<UILobbyDirection>()) layer->sceneObject().transform().SetParent(moving);
  if (auto* layer = game.GetObject<UIClicker>()) layer->sceneObject().transform().SetParent(moving);
}

// The scrolling layers outlive the lobby's own objects by a moment when the title closes the
// screens one by one: they go back to the top of the scene before the lobby's objects go.
void UILobby::ReturnLayers() {
  if (!GameManager::HasInstance()) return;
  GameManager& game = GameManager::Instance();
  const auto unparent = [this](Farlane::SLayer* layer) {
    if (layer && m_MoveObject && layer->sceneObject().transform().parent() == &m_MoveObject->transform())
      layer->sceneObject().transform().SetParent(nullptr);
  };
  unparent(game.GetObject<UIHotel>());
  unparent(game.GetObject<UICloset>());
  unparent(game.GetObject<UIGameProgrssBar>());
  unparent(game.GetObject<UILobbyDirection>());
  unparent(game.GetObject<UIClicker>());
}

void UILobby::PushShopOrTutorial() {
  LobbyLinks& links = LobbyLinks::Instance();
  if (links.IsTutorialFinished(kTUTORIAL::Lobby)) {
    PushShop();
    return;
  }
  links.UserLoginStep("tutorial_start");
  links.PlayTutorial(kTUTORIAL::Lobby);
}

void UILobby::SetTutorialLock(bool on) {
  m_IsTutorial = on;
  SetActive(m_BoxColliderDrag, !on);
  // The clicker's object sits at a random place: during a tutorial it could cover the button the
  // tutorial lifts, so it waits until the tutorial ends.
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<UIClicker>()) return;
  if (on)
    game.Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
  else if (m_Mode == kMODE::Lobby)
    game.Notify<UIClicker>(UIClicker::kNOTIFY::Refresh);
}

void UILobby::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::DirectionCloset: ToCloset(); break;
    case kNOTIFY::DirectionHotel: ToHotel(); break;
    case kNOTIFY::DirectionLobby: ToLobby(); break;
    case kNOTIFY::CheckExploreSuccess: UpdateExploreMark(); break;
    case kNOTIFY::DirectionTutorial: SetTutorialLock(!m_IsTutorial); break;
    case kNOTIFY::SpeicalMode: {
      // The hotel keeps special mode; this only follows it, so a repeated notice changes nothing.
      const UIHotel* hotel = GameManager::Instance().GetObject<UIHotel>();
      m_IsSpecialMode = !(hotel && hotel->SpecialMode());
      SetActive(m_BoxColliderDrag, m_IsSpecialMode);
      if (m_IsSpecialMode)
        GameManager::Instance().Show<UIBottom>();
      else
        GameManager::Instance().Hide<UIBottom>();
      break;
    }
    case kNOTIFY::DropDownClose: CloseDropdown(); break;
    case kNOTIFY::CheckQuest: CheckQuest(); break;
    case kNOTIFY::CheckLoginCompensation:
      UpdateMarks();
      CheckLoginCompensation();
      break;
    case kNOTIFY::CheckNotice: UpdateNoticeMarks(); break;
    case kNOTIFY::ProfileNewMarkOn:
    case kNOTIFY::ProfileNewMarkOff:
      m_IsProfileNewMark = *notify == kNOTIFY::ProfileNewMarkOn;
      SetActive(m_SpriteProfileNewMark, m_IsProfileNewMark);
      break;
    case kNOTIFY::OnClickTapjoy: OpenOfferwall(); break;
    case kNOTIFY::OnClickProfile: OnClickProfile(); break;
  }
}

void UILobby::Show() {
  SLayer::Show();
  SoundManager::Instance().PlayBGM("Sound", "Lobby");
  if (!GameManager::Instance().HasKey<UIAttendance>()) PushShopOrTutorial();
  GameManager& game = GameManager::Instance();
  game.Show<UIBottom>();
  game.Show<UIHotel>();
  game.Notify<UIClicker>(UIClicker::kNOTIFY::Refresh);
  UpdateEpisodeButton();
  UpdatePortraits();
  UpdateMarks();
  CheckEpisodeReward();
}

void UILobby::Hide() {
  SLayer::Hide();
  SoundManager::Instance().StopBGM();
  GameManager& game = GameManager::Instance();
  game.Hide<UIBottom>();
  game.Hide<UIHotel>();
  game.Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
  // Hiding stops the snap; a claim that failed stays pending and the next return asks again.
  m_RunningRoutine = 0;
  m_IsRewardRequested = false;
  m_IsQuestRequested = false;
}

void UILobby::OnUpdate(float dt) {
  m_Delay += dt;
  if (m_Delay < 1.f) return;
  m_Delay -= 1.f;
  UpdateExploreMark();
}

// The focus callback and the scrolling layers are let go before the base class disposes of the
// lobby, while m_MoveObject can still be compared with their parents.
void UILobby::DisposeObject() {
  StopListeningToFocus();
  ReturnLayers();
  SLayer::DisposeObject();
}

// Covers a lobby that is destroyed without DisposeObject. After a normal dispose the subscription
// flag is already off and the first call does nothing.
void UILobby::OnDestroy() {
  StopListeningToFocus();
  SLayer::OnDestroy();
}

void UILobby::StopListeningToFocus() {
  if (!m_IsFocusSubscribed) return;
  m_IsFocusSubscribed = false;
  // At the end of the world the layer stack may be gone before the lobby.
  if (GameManager::HasInstance()) GameManager::Instance().RemoveApplicationFocusEvent(m_FocusToken);
}

// --- The three panels ---

lobby::PanelPositions UILobby::Positions() const {
  return {m_LobbyPosX, m_ClosetPosX, m_ClosetPosBG_X, m_HottelPosX, m_DistanceToMove};
}

void UILobby::ToCloset() {
  PlayEffect("CLOSET");
  m_Mode = kMODE::Closet;
  SetActive(m_ObjectQuest, false);
  GameManager& game = GameManager::Instance();
  game.Notify<UIBottom>(UIBottom::kNOTIFY::UpdateUI);
  game.Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
  CloseDropdown();
  game.Hide<UIGameProgrssBar>();
  StartSnap();
}

void UILobby::ToHotel() {
  if (m_Mode != kMODE::Hotel) SoundManager::Instance().PlayBGM("Sound", "Hotel");
  m_Mode = kMODE::Hotel;
  GameManager& game = GameManager::Instance();
  game.Notify<UIBottom>(UIBottom::kNOTIFY::UpdateUI);
  game.Notify<UIClicker>(UIClicker::kNOTIFY::StopClicker);
  CloseDropdown();
  const UIHotel* hotel = game.GetObject<UIHotel>();
  if (!hotel || !hotel->SpecialMode()) LobbyLinks::Instance().PlayTutorial(kTUTORIAL::Hotel);
  StartSnap();
}

void UILobby::ToLobby() {
  GameManager& game = GameManager::Instance();
  if (m_Mode == kMODE::Hotel)
    SoundManager::Instance().PlayBGM("Sound", "Lobby");
  else
    game.Show<UIGameProgrssBar>();
  m_Mode = kMODE::Lobby;
  CheckQuest();
  game.Notify<UIBottom>(UIBottom::kNOTIFY::UpdateUI);
  game.Notify<UIClicker>(UIClicker::kNOTIFY::Refresh);
  CloseDropdown();
  StartSnap();
}

void UILobby::StartSnap() {
  // Only one snap may run at a time; two with different targets would pull the panels both ways in
  // the same frames.
  if (m_RunningRoutine) StopRoutine(m_RunningRoutine);
  m_RunningRoutine = 0;
  const lobby::SnapTarget target = lobby::SnapTargetFor(m_Mode, Positions());
  // A hidden lobby runs no routines: it stands on its panel at once.
  if (!sceneObject().activeInHierarchy()) {
    SetMoveX(target.x);
    SetBackgroundX(target.backgroundX);
    return;
  }
  m_RunningRoutine = StartRoutine(Snap(target));
}

// A routine that moves the panels one step a frame until they are within kSNAP_CLOSE_ENOUGH of the
// target, or until a drag sets m_IsMove. The target is taken by value because the routine lives on
// after StartSnap and its local variable are gone.
host::Routine UILobby::Snap(lobby::SnapTarget target) {
  while (std::abs(MoveX() - target.x) > lobby::kSNAP_CLOSE_ENOUGH && !m_IsMove) {
    SnapStep(target);
    co_await host::NextFrame{};
  }
  // With exactAtEnd the panels and the background are put right on their targets, closing the
  // small gap the loop leaves. Without it one more step is taken, and the panels may rest slightly
  // off.
  if (target.exactAtEnd) {
    SetMoveX(target.x);
    SetBackgroundX(target.backgroundX);
  } else {
    SnapStep(target);
  }
  // Marks the routine as finished, so the next StartSnap does not try to stop one that has already
  // ended.
  m_RunningRoutine = 0;
}

void UILobby::SnapStep(const lobby::SnapTarget& target) {
  const float dt = FrameTime();
  SetMoveX(lobby::SnapStep(MoveX(), target.x, dt, m_DragSpeed));
  if (m_TextureBG)
    SetBackgroundX(
        lobby::SnapStep(m_TextureBG->sceneObject().transform().localPosition().x, target.backgroundX, dt, m_DragSpeed));
}

float UILobby::MoveX() const { return m_MoveObject ? m_MoveObject->transform().localPosition().x : 0; }

void UILobby::SetMoveX(float x) {
  if (!m_MoveObject) return;
  const host::Vec3 p = m_MoveObject->transform().localPosition();
  m_MoveObject->transform().SetLocalPosition({x, p.y, p.z});
}

void UILobby::SetBackgroundX(float x) {
  if (!m_TextureBG) return;
  const host::Vec3 p = m_TextureBG->sceneObject().transform().localPosition();
  m_TextureBG->sceneObject().transform().SetLocalPosition({x, p.y, p.z});
}

void UILobby::OnDrag(float dx, float /*dy*/) {
  // Ends the loop of a running Snap, which would otherwise pull against the finger.
  m_IsMove = true;
  const float step = m_RatioResolution.x != 0 ? dx / m_RatioResolution.x : dx;
  const lobby::DragOutcome outcome = lobby::DragStep(m_Mode, MoveX() + step, Positions());
  SetMoveX(outcome.x);
  // An outcome without a direction or a hint keeps the earlier one, so m_Direction holds the last
  // direction reported until OnDragEnd uses it.
  if (outcome.direction) m_Direction = *outcome.direction;
  if (outcome.hint) ShowHint(*outcome.hint);
  CloseDropdown();
}

void UILobby::OnDragEnd() {
  // Cleared before the panel methods run, because the snap they start does not loop while m_IsMove
  // is set.
  m_IsMove = false;
  switch (m_Direction) {
    case kDIRECTION::DirectionCloset: ToCloset(); break;
    case kDIRECTION::DirectionHotel: ToHotel(); break;
    case kDIRECTION::DirectionLobby: ToLobby(); break;
    case kDIRECTION::None:
      // The drag named no direction, so the current panel's own method is called and the panels
      // slide back to where they were.
      switch (m_Mode) {
        case kMODE::Closet: ToCloset(); break;
        case kMODE::Hotel: ToHotel(); break;
        case kMODE::Lobby: ToLobby(); break;
      }
      break;
  }
  // Without this reset a later drag that names no direction would repeat this one's change of
  // panel.
  m_Direction = kDIRECTION::None;
  ShowHint(lobby::kHINT::None);
}

void UILobby::ShowHint(lobby::kHINT hint) {
  using Arrow = UILobbyDirection::kNOTIFY;
  // Indexed by the value of lobby::kHINT, so the entries have to stay in that enum's order. A new
  // hint needs its own arrow here, or the lookup would read past the end.
  static constexpr Arrow kARROWS[] = {Arrow::LobbyLeftDirection, Arrow::LobbyRightDirection, Arrow::ClosetRightDirection,
                                      Arrow::HotelLeftDirection, Arrow::NoneDirection};
  GameManager::Instance().Notify<UILobbyDirection>(kARROWS[static_cast<int>(hint)]);
}

// --- The drop-down menu ---

void UILobby::OnClickDropdown() {
  PlayEffect("CHOICE_a");
  m_IsOpen = !m_IsOpen;
  SetActive(m_ObjectOn, m_IsOpen);
  SetActive(m_Popup, m_IsOpen);
  SetActive(m_ObjectOff, !m_IsOpen);
}

// Sets the closed state outright instead of flipping it, so calling it on a closed menu changes
// nothing. OnDrag relies on this, as it calls here at each movement.
void UILobby::CloseDropdown() {
  m_IsOpen = false;
  SetActive(m_ObjectOn, false);
  SetActive(m_Popup, false);
  SetActive(m_ObjectOff, true);
}

void UILobby::LogMenuEvent(std::string_view name) { LobbyLinks::Instance().LogEvent(name); }

void UILobby::TutorialTouch() {
  if (const auto& finish = LobbyLinks::Instance().TutorialFinishEvent) finish();
}

void UILobby::OnClickNotice() {
  if (DataManager::Instance().IsReviewVersion()) return;
  LobbyLinks& links = LobbyLinks::Instance();
  links.ClickButton("open_notice");
  LogMenuEvent(fmt::format("CLICK_{}", host::json::EnumName(kEVENT_TYPE::NOTICE)));
  PlayEffect("CHOICE_a");
  Farlane::UINotice::Open();
}

void UILobby::OnClickFree() {
  LogMenuEvent("DROPDOWN_FREE_CHARGE");
  LobbyLinks::Instance().ClickButton("open_free");
  PlayEffect("CHOICE_b");
  OpenOfferwall();
}

void UILobby::OnClickTapjoy() { OpenOfferwall(); }

void UILobby::OpenOfferwall() {
  // The callback captures nothing, so it does not depend on this lobby still being open when the
  // offerwall answers. An answer of 0 rubies sends no request.
  LobbyLinks::Instance().ShowOfferwall([](int rubies) {
    if (rubies != 0) LobbyLinks::Instance().ReqFreeChargeRubies(rubies);
  });
}

void UILobby::OnClickAttendance() {
  LobbyLinks::Instance().ClickButton("open_daily");
  PlayEffect("CHOICE_a");
  if (UIAttendance::Push()) GameManager::Instance().Show<UIAttendance>();
}

// --- What the lobby shows ---

void UILobby::UpdateEpisodeButton() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return;
  const DirectionSEQData* episode = LobbyLinks::Instance().GetEpisodeData(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
  if (!episode)
    host::log::Warn("lobby: the episode table has no episode {}", user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
  else
    host::log::Info("lobby: next episode {}", episode->INDEX);
  const lobby::EpisodeButtonLook look = lobby::EpisodeButtonFor(episode);
  if (!look.changed) return;
  const TextManager& texts = TextManager::Instance();
  SetActive(m_ObjectNomalLabel, look.normalLabel);
  if (m_LabelEpisode) {
    m_LabelEpisode->sceneObject().SetActive(!look.normalLabel);
    if (!look.normalLabel) m_LabelEpisode->SetText(texts.GetBundleText(look.captionText));
  }
  if (m_LabelEpsiodeLevel && look.normalLabel)
    m_LabelEpsiodeLevel->SetText(look.prologue ? texts.GetLocalText(kPROLOGUE_TEXT)
                                               : boost::algorithm::replace_first_copy(texts.GetLocalText(kCHAPTER_TEXT), "{0}",
                                                                                      std::to_string(look.chapter)));
  if (m_SpriteEpisodeBG) m_SpriteEpisodeBG->SetSpriteName(look.buttonSprite);
  if (m_SpriteEpisodeIcon) {
    m_SpriteEpisodeIcon->SetSpriteName(look.iconSprite);
    m_SpriteEpisodeIcon->MakePixelPerfect();
  }
  SetActive(m_ObjectEpisodeReward, lobby::ShowsRewardBadge(*episode));
  if (lobby::ShowsRewardBadge(*episode)) UpdateRewardBadge();
}

void UILobby::UpdateRewardBadge() {
  const ItemData reward = DataManager::Instance().GetMainEpisodeReward();
  if (m_SpriteEpisodeReward) {
    // Item icons are named by their code, so item 1234 needs a sprite called "1234".
    m_SpriteEpisodeReward->SetSpriteName(std::to_string(reward.ITEM_CODE));
    FitIcon(*m_SpriteEpisodeReward, m_EpisodeRewardMaxSize);
  }
  if (m_LabelEpisodeReward) m_LabelEpisodeReward->SetText(std::to_string(reward.QTY));
}

void UILobby::UpdatePortraits() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  const std::array<bool, 4> lit = lobby::LitPortraits(user);
  for (std::size_t i = 0; i < lit.size(); ++i) {
    const int code = lobby::kPORTRAIT_CHARACTERS[i];
    if (i < m_ArrayPortrait.size() && m_ArrayPortrait[i])
      m_ArrayPortrait[i]->SetSpriteName(fmt::format("portrait_{}_{}", code, lit[i] ? "on" : "off"));
    if (i < m_ArrayFavorFill.size() && m_ArrayFavorFill[i])
      m_ArrayFavorFill[i]->m_FillAmount = user && lit[i] ? std::clamp(data.GetFavorRatioData(code), 0.f, 1.f) : 0.f;
  }
  if (m_LabelPlayerName) {
    const std::string name = data.PlayerName();
    m_LabelPlayerName->sceneObject().SetActive(!name.empty());
    m_LabelPlayerName->SetText(
        boost::algorithm::replace_first_copy(TextManager::Instance().GetLocalText(kGREETING_TEXT), "{0}", name));
  }
}

void UILobby::UpdateMarks() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  // The same test as in CheckLoginCompensation, so the mark shows exactly when that method would
  // open the attendance.
  SetActive(m_ObjectAttendanceNewMark, user && user->LOGIN_DATA.LOGIN_COMPENSATION_DT == 1);
  SetActive(m_SpriteProfileNewMark, m_IsProfileNewMark);
  UpdateExploreMark();
}

void UILobby::UpdateNoticeMarks() {
  const DataManager& data = DataManager::Instance();
  const ServerData* server = data.GetServerData();
  // Without server data both marks are switched off.
  const bool fresh = server && notice::IsNewNotice(server->NOTICE, data.GetCurrentUTCTime());
  SetActive(m_ObjectDropNewMark, fresh);
  SetActive(m_ObjectNoticeNewMark, fresh);
}

void UILobby::UpdateExploreMark() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  SetActive(m_GambleNew, user && lobby::ExploreFinished(user->PLAYER_EXPLORE_DATA, data.GetCurrentUTCTime()));
}

// --- Claims: the episode reward, the quest, the clicker's rubies, the day's attendance ---

void UILobby::CheckEpisodeReward() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || !user->PLAYER_EPISODE_DATA.IS_EPISODE_REWARD || m_IsRewardRequested) return;
  m_IsRewardRequested = true;
  const ItemData reward = DataManager::Instance().GetMainEpisodeReward();
  // The answer may come after a sign-out closed this lobby: it goes to the lobby open then.
  LobbyLinks::Instance().ReqMainEpisodeReward(user->PLAYER_EPISODE_DATA.REWARD_COUNT, reward, [reward] {
    UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
    if (!lobby) return;
    lobby->m_IsRewardRequested = false;
    lobby->ShowItemPopUp(reward.ITEM_CODE, reward.QTY);
    lobby->UpdateEpisodeButton();
  });
}

void UILobby::CheckQuest() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  const lobby::QuestLook look = user ? lobby::QuestFor(*user, data.GetValueData(kQUEST_GOAL_INDEX)) : lobby::QuestLook{};
  SetActive(m_ObjectQuest, look.shown);
  if (!look.shown) return;
  SetActive(m_ObjectQuestSuccess, look.done);
  if (m_LabelQuestDesc) m_LabelQuestDesc->SetText(TextManager::Instance().GetBundleText(look.text));
}

void UILobby::OnClickQuest() {
  LobbyLinks& links = LobbyLinks::Instance();
  links.ClickButton("quest");
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user || m_IsQuestRequested || !lobby::QuestFor(*user, data.GetValueData(kQUEST_GOAL_INDEX)).done) return;
  m_IsQuestRequested = true;
  links.ReqQuestUpdate([] {
    UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
    if (!lobby) return;
    lobby->m_IsQuestRequested = false;
    lobby->ShowItemPopUp(DataManager::Instance().GetValueData(kQUEST_REWARD_ITEM),
                         DataManager::Instance().GetValueData(kQUEST_REWARD_QTY));
    SetActive(lobby->m_ObjectQuest, false);
  });
}

void UILobby::CheckMiniGameRubies() {
  // The clicker keeps the rubies it has not reported yet in the stored settings under the
  // ruby's item key.
  Farlane::PreferenceManager& stored = Farlane::PreferenceManager::Instance();
  const int rubies = stored.LoadInt(kITEM::RUBY);
  const UserData* user = DataManager::Instance().GetUserData();
  // The stored count is weighed against the user's MINIGAME_COMPENSATION_COUNT, or 0 without a
  // user. Forget clears the stored rubies without telling the server, while Nothing leaves the
  // setting untouched.
  switch (lobby::MiniGameRubies(rubies, user ? user->MINIGAME_COMPENSATION_COUNT : 0)) {
    case lobby::kMINIGAME_RUBIES::Nothing: break;
    case lobby::kMINIGAME_RUBIES::Forget: stored.SaveInt(kITEM::RUBY, 0); break;
    case lobby::kMINIGAME_RUBIES::Report:
      // Until the server answers the rubies stay stored for the next lobby.
      LobbyLinks::Instance().ReqMiniGameReward(static_cast<int>(kITEM::RUBY), rubies,
                                               [] { Farlane::PreferenceManager::Instance().SaveInt(kITEM::RUBY, 0); });
      break;
  }
}

void UILobby::CheckLoginCompensation() {
  // The check waits while the profile is open over the shop or the attendance board.
  GameManager& game = GameManager::Instance();
  if (game.FindByClassName("UIProfilePopup") && (game.HasKey<UIShop>() || game.HasKey<UIAttendance>())) return;
  if (!UIAttendance::Push()) return;
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user || user->LOGIN_DATA.LOGIN_COMPENSATION_DT != 1) return;
  m_IsLoginCompensation = true;
  game.Show<UIAttendance>();
  game.Notify<UIAttendance>(UIAttendance::kNOTIFY::Reward);
}

void UILobby::ShowItemPopUp(int itemCode, int qty) {
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemPopUp>()) pools.Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
  UIItemPopUp* popUp = pools.Pop<UIItemPopUp>();
  if (!popUp) {
    host::log::Error("lobby: no item pop-up to show the reward {}", itemCode);
    return;
  }
  popUp->UpdateUI(itemCode, qty, {});
  popUp->Show();
}

// --- The buttons ---

void UILobby::OnClickEpisode() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return;
  LobbyLinks& links = LobbyLinks::Instance();
  if (m_IsTutorial) return TutorialTouch();
  links.ClickButton("episode");
  PlayEffect("EPISODE");
  links.PlayEpisode(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
}

void UILobby::OnClickExplore() {
  LobbyLinks& links = LobbyLinks::Instance();
  if (m_IsTutorial) return TutorialTouch();
  links.PlayTutorial(kTUTORIAL::Explore);
  if (Farlane::GameManager::Instance().HasKey<UIExplore>()) return;
  PlayEffect("CHOICE_a");
  links.ClickButton("cookie");
  Farlane::GameManager::Instance().Push<UIExplore>(UIExplore::kPREFAB_PATH);
}

void UILobby::OnClickRoulette() {
  LobbyLinks& links = LobbyLinks::Instance();
  if (m_IsTutorial) return TutorialTouch();
  links.PlayTutorial(kTUTORIAL::Roulette);
  PlayEffect("CHOICE_a");
  if (Farlane::GameManager::Instance().HasKey<UIRoulette>()) return;
  links.ClickButton("roulette");
  Farlane::GameManager::Instance().Push<UIRoulette>(UIRoulette::kPREFAB_PATH);
}

void UILobby::OnClickShop() {
  LobbyLinks::Instance().ClickButton("store");
  PushShop();
}

void UILobby::PushShop() { UIShop::Open(UIShop::kNOTIFY::ShowPackageTab); }

void UILobby::OnClickProfile() {
  LobbyLinks::Instance().ClickButton("profile");
  PlayEffect("PROFILE");
  GameManager::Instance().Push<UIProfilePopup>(UIProfilePopup::kPREFAB_PATH);
}

// --- Reminders and quitting ---

void UILobby::OnFocus(bool hasFocus) {
  // Reminders are meant for a player who is away: they are scheduled when the app loses focus and
  // withdrawn when it comes back.
  if (hasFocus)
    CancelReminders();
  else
    ScheduleReminders();
}

void UILobby::CancelReminders() {
  LobbyLinks& links = LobbyLinks::Instance();
  // The kLOCAL_PUSH value serves as the notification's id. ScheduleReminders passes its ids as the
  // same kind of number, and a reminder with an id not listed here would not be withdrawn on
  // return.
  links.CancelNotification(static_cast<int>(kLOCAL_PUSH::Explore));
  links.CancelNotification(static_cast<int>(kLOCAL_PUSH::Day3));
}

void UILobby::ScheduleReminders() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user) return;
  const TextManager& texts = TextManager::Instance();
  LobbyLinks& links = LobbyLinks::Instance();
  // RemindersOnFocusLost decides which reminders apply and how many seconds ahead they lie. Their
  // texts are looked up now, because the notification is handed over as finished strings.
  for (const lobby::Reminder& r : lobby::RemindersOnFocusLost(user->PLAYER_EXPLORE_DATA, data.GetCurrentUTCTime()))
    links.ScheduleNotification(texts.GetBundleText(r.titleText), texts.GetBundleText(r.bodyText), static_cast<int>(r.id),
                               r.seconds);
}

void UILobby::OnEscapeEvent() {
  // The open menu closes first; the closet and the hotel go back to the lobby, the only panel
  // each of them leads to; only the lobby itself asks before quitting.
  if (m_IsOpen) return CloseDropdown();
  if (m_Mode != kMODE::Lobby) return ToLobby();
  Farlane::UIPopUp* popUp = Farlane::PoolManager::Instance().Pop<Farlane::UIPopUp>();
  if (!popUp) {
    host::log::Error("lobby: no pop-up to ask before quitting");
    return;
  }
  popUp->MainLocalText(kQUIT_QUESTION);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [] {
    if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->ScheduleReminders();
    LobbyLinks& links = LobbyLinks::Instance();
    links.SavePlayTime(false);
    links.Quit();
  });
  popUp->Show();
}

HOST_COMPONENT(UILobby)
