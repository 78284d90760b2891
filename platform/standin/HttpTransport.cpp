#include <curl/curl.h>

#include <list>
#include <mutex>
#include <utility>

#include "host/RequestTimeouts.h"
#include "platform/standin/CloudTransport.h"

namespace standin {
namespace {

// One request in flight: its easy handle owns copies of everything libcurl reads later.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string answer;
  CloudTransport::Done done;

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }
};

// Runs once for each chunk that arrives, so it appends; returning a different count would make
// libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* self) {
  static_cast<Transfer*>(self)->answer.append(data, size * count);
  return size * count;
}

class HttpTransport final : public CloudTransport {
 public:
  explicit HttpTransport(std::string baseUrl) : m_BaseUrl(std::move(baseUrl)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_Multi = curl_multi_init();
    while (!m_BaseUrl.empty() && m_BaseUrl.back() == '/') m_BaseUrl.pop_back();
  }
  ~HttpTransport() override {
    // libcurl wants easy handles detached before they are cleaned up, and the multi handle cleaned
    // up last. Callbacks of unfinished requests are dropped without running.
    for (Transfer& t : m_Transfers) curl_multi_remove_handle(m_Multi, t.easy);
    m_Transfers.clear();
    curl_multi_cleanup(m_Multi);
  }
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  void Send(CloudRequest request, Done done) override {
    Transfer& t = m_Transfers.emplace_back();
    t.done = std::move(done);
    t.body = std::move(request.body);
    t.easy = curl_easy_init();
    t.headers = curl_slist_append(t.headers, "Content-Type: application/json");
    if (!request.bearer.empty()) t.headers = curl_slist_append(t.headers, ("Authorization: Bearer " + request.bearer).c_str());
    const std::string url = m_BaseUrl + request.path;
    curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, t.body.c_str());
    curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT, 10L);
    // A server that takes the call and never answers fails it like an unreachable one.
    const host::RequestTimeouts timeouts = host::ReadRequestTimeouts();
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT, timeouts.totalSeconds);
    curl_easy_setopt(t.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(t.easy, CURLOPT_LOW_SPEED_TIME, timeouts.stallSeconds);
    curl_multi_add_handle(m_Multi, t.easy);
  }

  void Poll() override {
    int running = 0;
    curl_multi_perform(m_Multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Read now, because the message is no longer valid after curl_multi_remove_handle.
      const CURLcode code = message->data.result;
      auto it = m_Transfers.begin();
      while (it != m_Transfers.end() && it->easy != message->easy_handle) ++it;
      if (it == m_Transfers.end()) continue;
      CloudResponse response;
      // CURLE_OK means an HTTP answer arrived, whatever its status: a 404 comes through here with
      // its body.
      if (code == CURLE_OK) {
        curl_easy_getinfo(it->easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(it->answer);
      } else {
        response.transportError = curl_easy_strerror(code);
      }
      curl_multi_remove_handle(m_Multi, it->easy);
      // The callback may call Send and change the list, so it is moved out and its Transfer erased
      // before it runs.
      Done done = std::move(it->done);
      m_Transfers.erase(it);
      if (done) done(std::move(response));
    }
  }

 private:
  std::string m_BaseUrl;
  CURLM* m_Multi = nullptr;
  std::list<Transfer> m_Transfers;  // stable addresses: libcurl holds pointers into them
};

}  // namespace

std::unique_ptr<CloudTransport> MakeHttpTransport(std::string baseUrl) {
  return std::make_unique<HttpTransport>(std::move(baseUrl));
}

}  // namespace standin
