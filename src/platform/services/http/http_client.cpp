#include "platform/services/http/http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/ssl.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/dispatcher.h"
#include "platform/core/lockstep.h"
#include "platform/services/http/trust_store.h"

namespace eng {

struct HttpRequest::State {
  std::string url;
  size_t maxBodyBytes = 0;
  std::atomic<bool> abort{false};
  // Main thread only: filled when the dispatcher runs the completion.
  bool done = false;
  std::string error;
  long responseCode = 0;
  std::string body;
};

namespace {

struct Settings {
  std::mutex mutex;
  std::filesystem::path caBundle;
  long timeoutSeconds = 30;
  std::optional<bool> reachable;
};

// VANDRELL_CA_BUNDLE lets the run script make the game trust the local servers' authority.
Settings& settings() {
  static Settings s;
  static const bool readEnvironment = [] {
    if (const char* bundle = std::getenv("VANDRELL_CA_BUNDLE")) s.caBundle = bundle;
    return true;
  }();
  (void)readEnvironment;
  return s;
}

struct Answer {
  std::string error;
  long responseCode = 0;
  std::string body;
};

struct Body {
  std::string text;
  size_t limit = 0;
  bool tooLarge = false;
};

// Returning less than was given makes curl stop the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* out) {
  auto& body = *static_cast<Body*>(out);
  const size_t n = size * count;
  if (n > body.limit - body.text.size()) {
    body.tooLarge = true;
    return 0;
  }
  body.text.append(data, n);
  return n;
}

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

// Hands the transfer's TLS set-up the shared authorities instead of a file curl would read;
// only a transfer that reaches TLS reads them.
CURLcode UseSharedTrust(CURL*, void* sslContext, void* bundle) {
  X509_STORE* store = http_detail::SharedTrustStore(*static_cast<const std::string*>(bundle));
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store);
  X509_STORE_free(store);
  return CURLE_OK;
}

int CheckAbort(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<HttpRequest::State*>(state)->abort.load() ? 1 : 0;
}

Answer Fetch(HttpRequest::State& state) {
  std::string caBundle;
  long timeout = 0;
  {
    std::lock_guard lock(settings().mutex);
    caBundle = settings().caBundle.string();
    timeout = settings().timeoutSeconds;
  }
  Answer answer;
  if (!IsHttpsUrl(state.url)) return {"Only HTTPS URLs are allowed", 0, {}};
  if (state.abort.load()) return {"Request aborted", 0, {}};
  Body body;
  body.limit = state.maxBodyBytes;
  CURL* curl = curl_easy_init();
  if (!curl) return {"Could not start a transfer", 0, {}};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, state.url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(state.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, UseSharedTrust);
  curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, &caBundle);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.responseCode);
  curl_easy_cleanup(curl);
  if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    answer.error = "Response larger than " + std::to_string(state.maxBodyBytes) + " bytes";
    return answer;
  }
  answer.body = std::move(body.text);
  if (code == CURLE_ABORTED_BY_CALLBACK) {
    answer.error = "Request aborted";
  } else if (code != CURLE_OK) {
    answer.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (answer.responseCode >= 400) {
    answer.error = "HTTP/1.1 " + std::to_string(answer.responseCode);
  }
  return answer;
}

// A few threads take requests in order; they are stopped and joined when the program ends,
// aborting what is still running.
class Workers {
 public:
  static Workers& Get() {
    static Workers workers;
    return workers;
  }

  void Add(std::shared_ptr<HttpRequest::State> state) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(state));
      running_.push_back(queue_.back());
    }
    wake_.notify_one();
  }

  ~Workers() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      for (auto& weak : running_)
        if (auto state = weak.lock()) state->abort = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    curl_global_cleanup();
  }

 private:
  static constexpr int kThreads = 4;

  Workers() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
  }

  void Run() {
    for (;;) {
      std::shared_ptr<HttpRequest::State> state;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        state = std::move(queue_.front());
        queue_.pop_front();
        std::erase_if(running_, [](const auto& weak) { return weak.expired(); });
      }
      Answer answer = Fetch(*state);
      MainThreadDispatcher::Post([state, answer = std::move(answer)]() mutable {
        state->error = std::move(answer.error);
        state->responseCode = answer.responseCode;
        state->body = std::move(answer.body);
        state->done = true;
      });
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<HttpRequest::State>> queue_;
  std::vector<std::weak_ptr<HttpRequest::State>> running_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url, size_t maxBodyBytes) {
  HttpRequest request;
  request.state_ = std::make_shared<State>();
  request.state_->url = std::move(url);
  request.state_->maxBodyBytes = maxBodyBytes;
  if (Lockstep::on()) {
    // Lockstep runs are offline, so every run gets the same answer on the same frame.
    MainThreadDispatcher::Post([state = request.state_] {
      state->error = "offline: lockstep runs make no requests";
      state->done = true;
    });
    return request;
  }
  Workers::Get().Add(request.state_);
  return request;
}

bool HttpRequest::isDone() const { return state_ && state_->done; }
const std::string& HttpRequest::error() const { return state_ ? state_->error : Empty(); }
long HttpRequest::responseCode() const { return state_ ? state_->responseCode : 0; }
const std::string& HttpRequest::text() const { return state_ ? state_->body : Empty(); }
const std::string& HttpRequest::url() const { return state_ ? state_->url : Empty(); }

std::vector<uint8_t> HttpRequest::bytes() const {
  const std::string& body = text();
  return {body.begin(), body.end()};
}

void HttpRequest::Abort() {
  if (state_) state_->abort = true;
}

void Http::SetCaBundle(std::filesystem::path file) {
  std::lock_guard lock(settings().mutex);
  settings().caBundle = std::move(file);
}

std::filesystem::path Http::caBundle() {
  std::lock_guard lock(settings().mutex);
  return settings().caBundle;
}

void Http::SetTransferTimeout(long seconds) {
  std::lock_guard lock(settings().mutex);
  settings().timeoutSeconds = seconds;
}

bool Http::InternetReachable() {
  if (Lockstep::on()) return false;
  {
    std::lock_guard lock(settings().mutex);
    if (settings().reachable) return *settings().reachable;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    reachable = a->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable;
}

void Http::SetReachabilityOverride(std::optional<bool> reachable) {
  std::lock_guard lock(settings().mutex);
  settings().reachable = reachable;
}

}  // namespace eng
