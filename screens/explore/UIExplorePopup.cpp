#include "screens/explore/UIExplorePopup.h"

#include <boost/algorithm/string/replace.hpp>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "screens/explore/UIExplore.h"
#include "screens/roulette/AdOffer.h"
#include "ui/Label.h"

namespace {
constexpr int kTEXT_ASK_CHANGE = 13013;
}

void UIExplorePopup::Initialization() {
  SLayer::Initialization();
  const std::string price = std::to_string(DataManager::Instance().GetValueData(Constants::kIVALUE_EXPLORE_RUBY_TEXT_CHANGE));
  if (m_LabelText)
    m_LabelText->SetText(
        boost::algorithm::replace_first_copy(Farlane::TextManager::Instance().GetBundleText(kTEXT_ASK_CHANGE), "{0}", price));
  if (m_LabelRubyButton) m_LabelRubyButton->SetText(price);
}

void UIExplorePopup::OnClickRuby() {
  Farlane::GameManager& game = Farlane::GameManager::Instance();
  game.Notify<UIExplore>(UIExplore::kNOTIFY::Shuffle);
  game.Pop<UIExplorePopup>();
}

void UIExplorePopup::OnClickCancel() {
  gamble::PlayEffect("CANCEL");
  Farlane::GameManager::Instance().Pop<UIExplorePopup>();
}

HOST_COMPONENT(UIExplorePopup)
