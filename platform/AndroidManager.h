#pragma once
// As far as the boot needs it: it records its start-up arguments; the service comes with the
// platform layer.
#include "framework/Singleton.h"

class AndroidManager : public Farlane::SingletonSceneObject<AndroidManager> {
 public:
  void Initialization() { m_Initialized = true; }
  bool IsInitialized() const { return m_Initialized; }

 private:
  bool m_Initialized = false;
};
