#pragma once

#include <filesystem>

typedef struct x509_store_st X509_STORE;

namespace eng::http_detail {

// The certificate authorities the client trusts, read once per bundle file and shared by every
// transfer: parsing the system's bundle costs far more than a request, and on one core the
// worker that does it competes with the main thread. Read lazily, by the first transfer that
// needs it, on a worker thread. An empty path means curl's own default bundle and folder.
// Returns a reference the caller releases with X509_STORE_free (null when nothing could be read).
X509_STORE* SharedTrustStore(const std::filesystem::path& bundle);

}  // namespace eng::http_detail
