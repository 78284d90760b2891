#pragma once
// Starts the attribution SDK and sends it named events: at once, or queued and paced so that
// at most one queued event leaves per kLOG_INTERVAL_SEC of frame time (one per frame at most).
// The SDK here is the stand-in of platform/standin/AttributionSdk.h.
#include <boost/describe.hpp>
#include <boost/json/object.hpp>
#include <deque>
#include <string>

#include "framework/Singleton.h"

// The attribution settings, from the section "adjust" of the platform settings.
struct AdjustSetting {
  enum class kLOG_LEVEL { Verbose = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Assert = 5, Suppress = 6 };
  BOOST_DESCRIBE_NESTED_ENUM(kLOG_LEVEL, Verbose, Debug, Info, Warn, Error, Assert, Suppress)

  std::string m_AppToken;  // empty: nothing is sent
  bool m_IsSandboxMode = false;
  kLOG_LEVEL m_LogLevel = kLOG_LEVEL::Suppress;

  static AdjustSetting Load();
};
BOOST_DESCRIBE_STRUCT(AdjustSetting, (), (m_AppToken, m_IsSandboxMode, m_LogLevel))

struct AdjustEventData {
  std::string NAME;          // the event token
  boost::json::object ARGS;  // callback parameters, sent as text
};

class AdjustManager : public Farlane::SingletonSceneObject<AdjustManager> {
 public:
  static constexpr float kLOG_INTERVAL_SEC = 0.166f;

  void Initialization();
  bool IsInitialized() const { return m_Initialized; }

  void Event(std::string eventName, boost::json::object dicParam = {}, bool isImmediate = false);
  std::size_t QueuedCount() const { return m_QueueOfEvent.size(); }

  void OnUpdate(float dt) override;
  void DisposeObject() override;

 private:
  static void Send(const AdjustEventData& data);

  bool m_Initialized = false;
  std::deque<AdjustEventData> m_QueueOfEvent;
  float m_Tick = 0;
};
