/*
 * Times and turns the spinner of the busy indicator. Show resets the wait, and OnUpdate adds up
 * frame time, switches the spinner on once it exceeds m_Delay and then rotates it.
 */
#include "framework/UILoading.h"

#include "host/ComponentRegistry.h"

namespace Farlane {

void UILoading::Initialization() {
  SLayer::Initialization();
  SetIsEscapeEvent(false);  // the back key does not cancel a call in flight
}

void UILoading::Show() {
  // A repeated Show restarts the wait, so a spinner already turning goes dark until m_Delay has
  // passed again.
  m_CurrentDelay = 0;
  if (m_ObjectRotate) m_ObjectRotate->SetActive(false);
  SLayer::Show();
}

void UILoading::Hide() {
  if (m_ObjectRotate) m_ObjectRotate->SetActive(false);
  SLayer::Hide();
}

bool UILoading::SpinnerShown() const { return m_ObjectRotate && m_ObjectRotate->activeInHierarchy(); }

void UILoading::OnUpdate(float dt) {
  m_CurrentDelay += dt;
  if (!m_ObjectRotate) return;
  if (m_CurrentDelay > m_Delay && !m_ObjectRotate->activeSelf()) m_ObjectRotate->SetActive(true);
  if (m_ObjectRotate->activeSelf()) {
    host::Vec3 r = m_ObjectRotate->transform().localRotation();
    r.z -= 360.f * dt;  // one turn a second
    m_ObjectRotate->transform().SetLocalRotation(r);
  }
}

HOST_COMPONENT(UILoading)

}  // namespace Farlane
