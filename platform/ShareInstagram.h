#pragma once
// Shares a picture to the photo-sharing app through its native plug-in: the picture is written
// as a PNG in the persistent folder, handed to the plug-in, and removed when the plug-in reports
// the end of the share. Without the app, without the storage permission or without the
// plug-in, the caller gets its failure at once.
#include <boost/describe.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton.h"
#include "framework/UtilManager.h"
#include "platform/standin/NativeBridge.h"

class ShareInstagram : public Farlane::SingletonSceneObject<ShareInstagram> {
 public:
  enum class kPOST_RESULT { Success = 0, Cancel = 1, Error = 2, NotFoundApp = 3, NoPermission = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(kPOST_RESULT, Success, Cancel, Error, NotFoundApp, NoPermission)
  using PostCallback = std::function<void(kPOST_RESULT)>;

  static constexpr std::string_view kPLUGIN_CLASS = "com.mossgrove.instagramplugin.Plugin";
  static constexpr std::string_view kAPP_PACKAGE = "com.instagram.android";
  static constexpr std::string_view kPERMISSION_WRITE_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr std::string_view kTMP_IMAGE_NAME = "Test.png";

  void Post(const Farlane::TextureData& texture, PostCallback successCallback);
  // The plug-in's report: "Success", "Cancel" or "Error"; any other text is an error.
  void OnPostResult(const std::string& result);

  bool IsPostPending() const { return static_cast<bool>(m_PostCallback); }
  const std::string& TmpImagePath() const { return m_TmpImagePath; }

  void DisposeObject() override;

 private:
  bool WritePicture(const Farlane::TextureData& texture);
  void DeleteTmpImage();
  void Fail(kPOST_RESULT result);

  std::shared_ptr<standin::NativeObject> m_JavaClass;
  PostCallback m_PostCallback;
  std::string m_TmpImagePath;
};
