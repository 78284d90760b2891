#pragma once
// A cache of timed waits by duration, for routines that wait the same time again and again.
#include <map>

#include "framework/Singleton.h"
#include "host/Routine.h"

namespace Farlane {

class YieldManager : public SingletonObject<YieldManager> {
 public:
  const host::Seconds& GetYield(float seconds) { return m_YieldDic.try_emplace(seconds, host::Seconds{seconds}).first->second; }
  void Clear() { m_YieldDic.clear(); }
  std::size_t Count() const { return m_YieldDic.size(); }

 private:
  std::map<float, host::Seconds> m_YieldDic;
};

}  // namespace Farlane
