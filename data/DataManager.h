#pragma once
// The data manager, as far as the boot needs it: loading the default tables that ship with the
// application. Tables, the player's document and the server data come with the data model.
#include "framework/Singleton.h"

class DataManager : public Farlane::SingletonSceneObject<DataManager> {
 public:
  void LoadDefaultResources() { m_DefaultsLoaded = true; }
  bool DefaultsLoaded() const { return m_DefaultsLoaded; }
  // The data manager and its data outlive a restart: disposing releases nothing.
  void DisposeObject() override {}

 private:
  bool m_DefaultsLoaded = false;
};
