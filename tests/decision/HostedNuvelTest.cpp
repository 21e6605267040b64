#include "decision/HostedNuvel.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

TEST(HostedNuvel, IsTheHostedHostOrTheDomainAboveIt) {
    for (const char* endpoint :
         {"api.nuvel.example", "nuvel.example", " https://api.nuvel.example/v1/veritor \n",
          "HTTPS://API.NUVEL.EXAMPLE", "http://nuvel.example:8443?query", "api.nuvel.example/v1",
          "https://user:pass@api.nuvel.example#top", "api.nuvel.example:443"})
        EXPECT_TRUE(Veritor::isHostedNuvel(endpoint)) << endpoint;
}

TEST(HostedNuvel, IsNoOtherHost) {
    for (const char* endpoint :
         {"", " \n", "http://127.0.0.1:8000", "https://serve.nuvel.example", "https://api.nuvel.example.evil",
          "https://evil/api.nuvel.example", "https://evil?://api.nuvel.example",
          "evil/x?u=https://api.nuvel.example", "https://api.nuvel.example@evil",
          "https://api.nuvel.example:port", "https://", "://api.nuvel.example", "http://[::1]:8000",
          "https://xapi.nuvel.example"})
        EXPECT_FALSE(Veritor::isHostedNuvel(endpoint)) << endpoint;
}

TEST(HostedNuvel, TheMessageOpensWithTheHost) {
    EXPECT_EQ(
        Veritor::hostedKeyMessage(),
        "api.nuvel.example is Nuvel Studio’s hosted API, so it requires a key. In Models, paste an nvk_live_ "
        "key "
        "and click Save credentials. For the open-source model, run nuvel-serve and set the base URL to "
        "http://127.0.0.1:8000.");
}

} // namespace
} // namespace quorl::test
