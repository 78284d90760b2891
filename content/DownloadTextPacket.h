#pragma once
// A form POST whose result is the error text (empty on success) and the answer's text. With
// m_IsDoNotHideProgress the network indicator stays on after it, for a caller that sends the
// next request at once.
#include <string>

#include "content/DownloadBasedPacket.h"
#include "content/HttpRequest.h"

class DownloadTextPacket : public DownloadBasedPacket {
 public:
  using OnResultHandler = std::function<void(const std::string& error, const std::string& result)>;

  DownloadTextPacket(std::string path, HttpForm form, OnResultHandler result, bool doNotHideProgress = false)
      : m_Result(std::move(result)), m_Form(std::move(form)), m_IsDoNotHideProgress(doNotHideProgress) {
    SetPath(std::move(path));
  }

  host::Routine Execute(std::function<void()> callback) override;
  void DisposePacket() override {
    DownloadBasedPacket::DisposePacket();
    m_Result = nullptr;
  }
  bool HidesProgressWhenDone() const override { return !m_IsDoNotHideProgress; }

 private:
  OnResultHandler m_Result;
  HttpForm m_Form;
  bool m_IsDoNotHideProgress = false;
};
