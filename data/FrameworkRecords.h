#pragma once
// Record shapes of the frame that travel as data: achievement progress, and a few that no
// exchange of the game uses but stored data may hold.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace Farlane {

struct BasedAchieveData {
  std::string KEY;
  std::string ACHIEVEMENT_ID;
  double PROGRESS = 0;
  bool COMPLETE = false;
};
BOOST_DESCRIBE_STRUCT(BasedAchieveData, (), (KEY, ACHIEVEMENT_ID, PROGRESS, COMPLETE))

// A captured log line; LOG_TYPE is the host's log level number.
struct LOG_DATA {
  std::string LOG;
  std::string STACK_TRACE;
  int LOG_TYPE = 0;
};
BOOST_DESCRIBE_STRUCT(LOG_DATA, (), (LOG, STACK_TRACE, LOG_TYPE))

struct KEY_VALUE_DATA {
  std::string KEY;
  std::string VALUE;
};
BOOST_DESCRIBE_STRUCT(KEY_VALUE_DATA, (), (KEY, VALUE))

// A banner's links; its picture is loaded by the screen that shows it.
struct BANNER_DATA {
  std::string AOS_URL;
  std::string IOS_URL;
};
BOOST_DESCRIBE_STRUCT(BANNER_DATA, (), (AOS_URL, IOS_URL))

struct BASED_ITEM_DATA {
  int INDEX = 0;
  int QTY = 0;
};
BOOST_DESCRIBE_STRUCT(BASED_ITEM_DATA, (), (INDEX, QTY))

struct BASED_MAIL_DATA {
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  std::int64_t MAIL_ID = 0;
  std::int64_t OPEN_DT = 0;
  std::int64_t OBTAIN_DT = 0;
  std::vector<BASED_ITEM_DATA> REWARD;
  std::string PLATFORM;
  std::string PAYLOAD;
  std::string TRANSACTION_ID;
};
BOOST_DESCRIBE_STRUCT(BASED_MAIL_DATA, (), (STDT, EDDT, MAIL_ID, OPEN_DT, OBTAIN_DT, REWARD, PLATFORM, PAYLOAD, TRANSACTION_ID))

struct BASED_CONFIG_DATA {
  std::string LANGUAGE;
  bool AUTO_LOGIN = false;
  int LOGIN_TYPE = 0;
  bool VIBRATE = true;
  bool BGM_SOUND = true;
  bool EFFECT_SOUND = true;
  bool PUSH = true;
};
BOOST_DESCRIBE_STRUCT(BASED_CONFIG_DATA, (), (LANGUAGE, AUTO_LOGIN, LOGIN_TYPE, VIBRATE, BGM_SOUND, EFFECT_SOUND, PUSH))

}  // namespace Farlane
