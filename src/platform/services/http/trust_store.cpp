#include "platform/services/http/trust_store.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <mutex>

namespace eng::http_detail {
namespace {

struct Cached {
  std::mutex mutex;
  std::filesystem::path bundle;
  X509_STORE* store = nullptr;
};

Cached& cached() {
  static Cached c;
  return c;
}

X509_STORE* Load(const std::filesystem::path& bundle) {
  X509_STORE* store = X509_STORE_new();
  if (!store) return nullptr;
  // As curl sets up its own store: an authority in the bundle ends the chain.
  X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
  if (!bundle.empty()) {
    X509_STORE_load_file(store, bundle.c_str());
    return store;
  }
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  if (curl->cainfo) X509_STORE_load_file(store, curl->cainfo);
  if (curl->capath) X509_STORE_load_path(store, curl->capath);
  return store;
}

}  // namespace

X509_STORE* SharedTrustStore(const std::filesystem::path& bundle) {
  Cached& c = cached();
  std::lock_guard lock(c.mutex);  // a second worker waits for the first one's reading
  if (!c.store || c.bundle != bundle) {
    if (c.store) X509_STORE_free(c.store);
    c.store = Load(bundle);
    c.bundle = bundle;
  }
  if (c.store) X509_STORE_up_ref(c.store);
  return c.store;
}

}  // namespace eng::http_detail
