#include "content/HttpRequest.h"

#include <curl/curl.h>

#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "host/Files.h"
#include "host/Log.h"
#include "host/RequestTimeouts.h"

namespace fs = std::filesystem;

namespace {
// curl_global_init has to come before other curl use; call_once lets Get and Post both ask for it
// on each request.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsUrl(const std::string& text) { return text.find("://") != std::string::npos; }

// Errors after which the part already received is sound and the rest can be asked for.
bool BrokeOff(CURLcode code) {
  switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_COULDNT_CONNECT: return true;
    default: return false;
  }
}
}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, fs::path bodyFile) {
  InitCurlOnce();
  std::unique_ptr<HttpRequest> request(new HttpRequest());
  request->m_Url = std::move(url);
  request->m_BodyFile = std::move(bodyFile);
  if (!IsUrl(request->m_Url)) return request;  // read on the first Poll

  if (!request->m_BodyFile.empty()) {
    std::error_code ec;
    // The bytes already on disk set the offset: a file of 700 bytes asks the server for byte 700
    // onwards.
    const std::uintmax_t had = fs::exists(request->m_BodyFile, ec) ? fs::file_size(request->m_BodyFile, ec) : 0;
    request->m_ResumedFrom = ec ? 0 : had;
    request->m_File = std::fopen(request->m_BodyFile.c_str(), "ab");
    if (!request->m_File) {
      request->Fail(fmt::format("{}: cannot open for writing", request->m_BodyFile.string()), false);
      return request;
    }
  }
  request->m_Easy = curl_easy_init();
  if (request->m_ResumedFrom > 0)
    curl_easy_setopt(static_cast<CURL*>(request->m_Easy), CURLOPT_RESUME_FROM_LARGE,
                     static_cast<curl_off_t>(request->m_ResumedFrom));
  request->Start("http,https,file");
  return request;
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, const HttpForm& form) {
  InitCurlOnce();
  std::unique_ptr<HttpRequest> request(new HttpRequest());
  request->m_Url = std::move(url);
  CURL* easy = curl_easy_init();
  request->m_Easy = easy;
  curl_mime* mime = curl_mime_init(easy);
  request->m_Mime = mime;
  for (const auto& [name, value] : form.fields) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, name.c_str());
    // curl copies the name and the data, so the form may go once Post returns. The explicit size
    // lets a value hold zero bytes.
    curl_mime_data(part, value.data(), value.size());
  }
  for (const HttpForm::File& file : form.files) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, file.field.c_str());
    curl_mime_filename(part, file.fileName.c_str());
    curl_mime_data(part, file.bytes.data(), file.bytes.size());
  }
  curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
  request->Start("http,https");
  return request;
}

void HttpRequest::Start(const char* protocols) {
  CURL* easy = static_cast<CURL*>(m_Easy);
  CURLM* multi = curl_multi_init();
  m_Multi = multi;
  curl_easy_setopt(easy, CURLOPT_URL, m_Url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  const host::RequestTimeouts timeouts = host::ReadRequestTimeouts();
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, timeouts.totalSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
  curl_multi_add_handle(multi, easy);
}

bool HttpRequest::ResumeAfterBreak(int error) {
  const auto code = static_cast<CURLcode>(error);
  // Only a transfer into a file that got somewhere this time: one that brings nothing ends.
  if (!BrokeOff(code) || m_BodyFile.empty() || m_ReceivedNow == 0 || m_Resumes >= kLargestResumes) return false;
  m_File = std::fopen(m_BodyFile.c_str(), "ab");
  if (!m_File) return false;
  ++m_Resumes;
  m_ResumedFrom += m_ReceivedNow;
  m_ReceivedNow = 0;
  m_CheckedStatus = false;
  host::log::Info("{}: {} after {} bytes; going on from there", m_Url, curl_easy_strerror(code), m_ResumedFrom);
  CURLM* multi = static_cast<CURLM*>(m_Multi);
  CURL* easy = static_cast<CURL*>(m_Easy);
  curl_multi_remove_handle(multi, easy);
  curl_easy_setopt(easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(m_ResumedFrom));
  curl_multi_add_handle(multi, easy);
  return true;
}

HttpRequest::~HttpRequest() {
  // The easy handle leaves the multi handle before either is cleaned up, and the form is freed
  // after the easy handle that uses it.
  if (m_Multi && m_Easy) curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), static_cast<CURL*>(m_Easy));
  if (m_Easy) curl_easy_cleanup(static_cast<CURL*>(m_Easy));
  if (m_Multi) curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
  if (m_Mime) curl_mime_free(static_cast<curl_mime*>(m_Mime));
  if (m_File) std::fclose(m_File);
}

void HttpRequest::Fail(std::string reason, bool resumable) {
  m_Error = std::move(reason);
  m_Resumable = resumable;
  m_Done = true;
}

void HttpRequest::ReadLocalFile() {
  std::string error;
  std::optional<std::string> bytes = host::Files::ReadFile(m_Url, &error);
  if (!bytes) return Fail(error, false);
  m_ReceivedNow = m_Expected = bytes->size();
  if (m_BodyFile.empty()) {
    m_Body = std::move(*bytes);
  } else if (!host::Files::WriteFileAtomic(m_BodyFile, *bytes, &error)) {
    return Fail(error, false);
  }
  m_Done = true;
}

std::size_t HttpRequest::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  return static_cast<HttpRequest*>(self)->Write(data, size * count);
}

std::size_t HttpRequest::Write(const char* data, std::size_t size) {
  CURL* easy = static_cast<CURL*>(m_Easy);
  // The status is known once body bytes arrive, and has to be checked before the first of them is
  // written.
  if (!m_CheckedStatus) {
    m_CheckedStatus = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A server that ignores the Range sends the whole body again: start the file over.
    if (status == 200 && m_ResumedFrom > 0 && m_File) {
      std::fclose(m_File);
      m_File = std::fopen(m_BodyFile.c_str(), "wb");
      m_ResumedFrom = 0;
      // Taking fewer bytes than were given makes curl stop with a write error, which Poll then
      // reports.
      if (!m_File) return 0;
    }
  }
  if (m_File) {
    if (std::fwrite(data, 1, size, m_File) != size) return 0;
  } else {
    m_Body.append(data, size);
  }
  m_ReceivedNow += size;
  return size;
}

void HttpRequest::Poll() {
  if (m_Done) return;
  if (!m_Multi) return ReadLocalFile();
  CURLM* multi = static_cast<CURLM*>(m_Multi);
  CURL* easy = static_cast<CURL*>(m_Easy);
  int running = 0;
  curl_multi_perform(multi, &running);
  curl_off_t length = -1;
  if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    m_Expected = m_ResumedFrom + static_cast<std::uint64_t>(length);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode code = message->data.result;
    if (m_File) {
      std::fflush(m_File);
      std::fclose(m_File);
      m_File = nullptr;
    }
    if (code != CURLE_OK) {
      if (ResumeAfterBreak(code)) return;
      return Fail(fmt::format("{}: {}", m_Url, curl_easy_strerror(code)), BrokeOff(code));
    }
    m_Done = true;
  }
}

float HttpRequest::Progress() const {
  if (m_Done && m_Error.empty()) return 1.f;
  if (m_Expected == 0) return 0.f;
  // Going on from 700 of 1000 bytes with 150 received now gives 0.85.
  const float part = static_cast<float>(Received()) / static_cast<float>(m_Expected);
  return part < 1.f ? part : 1.f;
}
