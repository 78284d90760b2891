#pragma once
// Posts an illustration's share picture to the social network or the photo-sharing app. The
// first share of each illustration, to any network, grants its rubies once (the server keeps
// which were shared); a later share is only recorded. A cancelled or failed post grants nothing
// and leaves the layer open; a missing photo-sharing app says so. An illustration shown for the
// first time in its chapter is not the player's yet: its post is only posted.
#include <boost/describe.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "data/Enumerations.h"
#include "framework/SLayer.h"
#include "framework/UtilManager.h"
#include "host/Routine.h"

namespace ui {
class Texture;
}

class UISharing : public Farlane::SLayer {
 public:
  static constexpr int kTEXT_NO_INSTAGRAM = 10045;
  // Local: the post did not answer in time.
  static constexpr int kTEXT_POST_TIMED_OUT = 74540;
  // Local: an illustration not owned yet was posted; its reward comes with a later share.
  static constexpr int kTEXT_REWARD_AFTER_CHAPTER = 74541;
  static constexpr float kPOST_TIMEOUT_S = 60;
  static constexpr std::string_view kSHARE_PICTURE_PREFIX = "ShareIllust/share_";

  // Opens the sharing layer for one illustration: its picture name ("80201") and its number.
  // What the illustration viewer and the cut scene call.
  static void Open(std::string_view textureName, int illustIndex);

  void Initialization() override;
  void OnEscapeEvent() override;
  void DisposeObject() override;

  void UpdateUI(std::string_view textureName, int index);
  void OnClickFacebook();
  void OnClickInstagram();
  void OnClickTwitter() {}
  void OnClickClose() { OnEscapeEvent(); }

  bool HasPicture() const { return m_Texture2D.width > 0; }
  int IllustIndex() const { return m_IllustIndex; }
  bool IsPosting() const { return m_IsPosting; }

  ui::Texture* m_Texture = nullptr;  // the picture as it will be posted

  BOOST_DESCRIBE_CLASS(UISharing, (), (OnClickFacebook, OnClickInstagram, OnClickTwitter, OnClickClose), (), (m_Texture))

 private:
  host::Routine Post(kSNS network);
  void ShowLoading(bool show);

  Farlane::TextureData m_Texture2D;  // a private copy of the picture
  int m_IllustIndex = 0;
  bool m_IsPosting = false;
};

// The picture at a resource path read into memory: from the share bundle when it is loaded,
// else from the application's own resources; nullopt (logged) when it is missing or unreadable.
std::optional<Farlane::TextureData> ReadSharePicture(std::string_view path);
