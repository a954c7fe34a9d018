#include <gtest/gtest.h>
#include <openssl/x509_vfy.h>


#include "platform/engine.h"
#include "platform/services.h"
#include "platform/services/http/trust_store.h"
#include "support/local_https_server.h"
#include "support/test_certs.h"
#include "support/wait.h"

namespace eng {
namespace {

using test::LocalHttpsServer;

// The trusted server, or the rogue one with the self-signed certificate.
LocalHttpsServer MakeServer(const test::TestCertificates& certs, bool rogue = false) {
  return LocalHttpsServer(rogue ? certs.rogueCert() : certs.serverCert(), rogue ? certs.rogueKey() : certs.serverKey(),
                          {{"/hello", "hi there"}, {"/bytes", std::string("\x89PNG\0\x01\xff", 7)}});
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    certs_ = test::MakeTestCertificates();
    Http::SetCaBundle(certs_.ca());
    MainThreadDispatcher::Clear();
  }
  void TearDown() override { Http::SetCaBundle({}); }

  // Steps frames until the request lands, the way a routine waiting on isDone() would see it.
  bool RunUntilDone(Engine& engine, const HttpRequest& request) {
    return test::StepFramesUntil(engine, [&] { return request.isDone(); });
  }

  test::TestCertificates certs_;
};

class Fetcher : public Component {
 public:
  std::string url, text;
  bool finished = false;
  void Start() override { StartRoutine(Fetch()); }
  Routine Fetch() {
    HttpRequest request = HttpRequest::Get(url);
    co_await WaitUntil{[&] { return request.isDone(); }};
    text = request.error().empty() ? request.text() : "error: " + request.error();
    finished = true;
  }
};

TEST_F(HttpClientTest, RoutineWaitsForTextAndBytesFromATrustedServer) {
  LocalHttpsServer server = MakeServer(certs_);
  Engine engine;
  auto& fetcher = engine.scene().CreateObject("Fetcher").AddComponent<Fetcher>();
  fetcher.url = server.Url("/hello");
  ASSERT_TRUE(test::StepFramesUntil(engine, [&] { return fetcher.finished; }));
  EXPECT_EQ(fetcher.text, "hi there");

  HttpRequest bytes = HttpRequest::Get(server.Url("/bytes"));
  EXPECT_FALSE(bytes.isDone());  // lands only through the main thread's dispatcher
  ASSERT_TRUE(RunUntilDone(engine, bytes));
  EXPECT_EQ(bytes.bytes(), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 0xff}));
  EXPECT_EQ(bytes.responseCode(), 200);
}

TEST_F(HttpClientTest, FailuresCarryTheirErrorText) {
  LocalHttpsServer trusted = MakeServer(certs_);
  LocalHttpsServer rogue = MakeServer(certs_, true);
  Engine engine;
  struct Case {
    std::string name, url, errorPart;
    std::filesystem::path caBundle;
  };
  const Case cases[] = {
      {"missing page", trusted.Url("/nothing"), "404", certs_.ca()},
      {"self-signed server", rogue.Url("/hello"), "certificate", certs_.ca()},
      {"our authority unknown to the system", trusted.Url("/hello"), "certificate", {}},
      {"nothing listening", "https://127.0.0.1:1/hello", "onnect", certs_.ca()},
  };
  for (const Case& c : cases) {
    Http::SetCaBundle(c.caBundle);
    HttpRequest request = HttpRequest::Get(c.url);
    ASSERT_TRUE(RunUntilDone(engine, request)) << c.name;
    EXPECT_NE(request.error().find(c.errorPart), std::string::npos) << c.name << ": " << request.error();
    EXPECT_TRUE(c.name != "self-signed server" || request.text().empty()) << c.name;
  }
}

// The authorities are read once per bundle and shared by the transfers that follow; another
// bundle is read afresh, and requests keep their checks across the switch.
TEST_F(HttpClientTest, TheBundleIsReadOnceAndSharedUntilAnotherIsChosen) {
  X509_STORE* first = http_detail::SharedTrustStore(certs_.ca());
  X509_STORE* again = http_detail::SharedTrustStore(certs_.ca());
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  X509_STORE_free(first);
  X509_STORE_free(again);

  LocalHttpsServer trusted = MakeServer(certs_);
  Engine engine;
  HttpRequest before = HttpRequest::Get(trusted.Url("/hello"));
  ASSERT_TRUE(RunUntilDone(engine, before));
  EXPECT_EQ(before.text(), "hi there");
  Http::SetCaBundle(certs_.rogueCert());  // trusts only the rogue server now
  HttpRequest after = HttpRequest::Get(trusted.Url("/hello"));
  ASSERT_TRUE(RunUntilDone(engine, after));
  EXPECT_NE(after.error().find("certificate"), std::string::npos) << after.error();
  Http::SetCaBundle(certs_.ca());
  HttpRequest back = HttpRequest::Get(trusted.Url("/hello"));
  ASSERT_TRUE(RunUntilDone(engine, back));
  EXPECT_EQ(back.text(), "hi there");
}

// Only HTTPS is spoken: a plain URL, or a redirect from our server to a plain one, fails and the
// plain server never hears from us; a body over the request's cap fails and is dropped.
TEST_F(HttpClientTest, PlainUrlsAndOversizedBodiesAreRefused) {
  httplib::Server plain;
  int hits = 0;
  plain.Get("/hello", [&](const httplib::Request&, httplib::Response& response) {
    ++hits;
    response.set_content("plain", "text/plain");
  });
  const int plainPort = plain.bind_to_any_port("127.0.0.1");
  std::thread plainThread([&] { plain.listen_after_bind(); });
  while (!plain.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string plainUrl = "http://127.0.0.1:" + std::to_string(plainPort) + "/hello";

  LocalHttpsServer trusted(certs_.serverCert(), certs_.serverKey(),
                           {{"/big", std::string(20000, 'x')},
                            {"/small", std::string(16384, 'y')},
                            {"/to-plain", "", {}, plainUrl},
                            {"/to-https", "", {}, "/small"}});
  Engine engine;
  struct Case {
    std::string name, url;
    size_t cap;
    std::string errorPart;  // empty: succeeds
  };
  const Case cases[] = {
      {"plain url", plainUrl, HttpRequest::kSmallAnswerBytes, "Only HTTPS URLs are allowed"},
      {"plain url in capitals", "HTTP://127.0.0.1:" + std::to_string(plainPort) + "/hello", HttpRequest::kSmallAnswerBytes,
       "Only HTTPS URLs are allowed"},
      {"redirect to plain", trusted.Url("/to-plain"), HttpRequest::kSmallAnswerBytes, "rotocol"},
      {"redirect within https", trusted.Url("/to-https"), HttpRequest::kSmallAnswerBytes, ""},
      {"body over the cap", trusted.Url("/big"), HttpRequest::kSmallAnswerBytes, "Response larger than 16384 bytes"},
      {"body at the cap", trusted.Url("/small"), HttpRequest::kSmallAnswerBytes, ""},
      {"bigger cap", trusted.Url("/big"), HttpRequest::kCatalogueBytes, ""},
  };
  for (const Case& c : cases) {
    HttpRequest request = HttpRequest::Get(c.url, c.cap);
    ASSERT_TRUE(RunUntilDone(engine, request)) << c.name;
    if (c.errorPart.empty()) {
      EXPECT_EQ(request.error(), "") << c.name;
      EXPECT_FALSE(request.text().empty()) << c.name;
    } else {
      EXPECT_NE(request.error().find(c.errorPart), std::string::npos) << c.name << ": " << request.error();
      EXPECT_TRUE(request.text().empty()) << c.name;
    }
  }
  plain.stop();
  plainThread.join();
  EXPECT_EQ(hits, 0) << "nothing was sent in the clear";
}

TEST(HttpReachabilityTest, OverrideReplacesTheDeviceAnswer) {
  Http::SetReachabilityOverride(false);
  EXPECT_FALSE(Http::InternetReachable());
  Http::SetReachabilityOverride(true);
  EXPECT_TRUE(Http::InternetReachable());
  Http::SetReachabilityOverride(std::nullopt);
}

}  // namespace
}  // namespace eng
