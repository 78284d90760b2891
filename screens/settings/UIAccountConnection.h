#pragma once
// Links a guest account to a Google or social account, so the player keeps the story on another
// device and signs in with that account from then on. The link goes through the sign-in
// stand-ins and the backend's identity provider; the answer is read a frame later, then a
// pop-up says how it went and closes this layer. A failed link leaves the player a guest.
#include <boost/describe.hpp>

#include "data/Enumerations.h"
#include "framework/SLayer.h"
#include "host/Routine.h"

namespace ui {
class Grid;
}

class UIAccountConnection : public Farlane::SLayer {
 public:
  static constexpr int kTEXT_LINK_SUCCESS = 21005;
  static constexpr int kTEXT_LINK_FAILURE = 21006;

  void Initialization() override;
  void OnEscapeEvent() override { OnClickExit(); }

  void OnClickGoogle();
  void OnClickFacebook();
  void OnClickTwitter() {}
  void OnClickExit();

  bool IsLoggingIn() const { return m_IsLoggingIn; }

  host::SceneObject* m_ButtonGoogle = nullptr;
  ui::Grid* m_Grid = nullptr;

  BOOST_DESCRIBE_CLASS(UIAccountConnection, (), (OnClickGoogle, OnClickFacebook, OnClickTwitter, OnClickExit), (),
                       (m_ButtonGoogle, m_Grid))

 private:
  host::Routine Link(kLOGIN_TYPE type);

  kLOGIN_TYPE m_LoginType = kLOGIN_TYPE::None;
  bool m_IsLoggingIn = false;
  bool m_IsSuccess = false;
};
