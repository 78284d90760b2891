#pragma once
// The busy indicator: shown while something connects; its spinner appears only after a short
// delay, so quick calls do not flash it.
#include <boost/describe.hpp>

#include "framework/SLayer.h"

namespace Farlane {

class UILoading : public SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Loading/UILoading";

  void Initialization() override;
  void Show() override;
  void Hide() override;
  void OnUpdate(float dt) override;
  // The connecting events of the managers: true shows, false hides.
  void ConnectEvent(bool connect) { connect ? Show() : Hide(); }
  void DisposeObject() override { SLayer::DisposeObject(); }
  bool SpinnerShown() const;

  host::SceneObject* m_ObjectRotate = nullptr;
  float m_Delay = 0.5f;

  BOOST_DESCRIBE_CLASS(UILoading, (), (), (), (m_ObjectRotate, m_Delay))

 private:
  float m_CurrentDelay = 0;
};

}  // namespace Farlane
