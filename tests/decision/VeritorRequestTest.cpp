#include "decision/VeritorRequest.h"

#include "base/Json.h"
#include "decision/HostName.h"
#include "decision/Questions.h"
#include "domain/ServiceHosts.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>

namespace quorl::test {
namespace {

using OptionalText = std::optional<std::string>;

// The sentence with which a body is refused; empty where it is written.
std::string refusalOf(std::string_view state, const std::vector<DecisionQuestion>& questions) {
    try {
        (void)Veritor::requestBody(state, "zun-1", questions);
        return "";
    } catch (const StoreError& error) {
        return error.message();
    }
}

TEST(VeritorURL, ABlankEndpointIsThatOfTheProvidersOwnService) {
    for (const char* const blank : {"", " \n\t"}) {
        EXPECT_EQ(Veritor::url(blank, ProviderKind::zun),
                  std::string(ServiceHosts::decisionAPI) + "/v1/veritor");
        EXPECT_EQ(Veritor::url(blank, ProviderKind::openAIDecisions),
                  std::string(ServiceHosts::openAIAPI) + "/decisions");
        EXPECT_EQ(Veritor::url(blank, ProviderKind::veritor), OptionalText());
        EXPECT_EQ(Veritor::url(blank, ProviderKind::nuvel), OptionalText());
    }
}

TEST(VeritorURL, TheEndpointMayBeTheHostTheBaseOrTheFullPath) {
    for (const char* const given :
         {"https://api.example", "https://api.example/", " https://api.example/v1\n",
          "https://api.example/v1///", "https://api.example/v1/veritor", "https://api.example/v1/veritor//",
          "api.example", "api.example/v1/"})
        EXPECT_EQ(Veritor::url(given, ProviderKind::zun), "https://api.example/v1/veritor") << given;
}

TEST(VeritorURL, OpenAIsDecisionsHaveAPathOfTheirOwn) {
    for (const char* const given : {"https://api.example", "https://api.example/v1/",
                                    "https://api.example/v1/decisions/", "api.example"})
        EXPECT_EQ(Veritor::url(given, ProviderKind::openAIDecisions), "https://api.example/v1/decisions")
            << given;
    EXPECT_EQ(Veritor::url("https://api.example/v1/veritor", ProviderKind::openAIDecisions),
              "https://api.example/v1/veritor/v1/decisions");
    EXPECT_EQ(Veritor::url("https://api.example/v1/decisions", ProviderKind::veritor),
              "https://api.example/v1/decisions/v1/veritor");
}

TEST(VeritorURL, KeepsASchemeAPortAndAnyOtherPath) {
    EXPECT_EQ(Veritor::url("http://127.0.0.1:8000", ProviderKind::nuvel), "http://127.0.0.1:8000/v1/veritor");
    EXPECT_EQ(Veritor::url("http://[::1]:8000", ProviderKind::veritor), "http://[::1]:8000/v1/veritor");
    EXPECT_EQ(Veritor::url("localhost:8000/a/veritor", ProviderKind::veritor),
              "https://localhost:8000/a/veritor");
    EXPECT_EQ(Veritor::url("https://api.example/V1", ProviderKind::veritor),
              "https://api.example/V1/v1/veritor");
}

TEST(VeritorURL, ATextWithoutAHostOrWithBlanksIsNone) {
    for (const char* const given : {"///", "a b", "https://a b/v1", "https://a\nb", "https:///v1", "a\x7f"})
        EXPECT_EQ(Veritor::url(given, ProviderKind::veritor), OptionalText()) << given;
}

TEST(HostName, IsWhatStandsBetweenSchemeAndPath) {
    EXPECT_EQ(findHostName("https://user:pass@Api.Example:8443/a?b#c"), "Api.Example");
    EXPECT_EQ(findHostName("https://api.example?x"), "api.example");
    for (const char* const none :
         {"", "api.example", "://a", "/a://b", "https://", "https://a:b", "http://[::1]/"})
        EXPECT_EQ(findHostName(none), std::nullopt) << none;
}

TEST(VeritorRequestBody, HoldsTheStateAsGivenTheWireFormAndTheTrimmedModel) {
    auto noul = makeNoul();
    noul.yesMeans = "No risk.";

    EXPECT_EQ(
        Veritor::requestBody(" A parcel/late\n", " zun-1 ", {makeScore(), noul}),
        R"({"model":"zun-1","questions":{"how_urgent_is_it":{"criteria":["low","high"],)"
        R"("instructions":"How urgent is it?","type":"score"},"is_it_safe":{"criteria":{"true":"No risk."},)"
        R"("instructions":"Is it safe?","type":"noul"}},"state":" A parcel/late\n"})");
}

TEST(VeritorRequestBody, ABlankModelIsLeftOut) {
    const auto body = Json::parseObject(Veritor::requestBody("A parcel is late.", " \n", {makeNoul()}));

    ASSERT_TRUE(body);
    EXPECT_FALSE(body->contains("model"));
    EXPECT_EQ(body->size(), 2u);
}

TEST(VeritorRequestBody, TheFirstProblemIsThrown) {
    EXPECT_EQ(refusalOf(" ", {}), "Write the state this decision is about.");
    EXPECT_EQ(refusalOf("A parcel is late.", {}), "Add a question.");
    EXPECT_EQ(refusalOf("A parcel is late.", {makeChoice({"Only"})}), "A choice needs at least two options.");
    EXPECT_EQ(refusalOf("A parcel is late.", {makeChoice()}), "");
}

TEST(VeritorRequestBody, WhatIsNoUTF8CannotBeEncoded) {
    EXPECT_EQ(refusalOf("A parcel \xff", {makeNoul()}), "Couldn't encode the request.");
}

} // namespace
} // namespace quorl::test
