#pragma once
// The start-up object of the start scene: brings the managers up in a fixed order, then shows
// the title. The first stage runs when the object wakes; the second once the cloud backend's
// dependency check has answered (success or not).
#include <boost/describe.hpp>

#include "framework/ResourceManager.h"
#include "framework/SObject.h"

class Initialization : public Farlane::SObject {
 public:
  enum class State { Created, FirstStageDone, SecondStageDone, Restarted };

  void Awake() override;
  void InitFirebase();
  void ReadyToStart();
  void ReStart();
  void DisposeObject() override {}

  State state() const { return m_State; }

  Farlane::AssetBundleConstants m_AssetBundleConstants;

 private:
  void FirstStage();
  void SetUpSound();
  State m_State = State::Created;
};
