#pragma once
// One notice: its picture, kept in the data folder once downloaded and shown from there
// afterwards, also without a connection. A touch opens the notice's link. A picture that cannot
// be downloaded leaves a line saying so in its place. Pooled.
#include <boost/describe.hpp>
#include <memory>

#include "data/ServerData.h"
#include "framework/SObject.h"

namespace ui {
class Label;
class Texture;
class TouchArea;
}  // namespace ui
class DownloadFilePacket;

namespace Farlane {

class UINoticeSlot : public SObject {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Notice/UINoticeSlot";

  enum class kSTATE { Loading, Shown, Failed };

  void UpdateUI(const NoticeData& notice);
  void OnBtn();
  void DisposeObject() override;
  void OnDestroy() override { StopDownload(); }
  using SObject::Show;

  kSTATE State() const { return m_State; }
  // The height the slot takes in the board's column: the picture's, or the failure line's.
  float Height() const;
  const NoticeData& Data() const { return m_Data; }

  ui::Texture* m_Texture = nullptr;
  ui::TouchArea* m_BoxCollider = nullptr;
  ui::Label* m_LabelFailed = nullptr;
  float m_FailedHeight = 120;

  BOOST_DESCRIBE_CLASS(UINoticeSlot, (), (OnBtn), (), (m_Texture, m_BoxCollider, m_LabelFailed, m_FailedHeight))

 private:
  void Download();
  // A download still queued or running answers nobody once the slot is gone or back in its pool.
  void StopDownload();
  void ShowPicture(std::string_view key, int width, int height, std::string_view png);
  void ShowFailure();

  NoticeData m_Data;
  std::shared_ptr<DownloadFilePacket> m_Packet;
  kSTATE m_State = kSTATE::Loading;
};

}  // namespace Farlane
