#pragma once
// The notice board: the server's valid notices of this platform, in their order, each a picture
// in one column, stacked by the pictures' heights as they arrive. Closing hides it and has the
// lobby check its new-notice marks again.
#include <boost/describe.hpp>
#include <vector>

#include "data/ServerData.h"
#include "framework/SLayer.h"

namespace ui {
class ScrollView;
}

namespace Farlane {

class UINoticeSlot;

class UINotice : public SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Notice/UINotice";

  enum class kNOTIFY { UpdateHeight = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, UpdateHeight)

  // Shows the board, pushing it the first time.
  static void Open();

  static bool IsNewNotice(const std::vector<NoticeData>& notices, std::int64_t serverTime);
  static bool IsValid(const NoticeData& notice, std::int64_t serverTime);

  void Initialization() override;
  void Notify(const NotifyValue& value) override;
  void OnEscapeEvent() override;
  void DisposeObject() override;
  void OnClickClose() { OnEscapeEvent(); }

  const std::vector<UINoticeSlot*>& Slots() const { return m_ListSlot; }

  ui::ScrollView* m_Scrollview = nullptr;

  BOOST_DESCRIBE_CLASS(UINotice, (), (OnClickClose), (), (m_Scrollview))

 private:
  void UpdateHeight();
  void ReturnSlots();

  std::vector<UINoticeSlot*> m_ListSlot;
  bool m_Disposed = false;
};

}  // namespace Farlane
