#pragma once
// Pooled layers the boot makes ready whose content comes with the screens that use them: the
// item badge, the favor animation and the character pop-up. Here they only know how to go back
// to their pool and, for the pop-up, how to queue for the back key while shown.
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SLayer.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"

namespace Farlane {

template <class Self>
class PooledLayer : public SLayer {
 public:
  void DisposeObject() override {
    SLayer::DisposeObject();
    PoolManager::Instance().Push<Self>(this);
  }
};

// A pooled pop-up: queued for the back key while shown, unqueued (by identity) when it goes.
template <class Self>
class PooledPopUp : public PooledLayer<Self> {
 public:
  void Show() override {
    PooledLayer<Self>::Show();
    GameManager::Instance().AddPopup(this);
  }
  void DisposeObject() override {
    GameManager::Instance().RemovePopup(this);
    PooledLayer<Self>::DisposeObject();
  }
  void OnEscapeEvent() override { DisposeObject(); }
};

class UIAssetDirection : public PooledLayer<UIAssetDirection> {};
class UIFavorDirection : public PooledLayer<UIFavorDirection> {};
class UICharPopUp : public PooledPopUp<UICharPopUp> {};

}  // namespace Farlane
