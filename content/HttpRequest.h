#pragma once
// One GET on libcurl's multi interface, advanced by Poll() on the frame tick: no threads. It
// takes http, https and file URLs; a plain path (no "scheme://") is read from the disk. The
// body is kept in memory, or appended to a file: an existing file of that name is resumed with
// a Range request, so a transfer cut off in one run goes on from where it stopped in the next,
// and one that breaks off or stalls goes on at once from where it stopped. Every request has
// the total and stall timeouts of host/RequestTimeouts.h.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The fields and files of a form POST (multipart/form-data).
struct HttpForm {
  struct File {
    std::string field;
    std::string fileName;
    std::string bytes;
  };
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<File> files;
};

class HttpRequest {
 public:
  static std::unique_ptr<HttpRequest> Get(std::string url, std::filesystem::path bodyFile = {});
  // http and https only; the answer's body is kept in memory.
  static std::unique_ptr<HttpRequest> Post(std::string url, const HttpForm& form);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Moves the transfer on without waiting.
  void Poll();
  bool IsDone() const { return m_Done; }
  // Empty on success; the reason otherwise.
  const std::string& Error() const { return m_Error; }
  // Whether an error left a part of the body worth resuming (the connection broke).
  bool IsResumable() const { return m_Resumable; }
  // 0 to 1 when the size is known, else 0 until done.
  float Progress() const;
  // The body kept in memory (empty when it went to a file).
  std::string& Body() { return m_Body; }
  // Bytes of the body so far, those of an earlier run included.
  std::uint64_t Received() const { return m_ResumedFrom + m_ReceivedNow; }
  // The size of the part an earlier run left, which this run went on from.
  std::uint64_t ResumedFrom() const { return m_ResumedFrom; }

 private:
  HttpRequest() = default;
  void Start(const char* protocols);
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
  std::size_t Write(const char* data, std::size_t size);
  void ReadLocalFile();
  void Fail(std::string reason, bool resumable);
  // Asks for the rest after a broken-off transfer (the CURLcode); false when it ends here.
  bool ResumeAfterBreak(int code);

  std::string m_Url;
  std::filesystem::path m_BodyFile;
  std::FILE* m_File = nullptr;
  void* m_Easy = nullptr;   // CURL*
  void* m_Multi = nullptr;  // CURLM*
  void* m_Mime = nullptr;   // curl_mime*
  std::string m_Body;
  std::string m_Error;
  std::uint64_t m_ResumedFrom = 0;
  std::uint64_t m_ReceivedNow = 0;
  std::uint64_t m_Expected = 0;  // whole body, 0 when unknown
  bool m_CheckedStatus = false;
  bool m_Done = false;
  bool m_Resumable = false;
  static constexpr int kLargestResumes = 8;
  int m_Resumes = 0;
};
