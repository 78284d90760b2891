#pragma once
// A plain GET whose result is the error text (empty on success) and the bytes.
#include <string>

#include "content/DownloadBasedPacket.h"

class DownloadFilePacket : public DownloadBasedPacket {
 public:
  using OnResultHandler = std::function<void(const std::string& error, std::string bytes)>;

  DownloadFilePacket(std::string path, OnResultHandler result) : m_Result(std::move(result)) { SetPath(std::move(path)); }

  host::Routine Execute(std::function<void()> callback) override;
  void DisposePacket() override {
    DownloadBasedPacket::DisposePacket();
    m_Result = nullptr;
  }

 private:
  OnResultHandler m_Result;
};
