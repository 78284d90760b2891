#pragma once
// Reports the player's journey as app events of the social SDK (FacebookManager): sign-in and
// onboarding steps, episode starts and ends, ending starts, button clicks and the use of goods,
// each with the common parameters that describe the player (new or returning, endings seen,
// goods owned, sign-in type). With the server's APP_EVENT_TICK set, events leave one per
// second; otherwise at once. It also keeps the first play date and the play time in the stored
// settings "FirstPlayTime" (ms since 1970 UTC, as text) and "PlayTime" (whole minutes).
#include <boost/describe.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/GameManager.h"
#include "framework/Singleton.h"

struct EventData {
  std::string EVENT_NAME;
  std::map<std::string, std::string> PARAMS;
};
BOOST_DESCRIBE_STRUCT(EventData, (), (EVENT_NAME, PARAMS))

class EventManager : public Farlane::SingletonSceneObject<EventManager> {
 public:
  enum class kAPP_EVENT {
    User_login_step = 0,
    Episode_start = 1,
    Ending_start = 2,
    Episode_end = 3,
    Click_button = 4,
    Use_goods = 5
  };
  BOOST_DESCRIBE_NESTED_ENUM(kAPP_EVENT, User_login_step, Episode_start, Ending_start, Episode_end, Click_button, Use_goods)
  enum class kTIME { FirstPlayTime = 0, PlayTime = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(kTIME, FirstPlayTime, PlayTime)
  enum class kENDING_INDEX { Normal = 3001, Froy = 3002, Gon = 3003, Mowan = 3004, Aaron = 3005 };
  BOOST_DESCRIBE_NESTED_ENUM(kENDING_INDEX, Normal, Froy, Gon, Mowan, Aaron)

  static constexpr std::int64_t kNEW_USER_SPAN_MS = 86'399'999;

  // The episode on stage, for the event sent when the game loses focus during an episode.
  struct PlayingEpisode {
    std::string directionFile;
    int scriptPosition = 0;
  };
  // The story layer tells where the player is; without it no episode counts as playing.
  using PlayingEpisodeSource = std::function<std::optional<PlayingEpisode>()>;
  static void SetPlayingEpisodeSource(PlayingEpisodeSource source);

  // At each successful sign-in: listens to focus changes (once) and settles the user type and
  // the first play date.
  void Initialization();

  void UserLoginStep(std::string_view step);
  void EpisodeStart(std::string_view directionFile);
  void EndingStart(std::string_view endingType);
  void EpisodeEnd(std::string_view directionFile, std::string_view endType, std::string_view episodeQuitLocation);
  void EpisodeEnd(bool hasFocus);
  void ClickButton(std::string_view buttonType);
  void UseGoods(std::string_view goodsType, std::string_view useRubyType);

  void SavePlayTime(bool hasFocus);
  // The stored play time in minutes, or this session's when none is stored yet.
  int GetPlayTime() const;
  // Today as yyyyMMdd on the local calendar, by the server's clock.
  int NowDate() const;

  // Adds the common parameters and sends, or queues when the server paces app events.
  void LogAppEvent(std::string_view eventName, std::map<std::string, std::string> parameters);

  const std::string& UserType() const { return m_UserType; }
  int FirstPlay() const { return m_FirstPlay; }
  std::size_t QueuedCount() const { return m_EventQueue.size(); }

  void OnUpdate(float dt) override;
  void DisposeObject() override;

 private:
  void Raise(kAPP_EVENT event, std::map<std::string, std::string> parameters, bool withEpisodeLocation);
  std::string EpisodeLocation();
  static void Send(const EventData& data);

  std::string m_UserType = "new";
  int m_FirstPlay = 0;
  std::deque<EventData> m_EventQueue;
  float m_Tick = 0;
  std::optional<Farlane::GameManager::FocusToken> m_FocusToken;
  std::optional<std::map<int, std::string>> m_DirectionFiles;  // DIRECTION_SEQ: index -> file
};
