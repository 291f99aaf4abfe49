// The SDK's messages are outside input: the decoder's rules, and messages of every wrong shape
// reaching a bridge in a state where any accepted message would change something.
#include <gtest/gtest.h>

#include <string>

#include "ads/bridge/bridge_fixture.h"
#include "ads/callback_info.h"

namespace {

// ---- the decoder ----

TEST(CallBackInfoDecode, ReadsTheThreeTextMembers) {
    auto info = CallBackInfo::Decode(R"({"type":"40","param":"123","msg":"ok"})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, "40");
    EXPECT_EQ(info->param, "123");
    EXPECT_EQ(info->msg, "ok");
}

// An absent member and one of the wrong type are treated differently: an absent key leaves its
// text empty, while a present key with a non-text value refuses the whole message.
TEST(CallBackInfoDecode, MissingMembersStayEmptyAndOthersAreIgnored) {
    // The numeric "type" sits inside "other", so it is neither read as the message's type nor a
    // reason to refuse it.
    auto info = CallBackInfo::Decode(R"({"param":"5","other":{"type":1}})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, "");
    EXPECT_EQ(info->param, "5");
    EXPECT_EQ(info->msg, "");
    EXPECT_TRUE(CallBackInfo::Decode("{}"));
}

TEST(CallBackInfoDecode, RefusesEverythingElse) {
    const char* refused[] = {
        "",
        "not json",
        "[]",
        R"(["type","40"])",
        R"("{\"type\":\"40\"}")",
        "42",
        "null",
        "true",
        R"({"type":40,"param":"5"})",
        R"({"type":"40","param":5})",
        R"({"type":"40","param":"5","msg":null})",
        R"({"type":"40","param":"5","msg":{}})",
        R"({"type":["40"],"param":"5"})",
        R"({"type":"40","param":"5")",
        R"({"type":"40","param":"5"} trailing)",
        R"({"type":"40","param":"5"}{})",
        "{'type':'40'}",
        "{\"type\":\"4\xff\"}",  // not UTF-8
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CallBackInfo::Decode(text));
    }
}

TEST_F(BridgeFixture, AWrongTypedMemberIsReportedByItsKeyAndQuotedShort) {
    std::string deep = "1";
    // Each round adds 103 characters and one array level, so the value ends 60 levels deep and
    // 6181 characters long: shallow enough to be parsed, far too long to be quoted whole in a log
    // line.
    for (int i = 0; i < 60; ++i) deep = "[" + deep + "," + std::string(100, '7') + "]";
    EXPECT_FALSE(CallBackInfo::Decode(R"({"type":"40","param":)" + deep + "}"));
    const auto lines = LogLinesWith("SDK message");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the start, so the line has to begin with this
    // prefix, which names the offending key.
    EXPECT_EQ(lines[0].rfind("SDK message: param: expected a text", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("; the message is ignored"), std::string::npos);
    EXPECT_LT(lines[0].size(), 200u) << lines[0];

    // Nested past the reader's depth limit: refused before it is parsed.
    std::string tooDeep = "1";
    // The brackets are balanced again below, so the text is well formed and its depth is the only
    // reason to refuse it.
    for (int i = 0; i < 100000; ++i) tooDeep = "[" + tooDeep;
    tooDeep += std::string(100000, ']');
    EXPECT_FALSE(CallBackInfo::Decode(R"({"type":"40","param":"5","msg":)" + tooDeep + "}"));
}

TEST(CallBackInfoDecode, KeepsTextsAsTheyAre) {
    auto info = CallBackInfo::Decode(R"({"type":"%s%n","param":"..\/etc","msg":"\u5e7f\u544a"})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->type, "%s%n");
    EXPECT_EQ(info->param, "../etc");
    EXPECT_EQ(info->msg, "广告");
}

// ---- malformed messages at the bridge ----

class MalformedMessages : public BridgeFixture {
  protected:
    /// A bridge in which every accepted message would show: a reward requested and completed,
    /// one banner retry made.
    QVRBridge* Primed() {
        Record();
        QVRBridge* b = MakeBridge();
        b->ShowRewardVideo(5);
        b->isComplete = true;
        // A count of 1 lets a change show in both directions: a banner failure takes it to 2,
        // since fewer than two retries were made, and a shown banner takes it back to 0.
        b->errorLoadBannerCount = 1;
        eng::Device::SetActivity(nullptr);
        return b;
    }
};

// For each message, the family code whose well-formed message would change something.
struct Method {
    const char* name;
    // A method is listed twice where two codes lead to different effects: onAdClose "60" uses up
    // the completed flag, while "30" raises an event.
    const char* liveType;
};
constexpr Method kMethods[] = {
    {"onAdReady", "40"}, {"onAdShow", "20"},   {"onAdComplete", "40"}, {"onAdClose", "60"},
    {"onAdClose", "30"}, {"onAdFailed", "40"}, {"onAdFailed", "20"},   {"onAdClick", "40"},
};

/// A message text built around the live code T.
std::string Shape(const std::string& pattern, const std::string& t) {
    std::string out = pattern;
    // The search starts again from the front after each replacement, so t must not contain "{T}"
    // itself or the loop would not end. With t "40", the pattern "{T}0" becomes "400".
    for (size_t at; (at = out.find("{T}")) != std::string::npos;) out.replace(at, 3, t);
    return out;
}

TEST_F(MalformedMessages, ChangeNothing) {
    // The shapes go wrong in turn at the whole text, a member's type, the number in param and the
    // family code. 2147483648 and -2147483649 lie one step outside the int32 range, and "{T}0" and
    // " {T}" check that a code has to match exactly.
    const char* shapes[] = {
        "not json",
        "",
        R"([{"type":"{T}","param":"5"}])",
        R"("{\"type\":\"{T}\",\"param\":\"5\"}")",
        R"({"type":{T},"param":"5"})",
        R"({"type":"{T}","param":5})",
        R"({"type":"{T}","param":"5","msg":3})",
        R"({"type":"{T}","param":null})",
        R"({"type":"{T}"})",
        R"({"type":"{T}","param":""})",
        R"({"type":"{T}","param":"5x"})",
        R"({"type":"{T}","param":" 5"})",
        R"({"type":"{T}","param":"+5"})",
        R"({"type":"{T}","param":"5.0"})",
        R"({"type":"{T}","param":"0x10"})",
        R"({"type":"{T}","param":"2147483648"})",
        R"({"type":"{T}","param":"-2147483649"})",
        R"({"type":"{T}","param":"99999999999999999999999999999"})",
        R"({"type":"{T}","param":"5")",
        R"({"type":"{T}0","param":"5"})",
        R"({"type":" {T}","param":"5"})",
        R"({"type":"","param":"5"})",
        R"({"param":"5"})",
    };
    for (const Method& m : kMethods) {
        for (const char* shape : shapes) {
            const std::string text = Shape(shape, m.liveType);
            SCOPED_TRACE(std::string(m.name) + " " + text);
            raised.clear();
            QVRBridge* b = Primed();
            Deliver(m.name, text);
            runner.Seconds(1.2);  // a retry started by mistake would have run
            EXPECT_TRUE(raised.empty());
            EXPECT_TRUE(b->isRequestReward);
            EXPECT_TRUE(b->isComplete);
            EXPECT_EQ(b->errorLoadBannerCount, 1);
            // Each pair of method and shape gets its own bridge. The statics are reset as well,
            // because a bridge that finds another one marked as loaded destroys itself.
            eng::DestroyImmediate(b->gameObject());
            QVRBridge::ResetStatics();
        }
    }
}

TEST_F(MalformedMessages, TheWellFormedMessagesDoChangeThePrimedState) {
    // The other half of the table above: the same state does react to each live code.
    for (const Method& m : kMethods) {
        SCOPED_TRACE(m.name + std::string(" ") + m.liveType);
        raised.clear();
        QVRBridge* b = Primed();
        Deliver(m.name, Json(m.liveType, "5"));
        runner.Seconds(1.2);
        // Not every reaction is an event. onAdShow "20" only resets the retry count, onAdClose
        // "60" only clears isComplete, and onAdFailed "20" only raises the count, after the wait
        // of one second.
        const bool changed = !raised.empty() || !b->isRequestReward || !b->isComplete ||
                             b->errorLoadBannerCount != 1;
        // onAdClick is the exception: even its well-formed message leaves the state alone, so for
        // it the expected result is no change.
        EXPECT_EQ(changed, std::string(m.name) != "onAdClick");
        eng::DestroyImmediate(b->gameObject());
        QVRBridge::ResetStatics();
    }
}

TEST_F(MalformedMessages, AreLoggedWithoutTheirText) {
    Primed();
    // The param is no number, so the message is refused. Its one log line must not repeat the
    // param, whose percent signs would act as directives in a format string.
    Deliver("onAdFailed", R"({"type":"40","param":"%n%n%s"})");
    const auto lines = LogLinesWith("QVRBridge");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("%n"), std::string::npos);
}

}  // namespace
