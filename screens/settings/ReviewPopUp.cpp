#include "screens/settings/ReviewPopUp.h"

#include "data/DataManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UtilManager.h"
#include "host/Log.h"
#include "net/NetworkManager.h"
#include "screens/settings/SettingsRules.h"

using namespace Farlane;

namespace ReviewPopUp {

void Show() {
  UIPopUp* popUp = UIPopUp::Take("review request");
  if (!popUp) return;
  popUp->MainStringText(TextManager::Instance().GetRandomBundleText(kTEXT_QUESTION_FIRST, kTEXT_QUESTION_LAST));
  popUp->LeftButtonBundleSetting(kTEXT_LATER, 0);
  popUp->RightButtonBundleSetting(kTEXT_REVIEW, 1, [] { NetworkManager::Instance().ReqReviewUpdate(OpenStorePage); });
  popUp->Show();
}

void OpenStorePage() {
  const ServerData* server = DataManager::Instance().GetServerData();
  const std::string url = server ? server->PLATFORM_DATA.URL : std::string();
  if (!SettingsRules::IsWebAddress(url)) {
    host::log::Warn("review: the store address '{}' is not a web address; nothing opens", url);
    return;
  }
  UtilManager::Instance().OpenURL(url);
}

}  // namespace ReviewPopUp
