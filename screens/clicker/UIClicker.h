#pragma once
// The clicker: one touchable object at a random place of the lobby panel. A new one comes once
// the last has gone and the lobby wants one (it stops the clicker on the closet and hotel
// panels and while it is hidden); the player's settings switch it off.
#include <boost/describe.hpp>
#include <cstdint>
#include <random>
#include <string_view>

#include "data/Constants.h"
#include "framework/SLayer.h"
#include "host/Random.h"

class UIClickerObject;

class UIClicker : public Farlane::SLayer {
 public:
  static constexpr int kPLACE_DRAWS = 8;
  static constexpr std::string_view kPREFAB_PATH = Constants::kPREFAB_UI_CLICKER;

  // NextObject: an object went; the next one follows unless the clicker was stopped meanwhile.
  enum class kNOTIFY { StopClicker = 0, Refresh = 1, NextObject = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, StopClicker, Refresh, NextObject)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnUpdate(float dt) override;
  void DisposeObject() override;

  UIClickerObject* ClickerObject() const { return m_ClickerObject; }
  bool IsRefresh() const { return m_IsRefresh; }
  bool IsClicker() const { return m_IsClicker; }
  // The settings screen turns the clicker on or off (then sends Refresh or StopClicker).
  void SetIsClicker(bool on) { m_IsClicker = on; }
  // The object went back to its pool.
  void ForgetClickerObject(const UIClickerObject* object);
  // A uniform draw in [low, high] for the places and the prizes.
  float Uniform(float low, float high);
  // Draws become repeatable (tests).
  void SeedRandom(std::uint32_t seed) { m_Random.seed(seed); }

  BOOST_DESCRIBE_CLASS(UIClicker, (), (), (), ())

 private:
  void StopClicker();
  void PlaceObject();

  UIClickerObject* m_ClickerObject = nullptr;
  bool m_IsRefresh = true;
  bool m_IsStopped = false;
  bool m_IsClicker = true;
  std::mt19937 m_Random{host::NextRandomSeed()};
};
