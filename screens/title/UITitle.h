#pragma once
// The title screen. For now it shows the game's name and takes the notifications of the start
// flow; the flow itself (server data, bundles, sign-in) comes with the start flow.
#include <boost/describe.hpp>

#include "framework/SLayer.h"

class UITitle : public Farlane::SLayer {
 public:
  enum class kNOTIFY {
    SignInSuccess = 0,
    SignInFailure = 1,
    SignOut = 2,
    EpisodeReset = 3,
    CheckValidClient = 4,
    FinishValidClient = 5,
    EndingClear = 6,
    CheckTAC = 7,
    EventDisable = 8
  };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, SignInSuccess, SignInFailure, SignOut, EpisodeReset, CheckValidClient,
                             FinishValidClient, EndingClear, CheckTAC, EventDisable)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void DisposeObject() override;

  void OnTouchStart();

  int CheckValidClientCount() const { return m_CheckValidClientCount; }
  int TouchCount() const { return m_TouchCount; }

  BOOST_DESCRIBE_CLASS(UITitle, (), (OnTouchStart), (), ())

 private:
  int m_CheckValidClientCount = 0;
  int m_TouchCount = 0;
};
