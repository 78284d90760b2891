#pragma once
// The base of every screen, pop-up and stage layer: a scene object built from a layer template
// and registered with the GameManager.
#include <functional>

#include "framework/Notify.h"
#include "framework/SObject.h"

namespace ui {
class Panel;
}

namespace Farlane {

class SLayer : public SObject {
 public:
  // Runs the dispose callback once, then forgets it. Subclasses release their state first.
  void DisposeObject() override;
  void Show() override;
  void Hide() override;
  virtual void OnEscapeEvent() {}
  // Screens convert the value to their own kNOTIFY by name: `value.As<kNOTIFY>()`.
  virtual void Notify(const NotifyValue& /*value*/) {}
  // Both flags on, then the depth from the root panel. Subclasses call this first.
  virtual void Initialization();

  void UpdateDepth();
  void SetDisposeCallback(std::function<void()> callback) { m_ActionOfDispose = std::move(callback); }

  int Depth() const { return m_Depth; }
  bool IsEscapeEvent() const { return m_IsEscapeEvent; }
  void SetIsEscapeEvent(bool v) { m_IsEscapeEvent = v; }
  bool IsTopCheckable() const { return m_IsTopCheckable; }
  void SetIsTopCheckable(bool v) { m_IsTopCheckable = v; }

 protected:
  ui::Panel* m_Panel = nullptr;
  std::function<void()> m_ActionOfDispose;

 private:
  int m_Depth = 0;
  bool m_IsEscapeEvent = true;
  bool m_IsTopCheckable = true;
};

}  // namespace Farlane
