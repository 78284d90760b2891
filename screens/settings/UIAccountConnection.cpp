#include "screens/settings/UIAccountConnection.h"

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/UIPopUp.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/json/Json.h"
#include "net/NetworkManager.h"
#include "platform/FirebaseManager.h"
#include "screens/settings/UIConfig.h"
#include "ui/Grid.h"

using namespace Farlane;

namespace {}

void UIAccountConnection::Initialization() {
  SLayer::Initialization();
  if (m_ButtonGoogle) m_ButtonGoogle->SetActive(true);
  if (m_Grid) m_Grid->Reposition();
}

void UIAccountConnection::OnClickGoogle() {
  if (!m_IsLoggingIn) StartRoutine(Link(kLOGIN_TYPE::Google));
}

void UIAccountConnection::OnClickFacebook() {
  if (!m_IsLoggingIn) StartRoutine(Link(kLOGIN_TYPE::Facebook));
}

void UIAccountConnection::OnClickExit() {
  // A link in flight answers to this layer; it closes with the answer's pop-up.
  if (m_IsLoggingIn) return;
  GameManager::Instance().Pop<UIAccountConnection>();
}

host::Routine UIAccountConnection::Link(kLOGIN_TYPE type) {
  m_LoginType = type;
  m_IsLoggingIn = true;
  host::Answer<bool> linked;
  FirebaseManager& cloud = FirebaseManager::Instance();
  if (type == kLOGIN_TYPE::Google)
    cloud.LinkWithGoogle(linked.Callback());
  else
    cloud.LinkWithFacebook(linked.Callback());
  m_IsSuccess = co_await linked;
  m_IsLoggingIn = false;
  host::log::Info("settings: linking to {} {}", host::json::EnumName(type), m_IsSuccess ? "succeeded" : "failed");

  GameManager& game = GameManager::Instance();
  if (m_IsSuccess) {
    DataManager& data = DataManager::Instance();
    data.GetConfigData().LOGIN_TYPE = m_LoginType;
    data.SaveConfigData();
    NetworkManager::Instance().UpdateLoginType();
    game.Notify<UIConfig>(UIConfig::kNOTIFY::CheckLinkAccount);
  }
  co_await host::NextFrame{};

  UIPopUp* popUp = UIPopUp::Take("account link");
  if (!popUp) {
    game.Pop<UIAccountConnection>();
    co_return;
  }
  const bool success = m_IsSuccess;
  popUp->MainBundleText(success ? kTEXT_LINK_SUCCESS : kTEXT_LINK_FAILURE);
  popUp->ButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [success] {
    GameManager& stack = GameManager::Instance();
    if (success) stack.Notify<UIConfig>(UIConfig::kNOTIFY::CheckLinkAccount);
    stack.Pop<UIAccountConnection>();
  });
  popUp->Show();
}

HOST_COMPONENT(UIAccountConnection)
