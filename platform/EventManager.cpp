#include "platform/EventManager.h"

#include <charconv>

#include "data/DataManager.h"
#include "framework/PreferenceManager.h"
#include "framework/TimeExtension.h"
#include "host/Log.h"
#include "host/json/Enum.h"
#include "platform/FacebookManager.h"

namespace {

// The two columns of the episode table this manager needs.
struct DirectionFileRow {
  int INDEX = 0;
  std::string DIRECTION_FILE;
};
BOOST_DESCRIBE_STRUCT(DirectionFileRow, (), (INDEX, DIRECTION_FILE))

EventManager::PlayingEpisodeSource& PlayingSource() {
  // Built on the first call and independent of the singleton, so the source can be set before the
  // manager exists and stays set after DisposeObject.
  static EventManager::PlayingEpisodeSource source;
  return source;
}

// Packs the local calendar date into one integer that sorts like the date: 7 March 2024 gives
// 20240000 + 300 + 7 = 20240307.
int LocalDate(std::int64_t utcMs) {
  const Farlane::DateTime local = Farlane::TimeExtension::ParseToLocalTime(utcMs);
  return local.Year() * 10000 + local.Month() * 100 + local.Day();
}

// Accepts the text only when the whole of it is one number in range. Empty text, leading blanks,
// "123x" and an overflowing value all give nullopt, so a damaged setting is never half read.
std::optional<std::int64_t> ParseMs(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const char* YesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace

void EventManager::SetPlayingEpisodeSource(PlayingEpisodeSource source) { PlayingSource() = std::move(source); }

void EventManager::Initialization() {
  if (!m_FocusToken) {
    m_FocusToken = Farlane::GameManager::Instance().AddApplicationFocusEvent([](bool hasFocus) {
      if (!EventManager::HasInstance()) return;
      EventManager::Instance().SavePlayTime(hasFocus);
      EventManager::Instance().EpisodeEnd(hasFocus);
    });
  }
  m_DirectionFiles.reset();  // content may have been downloaded since

  Farlane::PreferenceManager& preferences = Farlane::PreferenceManager::Instance();
  const std::string key(host::json::EnumName(kTIME::FirstPlayTime));
  const std::int64_t now = DataManager::Instance().GetCurrentUTCTime();
  const std::string stored = preferences.LoadString(key);
  std::optional<std::int64_t> first = stored.empty() ? std::nullopt : ParseMs(stored);
  if (!stored.empty() && !first)
    host::log::Warn("app events: the stored setting \"{}\" is not a time in ms ('{}'); the first play starts now", key, stored);
  if (!first) {
    m_FirstPlay = LocalDate(now);
    preferences.SaveString(key, std::to_string(now));
    return;
  }
  if (now - *first > kNEW_USER_SPAN_MS) m_UserType = "normal";
  m_FirstPlay = LocalDate(*first);
}

void EventManager::UserLoginStep(std::string_view step) {
  // Sign-in steps can come before the user data is loaded; the location parameter is then left out
  // altogether instead of being sent empty.
  Raise(kAPP_EVENT::User_login_step, {{"step", std::string(step)}}, DataManager::Instance().GetUserData() != nullptr);
}

void EventManager::EpisodeStart(std::string_view directionFile) {
  Raise(kAPP_EVENT::Episode_start, {{"episode_number", std::string(directionFile)}}, false);
}

void EventManager::EndingStart(std::string_view endingType) {
  // Both dates go out as yyyyMMdd and the play time in whole minutes. The first play date is 0
  // until Initialization has run.
  Raise(kAPP_EVENT::Ending_start,
        {{"ending_type", std::string(endingType)},
         {"first_play", std::to_string(m_FirstPlay)},
         {"now_play", std::to_string(NowDate())},
         {"all_play_time", std::to_string(GetPlayTime())}},
        false);
}

void EventManager::EpisodeEnd(std::string_view directionFile, std::string_view endType, std::string_view episodeQuitLocation) {
  Raise(kAPP_EVENT::Episode_end,
        {{"episode_number", std::string(directionFile)},
         {"end_type", std::string(endType)},
         {"episode_quit_location", std::string(episodeQuitLocation)}},
        false);
}

void EventManager::EpisodeEnd(bool hasFocus) {
  // Acts on focus loss only. The source is tested before the call because calling an empty
  // std::function throws.
  if (hasFocus || !PlayingSource()) return;
  if (const std::optional<PlayingEpisode> playing = PlayingSource()())
    EpisodeEnd(playing->directionFile, "back_ground", std::to_string(playing->scriptPosition));
}

void EventManager::ClickButton(std::string_view buttonType) {
  Raise(kAPP_EVENT::Click_button, {{"button_type", std::string(buttonType)}}, true);
}

void EventManager::UseGoods(std::string_view goodsType, std::string_view useRubyType) {
  Raise(kAPP_EVENT::Use_goods, {{"goods_type", std::string(goodsType)}, {"use_ruby_type", std::string(useRubyType)}}, true);
}

void EventManager::SavePlayTime(bool hasFocus) {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  // Coming back restarts the session count, so minutes stored at the last focus loss are not added
  // again at the next one.
  if (hasFocus) {
    game.ClearPlayTime();
    return;
  }
  Farlane::PreferenceManager& preferences = Farlane::PreferenceManager::Instance();
  // Seconds become whole minutes, rounded down: 150 s adds 2, and 59 s adds nothing.
  const int minutes = static_cast<int>(game.GetPlayTime() / 60.f);
  preferences.SaveInt(kTIME::PlayTime, preferences.LoadInt(kTIME::PlayTime) + minutes);
}

int EventManager::GetPlayTime() const {
  const int stored = Farlane::PreferenceManager::Instance().LoadInt(kTIME::PlayTime);
  // A stored total is returned as it is, without the running session's minutes. Zero is treated as
  // nothing stored yet, so the session's own time stands in.
  if (stored != 0) return stored;
  return static_cast<int>(Farlane::GameManager::Instance().GetPlayTime() / 60.f);
}

int EventManager::NowDate() const { return LocalDate(DataManager::Instance().GetCurrentUTCTime()); }

std::string EventManager::EpisodeLocation() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return {};
  if (!m_DirectionFiles) {
    // Created before the rows are read, so even an empty table counts as loaded and is not read
    // again until Initialization resets it. For a repeated INDEX the first row wins, since emplace
    // does not overwrite.
    m_DirectionFiles.emplace();
    for (const DirectionFileRow& row : DataManager::LoadTable<DirectionFileRow>("DIRECTION_SEQ"))
      m_DirectionFiles->emplace(row.INDEX, row.DIRECTION_FILE);
  }
  const auto found = m_DirectionFiles->find(user->PLAYER_EPISODE_DATA.DIRECTION_INDEX);
  return found == m_DirectionFiles->end() ? std::string() : found->second;
}

void EventManager::Raise(kAPP_EVENT event, std::map<std::string, std::string> parameters, bool withEpisodeLocation) {
  // The location is looked up when the event is raised, so an event that waits in the queue still
  // tells where the player was at that moment.
  if (withEpisodeLocation) parameters["episode_location"] = EpisodeLocation();
  LogAppEvent(host::json::EnumName(event), std::move(parameters));
}

void EventManager::LogAppEvent(std::string_view eventName, std::map<std::string, std::string> parameters) {
  const DataManager& data = DataManager::Instance();
  // These assignments overwrite parameters of the same name given by the caller. The values are
  // fixed here too, before any wait in the queue.
  parameters["user_type"] = m_UserType;
  parameters["saw_normal_ending"] = YesNo(data.IsEndingClear(static_cast<int>(kENDING_INDEX::Normal)));
  parameters["saw_proy_ending"] = YesNo(data.IsEndingClear(static_cast<int>(kENDING_INDEX::Froy)));
  parameters["saw_gon_ending"] = YesNo(data.IsEndingClear(static_cast<int>(kENDING_INDEX::Gon)));
  parameters["saw_mowan_ending"] = YesNo(data.IsEndingClear(static_cast<int>(kENDING_INDEX::Mowan)));
  parameters["saw_aaron_ending"] = YesNo(data.IsEndingClear(static_cast<int>(kENDING_INDEX::Aaron)));
  parameters["have_Gold"] = std::to_string(data.GetItemCount(static_cast<int>(kITEM::GOLD)));
  parameters["have_ruby"] = std::to_string(data.GetItemCount(static_cast<int>(kITEM::RUBY)));
  parameters["have_hint"] = std::to_string(data.GetItemCount(static_cast<int>(kITEM::HINT)));
  // Counts the entries returned for the Clothes type, unlike its neighbours, which report the
  // count of one item.
  parameters["have_dress"] = std::to_string(data.GetItemByType(kITEM_TYPE::Clothes).size());
  parameters["have_ticket"] = std::to_string(data.GetItemCount(static_cast<int>(kITEM::TICKET)));
  parameters["login_type"] = std::string(host::json::EnumName(DataManager::Instance().GetConfigData().LOGIN_TYPE));

  EventData event{std::string(eventName), std::move(parameters)};
  // APP_EVENT_TICK works as a switch only: any value but 0 queues the event, and its size does not
  // change the pace. Without server data events go out at once.
  const ServerData* server = data.GetServerData();
  if (!server || server->APP_EVENT_TICK == 0)
    Send(event);
  else
    m_EventQueue.push_back(std::move(event));
}

void EventManager::OnUpdate(float dt) {
  if (m_EventQueue.empty()) return;
  // Time builds up only while something is queued. Subtracting one second instead of resetting
  // keeps the remainder: 0.7 + 0.5 = 1.2 sends one event and leaves 0.2. A 3 s frame also sends
  // just one, and the next two frames send one each if the queue lasts.
  m_Tick += dt;
  if (m_Tick < 1.f) return;
  m_Tick -= 1.f;
  // Moved out before pop_front, which destroys the front element.
  const EventData event = std::move(m_EventQueue.front());
  m_EventQueue.pop_front();
  Send(event);
}

void EventManager::Send(const EventData& data) { FacebookManager::Instance().LogAppEvent(data.EVENT_NAME, data.PARAMS, 0.f); }

void EventManager::DisposeObject() {
  // Events still waiting are dropped, not sent.
  m_EventQueue.clear();
  m_Tick = 0;
  if (m_FocusToken && Farlane::GameManager::HasInstance())
    Farlane::GameManager::Instance().RemoveApplicationFocusEvent(*m_FocusToken);
  m_FocusToken.reset();
  SingletonSceneObject::DisposeObject();
}
