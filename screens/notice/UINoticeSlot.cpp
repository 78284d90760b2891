#include "screens/notice/UINoticeSlot.h"

#include "content/DownloadFilePacket.h"
#include "content/DownloadManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/UtilManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "screens/notice/NoticeRules.h"
#include "screens/notice/UINotice.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Textures.h"
#include "ui/TouchArea.h"

namespace Farlane {

void UINoticeSlot::UpdateUI(const NoticeData& notice) {
  m_Data = notice;
  m_State = kSTATE::Loading;
  // The touch box is the slot's own unless the template names another.
  if (!m_BoxCollider) m_BoxCollider = sceneObject().GetComponent<ui::TouchArea>();
  if (m_LabelFailed) m_LabelFailed->sceneObject().SetActive(false);
  if (m_Texture) m_Texture->sceneObject().SetActive(false);
  Show();
  const std::optional<std::filesystem::path> kept = notice::GetNoticeLocalPath(notice.IMAGE_PATH);
  if (!kept) {
    host::log::Warn("notice: '{}' does not name a PNG picture", notice.IMAGE_PATH.substr(0, 200));
    ShowFailure();
    return;
  }
  if (const std::optional<notice::KeptPicture> picture = notice::ReadKept(*kept)) {
    ShowPicture(kept->string(), picture->width, picture->height, picture->png);
    return;
  }
  Download();
}

void UINoticeSlot::Download() {
  // The download has the request timeouts of every content download; its answer may come after
  // the slot went back to its pool, when the packet has been dropped.
  m_Packet = std::make_shared<DownloadFilePacket>(m_Data.IMAGE_PATH, [this](const std::string& error, std::string bytes) {
    m_Packet.reset();
    const std::optional<std::pair<int, int>> size = error.empty() ? notice::PngSize(bytes) : std::nullopt;
    const std::optional<std::filesystem::path> kept = notice::GetNoticeLocalPath(m_Data.IMAGE_PATH);
    if (!size || !kept) {
      host::log::Warn("notice: the picture '{}' was not downloaded: {}", m_Data.IMAGE_PATH.substr(0, 200),
                      error.empty() ? "not a PNG picture of a usable size" : error);
      ShowFailure();
      return;
    }
    std::string writeError;
    if (!notice::WriteKept(*kept, {size->first, size->second, bytes}, &writeError))
      host::log::Warn("notice: the picture could not be kept: {}", writeError);
    ShowPicture(kept->string(), size->first, size->second, bytes);
  });
  DownloadManager::Instance().AddPacket(m_Packet);
}

void UINoticeSlot::ShowPicture(std::string_view key, int width, int height, std::string_view png) {
  m_State = kSTATE::Shown;
  if (m_Texture) {
    m_Texture->SetTexture(ui::Textures::FromBytes(key, png));
    m_Texture->m_Width = static_cast<float>(width);
    m_Texture->m_Height = static_cast<float>(height);
    m_Texture->sceneObject().SetActive(true);
  }
  if (m_BoxCollider) {
    m_BoxCollider->m_Width = static_cast<float>(width);
    m_BoxCollider->m_Height = static_cast<float>(height);
  }
  GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateHeight);
}

void UINoticeSlot::ShowFailure() {
  m_State = kSTATE::Failed;
  if (m_LabelFailed) m_LabelFailed->sceneObject().SetActive(true);
  if (m_BoxCollider) m_BoxCollider->m_Height = m_FailedHeight;
  GameManager::Instance().Notify<UINotice>(UINotice::kNOTIFY::UpdateHeight);
}

float UINoticeSlot::Height() const {
  switch (m_State) {
    case kSTATE::Shown: return m_BoxCollider ? m_BoxCollider->m_Height : 0;
    case kSTATE::Failed: return m_FailedHeight;
    case kSTATE::Loading: return 0;
  }
  return 0;
}

void UINoticeSlot::OnBtn() {
  if (!m_Data.AOS_URL.empty()) UtilManager::Instance().OpenURL(m_Data.AOS_URL);
}

void UINoticeSlot::StopDownload() {
  if (m_Packet) m_Packet->DisposePacket();
  m_Packet.reset();
}

void UINoticeSlot::DisposeObject() {
  StopDownload();
  if (m_Texture) m_Texture->SetTexture(ui::TextureRef{});
  m_Data = {};
  PoolManager::Instance().Push<UINoticeSlot>(this);
}

HOST_COMPONENT(UINoticeSlot)

}  // namespace Farlane
