#include "story/EpisodeManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PreferenceManager.h"
#include "framework/SoundManager.h"
#include "framework/UtilManager.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/json/Json.h"
#include "platform/EventManager.h"
#include "story/StoryRules.h"
#include "story/UIEnding.h"
#include "story/UIEpisodeEndingEffect.h"
#include "vn/script/Conditions.h"
#include "vn/script/ScriptReader.h"
#include "vn/stage/UIBackground.h"
#include "vn/stage/UICharacter.h"
#include "vn/stage/UICutScene.h"
#include "vn/stage/UIEpisodeLog.h"
#include "vn/stage/UIEpisodeLogo.h"
#include "vn/stage/UIEpisodeTopBar.h"
#include "vn/stage/UIInputPlayerName.h"
#include "vn/stage/UIScreenEffect.h"
#include "vn/stage/UISelect.h"
#include "vn/stage/UITalkBox.h"

using namespace Farlane;

namespace {

GameManager& Game() { return GameManager::Instance(); }

const UserData* User() { return DataManager::Instance().GetUserData(); }

// Drops the callable's result, so hooks whose answer matters, such as adsIgnore, are tested and
// called directly instead.
template <class F, class... A>
void Call(const F& f, A&&... args) {
  if (f) f(std::forward<A>(args)...);
}

// A layer that cannot be found counts as not shown, and so does one whose parent is inactive,
// because the test looks at the whole hierarchy.
template <class L>
bool IsShown() {
  L* layer = GameManager::Instance().GetObject<L>();
  return layer && layer->sceneObject().activeInHierarchy();
}

}  // namespace

// --- Loading and registering ---

void EpisodeManager::Initialization() {
  std::string error;
  if (auto select = ScriptReader::LoadSelectTable(ResourcePath(), &error))
    SetSelectData(std::move(*select));
  else
    host::log::Error("episode play: the choice table cannot be read: {}", error);
  if (auto table = ScriptReader::LoadDirectionTable(ResourcePath(), &error))
    m_ListDirectionData = std::move(*table);
  else
    host::log::Error("episode play: the episode table cannot be read: {}", error);

  OnBackgroundEvent<UIBackground>(Constants::kPREFAB_UI_EPISODE_BACKGROUND, false);
  OnCharacterEvent<UICharacter>(Constants::kPREFAB_UI_EPISODE_CHARACTER, true);
  OnSelectEvent<UISelect>(Constants::kPREFAB_UI_EPISODE_SELECT, false);
  OnTalkEvent<UITalkBox>(Constants::kPREFAB_UI_EPISODE_TALKBOX, false);
  OnCutScene<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE, true);
  OnScreenEffectEvent<UIScreenEffect>(Constants::kPREFAB_UI_EPISODE_SCREEN_EFFECT, true);
  HideEpisodeUI();

  if (!Game().HasKey<UIEpisodeLog>()) {
    Game().Push<UIEpisodeLog>(Constants::kPREFAB_UI_EPISODE_LOG);
    Game().Hide<UIEpisodeLog>();
  }
  if (!Game().HasKey<UIEpisodeEndingEffect>()) {
    Game().Push<UIEpisodeEndingEffect>(kPREFAB_UI_ENDING_EFFECT);
    Game().Hide<UIEpisodeEndingEffect>();
  }
  if (ResourcePath() != kRESOURCE_PATH::Resource) {
    // Each title visit reads the list again: one entry per chapter, so one pop-up at most.
    m_ListReviewIndex.clear();
    for (int key : {kIVALUE_REVIEW_EPISODE_LEVEL1, kIVALUE_REVIEW_EPISODE_LEVEL2, kIVALUE_REVIEW_EPISODE_LEVEL3}) {
      const int chapter = DataManager::Instance().GetValueData(key);
      if (std::find(m_ListReviewIndex.begin(), m_ListReviewIndex.end(), chapter) == m_ListReviewIndex.end())
        m_ListReviewIndex.push_back(chapter);
    }
    if (!Game().HasKey<UIEpisodeTopBar>()) {
      Game().Push<UIEpisodeTopBar>(Constants::kPREFAB_UI_EPISODE_TOPBAR);
      Game().Hide<UIEpisodeTopBar>();
    }
  }
  WireStageLayers();
  // The journey event sent when focus goes during an episode names the episode and its line.
  EventManager::SetPlayingEpisodeSource([this]() -> std::optional<EventManager::PlayingEpisode> {
    if (!m_IsPlay) return std::nullopt;
    return EventManager::PlayingEpisode{m_playDirection.DIRECTION_FILE, GetCurrentIndex()};
  });
}

void EpisodeManager::WireStageLayers() {
  if (UICutScene* cutScene = Game().GetObject<UICutScene>()) {
    cutScene->SetOnNewIllust([this](const Farlane::IllustName& illust) {
      SaveIllustData(illust.name, std::to_string(illust.charCode), fmt::format("{:02}", illust.index));
    });
    cutScene->SetOnShare([this](const std::string& pictureName, int illustIndex) {
      if (m_Screens.shareIllustration) m_Screens.shareIllustration(pictureName, illustIndex);
    });
  }
  if (UICharacter* character = Game().GetObject<UICharacter>()) {
    UITalkBox* talkBox = Game().GetObject<UITalkBox>();
    character->SetTalkBox(talkBox, [talkBox](float charWidth) {
      if (talkBox) talkBox->TalkboxOnChar(charWidth);
    });
  }
  if (UISelect* select = Game().GetObject<UISelect>()) {
    SelectHooks& hooks = select->m_Hooks;
    hooks.selectTypeOf = [this](int line) {
      const VN_EPISODE_DATA* data = VNScriptManager::GetEpisodeData(line);
      return data ? data->SCRIPT.SELECT_TYPE : 0;
    };
    hooks.playingEpisodeIndex = [this] { return m_playDirection.INDEX; };
    hooks.sendPick = [this](const SelectRequest& request, VNAction done) {
      // A memory or gift episode is never resumed: its choice leaves the story's resume point
      // (the line of a main episode left half-read, or none) where it was, or the episode button
      // would go on with the story's episode at this episode's line.
      const auto type = static_cast<kEPISODE>(m_playDirection.TYPE);
      const bool neverResumed = type == kEPISODE::MEMORY || type == kEPISODE::GIFT;
      const int lastIndex = !neverResumed ? request.lastIndex : User() ? User()->PLAYER_EPISODE_DATA.LAST_INDEX : 0;
      switch (request.kind) {
        case kSELECT_REQUEST::Select: return m_Requests->Select(lastIndex, request.selectIndex, std::move(done));
        case kSELECT_REQUEST::SelectReward:
          return m_Requests->SelectReward(lastIndex, request.selectIndex, request.rewards, std::move(done));
        case kSELECT_REQUEST::PurchaseSelect:
          return m_Requests->PurchaseSelect(lastIndex, request.selectIndex, request.needItem, request.needQty, request.rewards,
                                            std::move(done));
      }
    };
    hooks.sendHint = [this](int itemCode, int qty, VNAction done) { m_Requests->Hint(itemCode, qty, std::move(done)); };
    hooks.adsIgnore = [this] { return m_Platform.adsIgnore ? m_Platform.adsIgnore() : false; };
    hooks.showRewardedVideo = [this](std::function<void(bool)> done) {
      if (m_Platform.showRewardedVideo) return m_Platform.showRewardedVideo(std::move(done));
      if (done) done(false);
    };
    hooks.presentReward = [this](const VN_REWARD_DATA& reward, bool purchased, VNAction closed) {
      if (!m_Screens.presentReward) {
        if (closed) closed();
        return;
      }
      // While the presentation is up the episode cannot be left.
      m_IsRewardShown = true;
      m_Screens.presentReward(reward, purchased, WhileAlive([this, closed = std::move(closed)] {
                                m_IsRewardShown = false;
                                if (closed) closed();
                              }));
    };
    hooks.directionFile = [this] { return m_playDirection.DIRECTION_FILE; };
    hooks.reportAchievement = [this](kACHIEVE a) { Call(m_Platform.reportAchievement, a); };
    hooks.logEvent = [this](std::string_view event, const std::map<std::string, std::string>& parameters) {
      Call(m_Platform.logEvent, event, parameters);
    };
    hooks.logGoodsUse = [this](std::string_view goods, std::string_view place) { Call(m_Platform.logGoodsUse, goods, place); };
    hooks.logStoryEvent = [this](std::string_view name, double value) { LogStoryEvent(name, value); };
    hooks.playSound = [](std::string_view sound) { SoundManager::Instance().PlayEffect("Sound", sound, 1.f); };
  }
  if (UIEpisodeTopBar* topBar = Game().GetObject<UIEpisodeTopBar>()) {
    EpisodeControls controls;
    controls.getAuto = [this] { return Auto(); };
    controls.setAuto = [this](kAUTO mode) { SetAuto(mode); };
    controls.hasFinishedEnding = [] { return User() && User()->PLAYER_EPISODE_DATA.ENDING_COUNT > 0; };
    controls.isExitBlocked = [this] {
      const UISelect* select = GameManager::Instance().GetObject<UISelect>();
      return m_IsRewardShown || (select && select->IsSelect());
    };
    controls.isSpecialView = [this] { return m_Screens.isSpecialMode && m_Screens.isSpecialMode(); };
    controls.leaveSpecialView = [this] { Call(m_Screens.leaveSpecialMode); };
    controls.stopChoiceTimer = [] { GameManager::Instance().Notify<UISelect>(UISelect::kNOTIFY::StopTimer); };
    controls.playChoiceTimer = [] { GameManager::Instance().Notify<UISelect>(UISelect::kNOTIFY::PlayTimer); };
    controls.showLog = [] { GameManager::Instance().Show<UIEpisodeLog>(); };
    controls.abandonEpisode = [this] { FinishEpisode(true); };
    topBar->SetControls(std::move(controls));
  }
}

// --- Starting ---

void EpisodeManager::PlayEpisode(int episodeIndex) {
  const DirectionSEQData* found = GetEpisodeData(episodeIndex);
  if (!found) {
    host::log::Error("episode play: episode {} is not in the episode table", episodeIndex);
    return;
  }
  const DirectionSEQData data = *found;
  const int lastIndex = User() ? User()->PLAYER_EPISODE_DATA.LAST_INDEX : 0;
  if (lastIndex == PlayerEpisodeData::kREAD_TO_END && User()->PLAYER_EPISODE_DATA.DIRECTION_INDEX == episodeIndex) {
    // Read to its end when nothing followed it: the next one, once it is published.
    const DirectionSEQData* next = CheckNextEpisode();
    if (!next) return ShowStoryContinuesSoon();
    const DirectionSEQData following = *next;
    m_Requests->ContinueEpisode(following.INDEX, WhileAlive([this, following] { StartByKind(following); }));
    return;
  }
  if (ResourcePath() != kRESOURCE_PATH::Resource && lastIndex > 0) return PlayEpisode(data);
  StartByKind(data);
}

void EpisodeManager::StartByKind(const DirectionSEQData& data) {
  const int episodeIndex = data.INDEX;
  const int lastIndex = User() ? User()->PLAYER_EPISODE_DATA.LAST_INDEX : 0;
  switch (static_cast<kEPISODE>(data.TYPE)) {
    case kEPISODE::PROLOG: {
      HideLobbyUI();
      Game().Push<UIInputPlayerName>(Constants::kPREFAB_UI_EPISODE_INPUTNAME);
      if (UIInputPlayerName* input = Game().GetObject<UIInputPlayerName>()) {
        Call(m_Platform.userLoginStep, "make_name");
        input->SetNameRequest([this](const std::string& name, std::function<void(bool)> answer) {
          m_Requests->PlayerName(name, [answer = std::move(answer)] {
            if (answer) answer(true);
          });
        });
        input->SetOnAccepted(WhileAlive([this, data] { PlayEpisode(data); }));
      }
      return;
    }
    case kEPISODE::SPECIAL:
      if (lastIndex > 0) return PlayEpisode(data);
      return OfferOrContinueSoon(m_Screens.startSpecialMode, episodeIndex);
    case kEPISODE::CRITICAL: return StartCritical(episodeIndex, data);
    case kEPISODE::ENDING: Game().Push<UIEnding>(kPREFAB_UI_ENDING); return;
    case kEPISODE::MAIN:
    case kEPISODE::MEMORY:
    case kEPISODE::GIFT: return PlayEpisode(data);
  }
  host::log::Error("episode play: episode {} has the unknown kind {}", episodeIndex, data.TYPE);
}

template <class Hook, class... Args>
void EpisodeManager::OfferOrContinueSoon(const Hook& offer, int episodeIndex, Args&&... args) {
  if (offer) return offer(std::forward<Args>(args)...);
  // The screen that offers this episode (special mode, the critical offer, its tutorial) is not
  // in this build: to the player the story goes on later, as at the end of what is published.
  host::log::Warn("episode play: nothing offers episode {} yet", episodeIndex);
  ShowStoryContinuesSoon();
}

void EpisodeManager::StartCritical(int episodeIndex, const DirectionSEQData& data) {
  if (PlayerEndingCount() == 0 && data.INDEX == kCRITICAL_TUTORIAL_EPISODE) {
    if (m_Screens.isCriticalTutorialFinished && m_Screens.isCriticalTutorialFinished()) return PlayEpisode(data);
    return OfferOrContinueSoon(m_Screens.playCriticalTutorial, data.INDEX);
  }
  const auto clothes = std::find_if(data.IF.begin(), data.IF.end(),
                                    [](const If& c) { return c.NEED_TYPE == static_cast<int>(kIF_TYPE::Clothes); });
  if (clothes == data.IF.end()) {
    host::log::Error("episode play: critical episode {} has no clothes condition", data.INDEX);
    return;
  }
  bool purchased = false;
  if (CheckIFData(data.OR, data.IF)) {
    if (User() && User()->PLAYER_CLOTHES == clothes->NEED_INDEX) {
      m_Requests->ContinueEpisode(data.INDEX, WhileAlive([this, data] { PlayEpisode(data); }));
      return;
    }
    if (DataManager::Instance().GetItemCount(clothes->NEED_INDEX) <= 0) return;
    purchased = true;
  }
  const DirectionSEQData* next = GetEpisodeData(episodeIndex + 1);
  OfferOrContinueSoon(m_Screens.showCriticalPopUp, data.INDEX, purchased, *clothes, next ? *next : DirectionSEQData{});
}

void EpisodeManager::PlayEpisode(const DirectionSEQData& data) {
  HideLobbyUI();
  SetEpisodeData(ParseToEpisodeFile(data.DIRECTION_FILE));
  m_playDirection = data;
  // An illustration seen in an earlier episode belongs to that one, never to this.
  ClearIllustData();
  CheckRatio();
  if (ResourcePath() != kRESOURCE_PATH::Resource) Call(m_Platform.showBanner);
  const auto type = static_cast<kEPISODE>(data.TYPE);
  if (type == kEPISODE::MEMORY || type == kEPISODE::GIFT) {
    ShowLogo(data);
    Call(m_Platform.episodeStart, data.DIRECTION_FILE);
    return;
  }
  const UserData* user = User();
  if (ResourcePath() != kRESOURCE_PATH::Resource && user && user->PLAYER_EPISODE_DATA.LAST_INDEX > 1) {
    ClearTalkBox();
    PlayFollowing(user->PLAYER_EPISODE_DATA.LAST_INDEX, user->PLAYER_EPISODE_DATA.CHOICE_SELECT);
    ShowEpisodeUI();
    return;
  }
  ShowLogo(data);
  if (!m_EpisodeStartEventCheck) return;
  SendStartEvents(data);
}

void EpisodeManager::SendStartEvents(const DirectionSEQData& data) {
  // A file called "EP01" is logged as "STORY_EP01_ENTER".
  LogStoryEvent("STORY_" + data.DIRECTION_FILE + "_ENTER");
  Call(m_Platform.episodeStart, data.DIRECTION_FILE);
  if (data.TYPE == static_cast<int>(kEPISODE::ENDING)) Call(m_Platform.endingStart, StoryRules::EndingType(data.INDEX));
  m_EpisodeStartEventCheck = false;
}

void EpisodeManager::ShowLogo(const DirectionSEQData& data) {
  Game().Push<UIEpisodeLogo>(kPREFAB_UI_EPISODE_LOGO);
  UIEpisodeLogo* logo = Game().GetObject<UIEpisodeLogo>();
  if (!logo) {
    host::log::Error("episode play: the title card is missing; the episode starts without it");
    ShowEpisodeUI();
    ClearTalkBox();
    Play();
    return;
  }
  logo->UpdateUI(data);
  if (data.TYPE == static_cast<int>(kEPISODE::PROLOG)) LogStoryEvent("PROLOGUE_START_USER");
  logo->SetOnEnd([this] {
    ShowEpisodeUI();
    ClearTalkBox();
    Play();
  });
}

void EpisodeManager::Replay(int directionIndex) {
  const DirectionSEQData* found = GetEpisodeData(directionIndex);
  if (!found) {
    host::log::Error("episode play: episode {} to replay is not in the episode table", directionIndex);
    return;
  }
  m_playDirection = *found;
  // The base player reads this through IsReplay, so it is set before the title card can lead to
  // Play.
  m_IsReplay = true;
  ClearIllustData();
  HideLobbyUI();
  Call(m_Screens.closeProfilePopUp);
  std::string error;
  // A replay reads from the bundle whatever m_ResourcePath says, which is why it does not use
  // ParseToEpisodeFile. A failed read likewise leaves an empty script.
  std::optional<std::vector<VN_EPISODE_DATA>> lines =
      ScriptReader::LoadEpisode(kRESOURCE_PATH::Bundle, m_playDirection.DIRECTION_FILE, &error);
  if (!lines) host::log::Error("episode play: replay of {}: {}", m_playDirection.DIRECTION_FILE, error);
  SetEpisodeData(lines.value_or(std::vector<VN_EPISODE_DATA>{}));
  ShowLogo(m_playDirection);
}

std::vector<VN_EPISODE_DATA> EpisodeManager::ParseToEpisodeFile(const std::string& name) const {
  std::string error;
  std::optional<std::vector<VN_EPISODE_DATA>> lines = ScriptReader::LoadEpisode(ResourcePath(), name, &error);
  if (!lines) {
    // An empty script: the first tap after the title card ends the episode.
    host::log::Error("episode play: {}", error);
    return {};
  }
  return std::move(*lines);
}

// --- Lookups ---

const DirectionSEQData* EpisodeManager::GetEpisodeData(int episodeIndex) const {
  // The returned pointer refers to an element of the table and is valid only until the next
  // Initialization replaces it; copy the record to keep it longer.
  const auto it = std::find_if(m_ListDirectionData.begin(), m_ListDirectionData.end(),
                               [&](const DirectionSEQData& d) { return d.INDEX == episodeIndex; });
  return it == m_ListDirectionData.end() ? nullptr : &*it;
}

std::vector<DirectionSEQData> EpisodeManager::GetEpisodeDataByType(kEPISODE type) const {
  std::vector<DirectionSEQData> found;
  std::copy_if(m_ListDirectionData.begin(), m_ListDirectionData.end(), std::back_inserter(found),
               [&](const DirectionSEQData& d) { return d.TYPE == static_cast<int>(type); });
  return found;
}

// Collects the episodes sharing the scene number of the player's current one, that one included.
// Without a user the prologue stands in, and an index not in the table gives an empty list.
std::vector<DirectionSEQData> EpisodeManager::GetEpisodeDataByCurrent() const {
  const int current = User() ? User()->PLAYER_EPISODE_DATA.DIRECTION_INDEX : PlayerEpisodeData::kPROLOGUE;
  const DirectionSEQData* playing = GetEpisodeData(current);
  if (!playing) return {};
  std::vector<DirectionSEQData> found;
  std::copy_if(m_ListDirectionData.begin(), m_ListDirectionData.end(), std::back_inserter(found),
               [&](const DirectionSEQData& d) { return d.SCENE_NUMBER.CURRENT == playing->SCENE_NUMBER.CURRENT; });
  return found;
}

// Supplies the live player facts to the shared condition check. A character without favor data
// counts as favor 0, and clothes count as owned from one item up.
bool EpisodeManager::CheckIFData(int orFlag, const std::vector<If>& ifList) const {
  ConditionFacts facts;
  facts.favorOf = [](int charCode) {
    const FavorData* favor = DataManager::Instance().GetFavorData(charCode);
    return favor ? favor->MIN : 0;
  };
  facts.ownsClothes = [](int itemCode) { return DataManager::Instance().GetItemCount(itemCode) > 0; };
  // The qualifier is needed: inside this class the plain name finds the member, which takes two
  // arguments and hides the free function.
  return Farlane::CheckIFData(orFlag, ifList, facts);
}

int EpisodeManager::PlayerEndingCount() const { return User() ? User()->PLAYER_EPISODE_DATA.ENDING_COUNT : 0; }

void EpisodeManager::SaveIllustData(const std::string& illustName, const std::string& charCode, const std::string& index) {
  m_ImageName_Illust = illustName;
  m_CharCode_Illust = charCode;
  m_Index_Illust = index;
}

// HasIllustData tests the name alone, so emptying it is what marks that no illustration is
// pending.
void EpisodeManager::ClearIllustData() { SaveIllustData({}, {}, {}); }

void EpisodeManager::SaveGiftData(int itemCode, int charCode, int favor) {
  m_ItemCode_Gift = itemCode;
  m_CharCode_Gift = charCode;
  m_Favor_Gift = favor;
}

// --- Screens ---

void EpisodeManager::ClickAuto() { SetAuto(StoryRules::NextAuto(Auto(), PlayerEndingCount() > 0)); }

void EpisodeManager::HideLobbyUI() { Call(m_Screens.hideLobby); }

// Brings back just the top bars; the stage layers that HideEpisodeUI hides are not shown again
// here.
void EpisodeManager::ShowEpisodeUI() {
  Call(m_Screens.showTopbarInEpisode);
  Game().Show<UIEpisodeTopBar>();
}

void EpisodeManager::ShowLobbyUI() { Call(m_Screens.showLobby); }

void EpisodeManager::HideEpisodeUI() {
  Game().Hide<UISelect>();
  Game().Hide<UITalkBox>();
  Game().Hide<UIBackground>();
  Game().Hide<UIEpisodeTopBar>();
  Game().Hide<UICutScene>();
  Game().Hide<UICharacter>();
  Game().Hide<UIScreenEffect>();
  Game().Hide<UIEpisodeEndingEffect>();
}

void EpisodeManager::CheckRatio() {
  if (ResourcePath() != kRESOURCE_PATH::Resource &&
      DataManager::Instance().GetItemCount(static_cast<int>(kITEM::ADVERTISE)) > 0) {
    if (m_ResultY != 0) ShiftEpisodeLayers(-m_ResultY);
    m_ResultY = 0;
    return;
  }
  if (m_ResultY != 0) return;
  const float shift =
      StoryRules::BannerShift(static_cast<float>(host::Device::ScreenWidth()), static_cast<float>(host::Device::ScreenHeight()));
  if (shift == 0) return;
  m_ResultY = shift;
  ShiftEpisodeLayers(shift);
}

void EpisodeManager::ShiftEpisodeLayers(float dy) {
  // The character layer takes the shift through its own offset field, while the other layers are
  // moved by their transforms.
  if (UICharacter* character = Game().GetObject<UICharacter>()) character->m_AdverTisePosY += dy;
  // The casts give the list one element type; a braced list of different pointer types would not
  // compile.
  for (SLayer* layer : {static_cast<SLayer*>(Game().GetObject<UITalkBox>()), static_cast<SLayer*>(Game().GetObject<UISelect>()),
                        static_cast<SLayer*>(Game().GetObject<UIScreenEffect>())}) {
    if (!layer) continue;
    host::Transform& t = layer->sceneObject().transform();
    host::Vec3 p = t.localPosition();
    p.y += dy;
    p.z = 0;
    t.SetLocalPosition(p);
  }
}

// --- Music, effects, taps ---

void EpisodeManager::PlayBGM(const std::string& fileName) {
  m_ConfigData = PreferenceManager::Instance().Load<ConfigData>();
  if (m_RoutineBGM) FinishBGM();
  if (fileName.empty()) return;
  if (fileName == "1") {
    m_RoutineBGM = kBGM_FADE_SECONDS;
    return;
  }
  SoundManager& sound = SoundManager::Instance();
  if (ResourcePath() == kRESOURCE_PATH::Resource)
    sound.PlayBGM(std::string_view(fileName));
  else
    sound.PlayBGM(kBUNDLE::Sound, fileName);
}

void EpisodeManager::FinishBGM() {
  m_RoutineBGM.reset();
  // The fade has lowered the shared volume, so it is put back here; otherwise the next track would
  // start nearly silent.
  SoundManager::Instance().SetBGMVolume(m_ConfigData.BGM_VOLUMN);
  SoundManager::Instance().StopBGM();
}

void EpisodeManager::PlayEffect(const std::string& fileName) {
  if (Auto() == kAUTO::FastAuto || fileName.empty()) return;
  SoundManager& sound = SoundManager::Instance();
  if (fileName == "1") return sound.StopEffect();
  if (ResourcePath() == kRESOURCE_PATH::Resource)
    sound.PlayEffect(std::string_view(fileName), 1.0f);
  else
    sound.PlayEffect(kBUNDLE::Sound, fileName, 1.0f);
}

void EpisodeManager::OnUpdate(float dt) {
  if (m_RoutineBGM) {
    // The tick that finds the time used up ends the fade; the ones before lower the volume.
    if (*m_RoutineBGM <= 0) {
      FinishBGM();
    } else {
      *m_RoutineBGM -= dt;
      // The factor 0.5 is one over the two seconds of kBGM_FADE_SECONDS, and the two must change
      // together. With a volume of 0.8 and one second left, this sets 0.4. A tick that overshoots
      // to -0.01 is clamped to 0, and the following tick ends the fade.
      SoundManager::Instance().SetBGMVolume(m_ConfigData.BGM_VOLUMN * std::max(*m_RoutineBGM, 0.0f) * 0.5f);
    }
  }
  VNScriptManager::OnUpdate(dt);
}

bool EpisodeManager::OnTouchIgnore() {
  if (Auto() != kAUTO::None) return false;
  if (IsShown<UIEpisodeLog>() || IsShown<UIEpisodeEndingEffect>() || Game().HasPopUp()) return true;
  const host::SceneObject* hit = UtilManager::Instance().GetTouchObject();
  return !hit || hit->tag() != host::json::EnumName(kTAG::TouchWidget);
}

std::function<void()> EpisodeManager::WhileAlive(std::function<void()> next) const {
  // Holds a weak reference, so the callback does not prolong the life of m_Alive. That pointer
  // goes with this object, after which the callback does nothing and `next` never touches the
  // destroyed player.
  return [alive = std::weak_ptr<bool>(m_Alive), next = std::move(next)] {
    if (!alive.expired() && next) next();
  };
}

// The source is cleared before the base class tears down, so a focus event cannot call into an
// object on its way out.
void EpisodeManager::DisposeObject() {
  EventManager::SetPlayingEpisodeSource({});
  VNScriptManager::DisposeObject();
}

void EpisodeManager::OnDestroy() {
  EventManager::SetPlayingEpisodeSource({});
  VNScriptManager::OnDestroy();
}

void EpisodeManager::OnPlay() { m_IsPlay = true; }

// Before the first line, not after it: a line without a transition reaches the talk box
// within Play() itself, and clearing then would blank it.
void EpisodeManager::ClearTalkBox() { Game().Notify<UITalkBox>(UITalkBox::kNOTIFY::Clear); }

void EpisodeManager::CheckFollowingData(const VN_EPISODE_DATA& src, VN_EPISODE_DATA& acc) {
  MergeFollowingStage(src, acc);
  // The lines read before the resumed one go to the log as the talk box would have sent them;
  // the resumed line itself reaches it through the talk box.
  if (src.INDEX == GetCurrentIndex()) return;
  if (UIEpisodeLog* log = Game().GetObject<UIEpisodeLog>()) log->UpdateUI(src.SCRIPT);
}
