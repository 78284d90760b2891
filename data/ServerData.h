/*
 * Groups the server-wide settings into plain structs, gathered by value in one ServerData;
 * NoticeFileData stands apart and belongs to none of the others. The structs have no behaviour of
 * their own: each starts out zero, false or empty, and a description after it lets generic code
 * reach its fields by name. Nested structs have to be declared before the ones that hold them.
 */
#pragma once
// The server's global data: version rules, notices, clicker settings, the server's clock.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

struct VERSION_DATA {
  int VERSION_CODE = 0;
  int BUNDLE_VERSION = 0;
};
// The description doesn't follow the struct by itself: a field added above but not listed here
// compiles, yet code that walks the description never sees it.
BOOST_DESCRIBE_STRUCT(VERSION_DATA, (), (VERSION_CODE, BUNDLE_VERSION))

struct SERVER_CHECK_DATA {
  std::string FORMAT;
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  int TYPE = 0;
};
BOOST_DESCRIBE_STRUCT(SERVER_CHECK_DATA, (), (FORMAT, STDT, EDDT, TYPE))

struct CLIENT_CHECK_DATA {
  int ESSENTIAL_VERSION = 0;
  int REVIEW_VERSION = 0;
  std::string URL;
  std::vector<VERSION_DATA> VERSION;
  // Held by value, so it exists even when nothing filled it in; it then reads as zeros and an
  // empty FORMAT.
  SERVER_CHECK_DATA CHECK_SERVER;
};
BOOST_DESCRIBE_STRUCT(CLIENT_CHECK_DATA, (), (ESSENTIAL_VERSION, REVIEW_VERSION, URL, VERSION, CHECK_SERVER))

struct NoticeData {
  std::string AOS_URL;
  std::string IOS_URL;
  std::int64_t STDT = 0;
  std::int64_t EDDT = 0;
  int ORDER_BY_ASC = 0;
  std::string PLATFORM;
  std::string IMAGE_PATH;
};
BOOST_DESCRIBE_STRUCT(NoticeData, (), (AOS_URL, IOS_URL, STDT, EDDT, ORDER_BY_ASC, PLATFORM, IMAGE_PATH))

struct NoticeFileData {
  int WIDTH = 0;
  int HEIGHT = 0;
  std::string IMAGE_PATH;
};
BOOST_DESCRIBE_STRUCT(NoticeFileData, (), (WIDTH, HEIGHT, IMAGE_PATH))

struct MiniGameData {
  int CLEAR_COMPENSATION = 0;
  int CLEAR_IF_COUNT = 0;
  int COMPENSATION_COUNT = 0;
  int MAX_OBJECT = 0;
  int TOUCH_COUNT = 0;
};
BOOST_DESCRIBE_STRUCT(MiniGameData, (), (CLEAR_COMPENSATION, CLEAR_IF_COUNT, COMPENSATION_COUNT, MAX_OBJECT, TOUCH_COUNT))

struct ServerData {
  std::vector<NoticeData> NOTICE;  // in the player's language
  CLIENT_CHECK_DATA PLATFORM_DATA;
  MiniGameData MINIGAME_DATA;
  std::int64_t DT = 0;  // the server's clock when the data was fetched
  bool ACTIVE_USER_TACKING = false;
  int APP_EVENT_TICK = 0;
};
BOOST_DESCRIBE_STRUCT(ServerData, (), (NOTICE, PLATFORM_DATA, MINIGAME_DATA, DT, ACTIVE_USER_TACKING, APP_EVENT_TICK))
