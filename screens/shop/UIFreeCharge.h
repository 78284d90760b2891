#pragma once
// The free-rubies layer: two buttons that open the offerwall and credit the rubies it reports.
// The shop and the lobby reach the offerwall through the lobby; this layer stays for a screen
// that wants the offerwall on a layer of its own.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

class UIFreeCharge : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Lobby/UIFreeCharge";

  void OnClickLeftButton() { ShowOfferwall(); }
  void OnClickRightButton() { ShowOfferwall(); }
  void OnClickExit();
  void OnEscapeEvent() override { OnClickExit(); }

  BOOST_DESCRIBE_CLASS(UIFreeCharge, (), (OnClickLeftButton, OnClickRightButton, OnClickExit), (), ())

 private:
  static void ShowOfferwall();
};
