#pragma once
// The arrow hints of a drag between the lobby's panels: one at each edge a panel can be left
// by; at most one shows.
#include <boost/describe.hpp>
#include <string_view>

#include "framework/SLayer.h"

namespace host {
class SceneObject;
}

class UILobbyDirection : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Lobby/UILobbyDirection";

  enum class kNOTIFY {
    LobbyLeftDirection = 0,
    LobbyRightDirection = 1,
    ClosetRightDirection = 2,
    HotelLeftDirection = 3,
    NoneDirection = 4
  };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, LobbyLeftDirection, LobbyRightDirection, ClosetRightDirection, HotelLeftDirection,
                             NoneDirection)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  // The hint that shows, or NoneDirection.
  kNOTIFY Shown() const { return m_Shown; }

  host::SceneObject* m_ObjectLobbyLeftDirection = nullptr;
  host::SceneObject* m_ObejctLobbyRightDirection = nullptr;
  host::SceneObject* m_ObjectClosetRightDirection = nullptr;
  host::SceneObject* m_ObejctHotelLeftDirection = nullptr;

  BOOST_DESCRIBE_CLASS(UILobbyDirection, (), (), (),
                       (m_ObjectLobbyLeftDirection, m_ObejctLobbyRightDirection, m_ObjectClosetRightDirection,
                        m_ObejctHotelLeftDirection))

 private:
  void ShowOnly(kNOTIFY hint);
  kNOTIFY m_Shown = kNOTIFY::NoneDirection;
};
