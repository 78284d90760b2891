#include "screens/lobby/UILobby.h"

#include <algorithm>
#include <fmt/format.h>

#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "host/ComponentRegistry.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/common/UIItemPopUp.h"
#include "screens/common/UIItemSlot.h"
#include "screens/lobby/LobbyLinks.h"
#include "screens/lobby/LobbyState.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

using Farlane::GameManager;
using Farlane::SoundManager;
using Farlane::TextManager;

constexpr int kQUIT_QUESTION = 70020;  // local
constexpr int kTEXT_OK = 10000;        // server
constexpr int kTEXT_CANCEL = 10001;    // server
constexpr int kCHAPTER_TEXT = 71200;   // local: "Chapter {0}"
constexpr int kPROGRESS_TEXT = 71201;  // local: "Story {0} / {1}"
constexpr int kGREETING_TEXT = 71202;  // local: "Welcome home, {0}"
constexpr int kPROLOGUE_TEXT = 71204;  // local: "Prologue"
constexpr int kEPISODE_COUNT = 7007;   // value keys
constexpr int kCRITICAL_MARK_AT = 7008;

void SetActive(host::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

std::string Replace(std::string text, std::string_view key, std::string_view value) {
  if (const auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

void PlayEffect(std::string_view effect) { SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

}  // namespace

void UILobby::Initialization() {
  SLayer::Initialization();
  m_Mode = kMODE::Lobby;
  const GameManager& game = GameManager::Instance();
  const host::Vec2 screen = game.DeviceScreenSize(), design = game.GameScreenSize();
  m_RatioResolution = {design.x > 0 ? screen.x / design.x : 1, design.y > 0 ? screen.y / design.y : 1};
  if (m_CurrentProgressBar && m_ProgressBaseWidth <= 0) m_ProgressBaseWidth = m_CurrentProgressBar->m_Width;

  UpdateExploreMark();
  UpdateEpisodeButton();
  UpdateProgress();
  UpdatePortraits();
  UpdateMarks();

  SoundManager::Instance().PlayBGM("Sound", "Lobby");
  CancelReminders();
  if (!m_IsFocusSubscribed) {
    m_FocusToken = GameManager::Instance().AddApplicationFocusEvent([this](bool hasFocus) { OnFocus(hasFocus); });
    m_IsFocusSubscribed = true;
  }
  LobbyLinks& links = LobbyLinks::Instance();
  links.UserLoginStep("lobby");

  const DataManager& data = DataManager::Instance();
  if (const UserData* user = data.GetUserData(); user && lobby::StartsPrologue(user->PLAYER_EPISODE_DATA, data.FollowPrologueIndex())) {
    links.PlayEpisode(PlayerEpisodeData::kPROLOGUE);
    links.UserLoginStep("prologue_2_start");
  }
}

void UILobby::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::DirectionCloset: OnClickCloset(); break;
    case kNOTIFY::DirectionHotel: OnClickHotel(); break;
    case kNOTIFY::DirectionLobby: GameManager::Instance().Pop<UIPlaceholder>(); break;
    case kNOTIFY::CheckExploreSuccess: UpdateExploreMark(); break;
    case kNOTIFY::CheckLoginCompensation:
    case kNOTIFY::CheckNotice: UpdateMarks(); break;
    case kNOTIFY::ProfileNewMarkOn:
    case kNOTIFY::ProfileNewMarkOff:
      m_IsProfileNewMark = *notify == kNOTIFY::ProfileNewMarkOn;
      SetActive(m_SpriteProfileNewMark, m_IsProfileNewMark);
      break;
    case kNOTIFY::OnClickProfile: OnClickProfile(); break;
    case kNOTIFY::DirectionTutorial:
    case kNOTIFY::SpeicalMode:
    case kNOTIFY::DropDownClose:
    case kNOTIFY::CheckQuest:
    case kNOTIFY::OnClickTapjoy:
      // The lobby has no drag panels, drop-down, quest or offerwall of its own yet.
      host::log::Debug("lobby: '{}' has nothing to change here", value.name);
      break;
  }
}

void UILobby::Show() {
  SLayer::Show();
  SoundManager::Instance().PlayBGM("Sound", "Lobby");
  UpdateEpisodeButton();
  UpdateProgress();
  UpdatePortraits();
  UpdateMarks();
  CheckEpisodeReward();
}

void UILobby::Hide() {
  SLayer::Hide();
  SoundManager::Instance().StopBGM();
  // A claim that failed stays pending; the next return from an episode asks again.
  m_IsRewardRequested = false;
}

void UILobby::OnUpdate(float dt) {
  m_Delay += dt;
  if (m_Delay < 1.f) return;
  m_Delay -= 1.f;
  UpdateExploreMark();
}

void UILobby::DisposeObject() {
  StopListeningToFocus();
  SLayer::DisposeObject();
}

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
                                               : Replace(texts.GetLocalText(kCHAPTER_TEXT), "{0}", std::to_string(look.chapter)));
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
    m_SpriteEpisodeReward->SetSpriteName(std::to_string(reward.ITEM_CODE));
    FitIcon(*m_SpriteEpisodeReward, m_EpisodeRewardMaxSize);
  }
  if (m_LabelEpisodeReward) m_LabelEpisodeReward->SetText(std::to_string(reward.QTY));
}

void UILobby::UpdateProgress() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  const PlayerEpisodeData progress = user ? user->PLAYER_EPISODE_DATA : PlayerEpisodeData{};
  const int episodeCount = data.GetValueData(kEPISODE_COUNT);
  const std::array<int, 3> markAt{data.GetValueData(kCRITICAL_MARK_AT), data.GetValueData(kCRITICAL_MARK_AT + 1),
                                  data.GetValueData(kCRITICAL_MARK_AT + 2)};
  if (episodeCount <= 0) host::log::Warn("lobby: the value table has no episode count ({})", kEPISODE_COUNT);
  const lobby::ProgressLook look = lobby::ProgressFor(progress, m_ProgressBaseWidth, episodeCount, markAt);
  if (m_CurrentProgressBar) {
    m_CurrentProgressBar->SetSize(static_cast<float>(look.barWidth), m_CurrentProgressBar->m_Height);
    m_CurrentProgressBar->sceneObject().SetActive(look.barWidth > 0);
  }
  for (std::size_t i = 0; i < m_ArrayCriticalPoint.size() && i < look.markX.size(); ++i) {
    if (!m_ArrayCriticalPoint[i]) continue;
    host::Vec3 p = m_ArrayCriticalPoint[i]->transform().localPosition();
    m_ArrayCriticalPoint[i]->transform().SetLocalPosition({look.markX[i], p.y, 0});
  }
  for (std::size_t i = 0; i < look.marks.size(); ++i) {
    if (i < m_ArrayCriticalBG.size() && m_ArrayCriticalBG[i]) m_ArrayCriticalBG[i]->SetSpriteName(look.marks[i].background);
    if (i < m_ArrayCriticalMark.size() && m_ArrayCriticalMark[i]) {
      m_ArrayCriticalMark[i]->sceneObject().SetActive(true);
      m_ArrayCriticalMark[i]->SetSpriteName(look.marks[i].mark);
      m_ArrayCriticalMark[i]->MakePixelPerfect();
    }
  }
  for (std::size_t i = look.marks.size(); i < m_ArrayCriticalMark.size(); ++i)
    if (m_ArrayCriticalMark[i]) m_ArrayCriticalMark[i]->sceneObject().SetActive(false);
  if (m_LabelProgress) {
    std::string text = TextManager::Instance().GetLocalText(kPROGRESS_TEXT);
    text = Replace(std::move(text), "{0}", std::to_string(std::max(progress.CLEAR_EPISODE_COUNT, 0)));
    m_LabelProgress->SetText(Replace(std::move(text), "{1}", std::to_string(std::max(episodeCount, 0))));
  }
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
    m_LabelPlayerName->SetText(Replace(TextManager::Instance().GetLocalText(kGREETING_TEXT), "{0}", name));
  }
}

void UILobby::UpdateMarks() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  SetActive(m_ObjectMailNewMark, data.IsNewMail());
  SetActive(m_ObjectAttendanceNewMark, user && user->LOGIN_DATA.LOGIN_COMPENSATION_DT == 1);
  SetActive(m_SpriteProfileNewMark, m_IsProfileNewMark);
  UpdateExploreMark();
}

void UILobby::UpdateExploreMark() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  SetActive(m_GambleNew, user && lobby::ExploreFinished(user->PLAYER_EXPLORE_DATA, data.GetCurrentUTCTime()));
}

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
    lobby->ShowItemPopUp(reward.ITEM_CODE);
    lobby->UpdateEpisodeButton();
  });
}

void UILobby::ShowItemPopUp(int itemCode) {
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIItemPopUp>()) pools.Create<UIItemPopUp>(UIItemPopUp::kPREFAB_PATH, 1);
  UIItemPopUp* popUp = pools.Pop<UIItemPopUp>();
  if (!popUp) {
    host::log::Error("lobby: no item pop-up to show the reward {}", itemCode);
    return;
  }
  popUp->UpdateUI(itemCode, {});
  popUp->Show();
}

void UILobby::OnClickEpisode() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return;
  LobbyLinks& links = LobbyLinks::Instance();
  links.ClickButton("episode");
  PlayEffect("EPISODE");
  links.PlayEpisode(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
}

void UILobby::OnClickNotice() {
  if (DataManager::Instance().IsReviewVersion()) return;
  OpenActivity(UIPlaceholder::kACTIVITY::Notice, "open_notice", "CHOICE_a");
}

void UILobby::OpenActivity(UIPlaceholder::kACTIVITY activity, std::string_view click, std::string_view effect) {
  LobbyLinks::Instance().ClickButton(click);
  PlayEffect(effect);
  UIPlaceholder::Open(activity);
}

void UILobby::OnFocus(bool hasFocus) {
  if (hasFocus)
    CancelReminders();
  else
    ScheduleReminders();
}

void UILobby::CancelReminders() {
  LobbyLinks& links = LobbyLinks::Instance();
  links.CancelNotification(static_cast<int>(kLOCAL_PUSH::Explore));
  links.CancelNotification(static_cast<int>(kLOCAL_PUSH::Day3));
}

void UILobby::ScheduleReminders() {
  const DataManager& data = DataManager::Instance();
  const UserData* user = data.GetUserData();
  if (!user) return;
  const TextManager& texts = TextManager::Instance();
  LobbyLinks& links = LobbyLinks::Instance();
  for (const lobby::Reminder& r : lobby::RemindersOnFocusLost(user->PLAYER_EXPLORE_DATA, data.GetCurrentUTCTime()))
    links.ScheduleNotification(texts.GetBundleText(r.titleText), texts.GetBundleText(r.bodyText), static_cast<int>(r.id),
                               r.seconds);
}

void UILobby::OnEscapeEvent() {
  Farlane::UIPopUp* popUp = Farlane::PoolManager::Instance().Pop<Farlane::UIPopUp>();
  if (!popUp) {
    host::log::Error("lobby: no pop-up to ask before quitting");
    return;
  }
  popUp->MainLocalText(kQUIT_QUESTION);
  popUp->LeftButtonBundleSetting(kTEXT_CANCEL, 0);
  popUp->RightButtonBundleSetting(kTEXT_OK, 1, [] {
    if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->ScheduleReminders();
    LobbyLinks& links = LobbyLinks::Instance();
    links.SavePlayTime(false);
    links.Quit();
  });
  popUp->Show();
}

HOST_COMPONENT(UILobby)
