#pragma once
// The common pooled layers the boot makes ready: the item badge, the favor animation, the toast
// and the two pop-ups. Here they only know how to go back to their pool and, for pop-ups, how to
// queue for the back key while shown; their content comes with the toolkit's common widgets.
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SLayer.h"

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
class UIToast : public PooledLayer<UIToast> {};
class UIPopUp : public PooledPopUp<UIPopUp> {};
class UICharPopUp : public PooledPopUp<UICharPopUp> {};

}  // namespace Farlane
