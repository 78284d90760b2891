#pragma once
// The pooled layers of the frame: how a pooled layer goes back to its pool, and how a pooled
// pop-up queues for the back key while shown.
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

}  // namespace Farlane
