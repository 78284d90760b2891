#include "screens/title/UITitle.h"

#include "host/ComponentRegistry.h"
#include "host/Log.h"

void UITitle::Initialization() { Farlane::SLayer::Initialization(); }

void UITitle::Notify(const Farlane::NotifyValue& value) {
  auto v = value.As<kNOTIFY>();
  if (!v) return;
  switch (*v) {
    case kNOTIFY::CheckValidClient:
      ++m_CheckValidClientCount;
      host::log::Info("title: start flow begins");
      break;
    case kNOTIFY::SignInSuccess:
    case kNOTIFY::SignInFailure:
    case kNOTIFY::SignOut:
    case kNOTIFY::EpisodeReset:
    case kNOTIFY::FinishValidClient:
    case kNOTIFY::EndingClear:
    case kNOTIFY::CheckTAC:
    case kNOTIFY::EventDisable: break;
  }
}

void UITitle::OnTouchStart() {
  ++m_TouchCount;
  host::log::Info("title: touched to start");
}

void UITitle::DisposeObject() { Farlane::SLayer::DisposeObject(); }

HOST_COMPONENT(UITitle)
