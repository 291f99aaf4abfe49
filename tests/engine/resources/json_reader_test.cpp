// The checked JSON reader: values of the wrong type or out of range are one fault naming the file
// and the key path and leave the default; the preview of a rejected value stays short however
// deep or long the value; the nesting scan and the depth-limited parse.
#include "engine/resources/json_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

using eng::JsonReader;
using nlohmann::json;

namespace {

class JsonReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Debug::SetCapture(true); }
    void TearDown() override { eng::Debug::SetCapture(false); }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

/// "[[[...1...]]]" nested `depth` deep.
std::string Nested(size_t depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

}  // namespace

TEST_F(JsonReaderTest, EachReadChecksTypeAndRangeAndKeepsTheDefaultOnAFault) {
    const json doc = json::parse(R"({"n": 7, "big": 3000000000, "frac": 2.5, "neg": -3,
        "f": 0.25, "huge": 1e300, "s": "x", "b": true, "long": "abcdefghij", "o": {"k": [1, "y"]}})");
    JsonReader r(doc, "tables/t.json");
    int i = -1;
    float f = -1;
    bool b = false;
    std::string s = "default";
    struct Case {
        const char* what;
        std::function<bool()> read;  // true when the read and the value left behind are right
        std::string fault;           // a part of the one error expected; empty for none
    };
    const Case cases[] = {
        {"int", [&] { return r["n"].Read(i, 0, 10) && i == 7; }, ""},
        {"int beyond int", [&] { return !r["big"].Read(i) && i == 7; },
         "tables/t.json: big: expected a whole number from -2147483648 to 2147483647, got "
         "3000000000"},
        {"fraction as int", [&] { return !r["frac"].Read(i) && i == 7; }, "got 2.5"},
        {"below the minimum", [&] { return !r["neg"].Read(i, 0, 10) && i == 7; },
         "neg: expected a whole number from 0 to 10, got -3"},
        {"text as int", [&] { return !r["s"].Read(i) && i == 7; }, "s: expected a whole number"},
        {"float", [&] { return r["f"].Read(f, 0, 1) && f == 0.25f; }, ""},
        {"whole number as float", [&] { return r["n"].Read(f) && f == 7.f; }, ""},
        {"beyond a float", [&] { return !r["huge"].Read(f) && f == 7.f; },
         "huge: expected a number, got 1e+300"},
        {"above the maximum", [&] { return !r["n"].Read(f, 0, 1) && f == 7.f; },
         "n: expected a number from 0 to 1, got 7"},
        {"bool", [&] { return r["b"].Read(b) && b; }, ""},
        {"number as bool", [&] { return !r["n"].Read(b) && b; },
         "n: expected true or false, got 7"},
        {"text", [&] { return r["s"].Read(s) && s == "x"; }, ""},
        {"text too long", [&] { return !r["long"].Read(s, 4) && s == "x"; },
         "long: expected a text of at most 4 bytes"},
        {"nested path", [&] { return !r["o"]["k"][1].Read(i) && i == 7; },
         "tables/t.json: o.k[1]: expected a whole number"},
        {"object as list", [&] { return !r["o"].ExpectArray(); },
         "o: expected a list, got {\"k\":[1,\"y\"]}"},
        {"absent: no fault",
         [&] { return !r["missing"].Read(i) && !r["o"]["k"][5].Read(i) && i == 7; }, ""},
        {"member of a non-object is absent",
         [&] { return !r["n"]["x"].exists() && !r["n"]["x"].Read(i); }, ""},
        {"required and missing", [&] { return !r["missing"].Require(); },
         "tables/t.json: missing: missing"},
    };
    int expectedFaults = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.read());
        auto errors = Errors();
        if (c.fault.empty()) {
            EXPECT_TRUE(errors.empty());
            continue;
        }
        ++expectedFaults;
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.fault), std::string::npos) << errors[0];
    }
    EXPECT_EQ(r.faults(), expectedFaults);  // counted across every reader taken from `r`
}

TEST_F(JsonReaderTest, AFaultIsLoggedOnceAReadingButCountedEachTime) {
    eng::Resources::SetRoots(eng::Resources::Roots().base, eng::Resources::Roots().overlay);
    const json doc = json::parse(R"({"left": "x"})");
    float v = 0;
    JsonReader r(doc, "ui/slices.json");
    for (int round = 0; round < 3; ++round) EXPECT_FALSE(r["left"].Read(v));
    EXPECT_EQ(r.faults(), 3);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{"ui/slices.json: left: expected a number, got \"x\""});
    // Another reading of the document says it again, with what follows from it.
    EXPECT_FALSE(JsonReader(doc, "ui/slices.json").Noting("the entry is left out")["left"].Read(v));
    EXPECT_EQ(Errors(), std::vector<std::string>{"ui/slices.json: left: expected a number, got "
                                                 "\"x\"; the entry is left out"});
    // The same document read again in the next scene says nothing new, until the asset folders
    // change.
    EXPECT_FALSE(JsonReader(doc, "ui/slices.json")["left"].Read(v));
    EXPECT_TRUE(Errors().empty());
    eng::Resources::SetRoots(eng::Resources::Roots().base, eng::Resources::Roots().overlay);
    EXPECT_FALSE(JsonReader(doc, "ui/slices.json")["left"].Read(v));
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(JsonReaderTest, MembersAreVisitedInOrderWithTheirPaths) {
    const json doc = json::parse(R"({"a": {"x": 1}, "b": 2})");
    std::vector<std::string> paths;
    JsonReader(doc, "f")["a"].ForEachMember([&](const std::string& key, const JsonReader& m) {
        paths.push_back(key + "=" + m.path());
    });
    JsonReader(doc, "f")["b"].ForEachMember(
        [&](const std::string&, const JsonReader&) { paths.push_back("not an object"); });
    EXPECT_EQ(paths, std::vector<std::string>{"x=a.x"});
}

TEST(JsonPreview, StaysShortWhateverTheValue) {
    // Built by the parser (its build is iterative), never copied: a copy recurses.
    const json deep = json::parse(Nested(100000));
    const json text = std::string(1000, 'z'), list = std::vector<int>(1000, 7);
    // A cut never splits a UTF-8 sequence: 58 bytes of 'a' after the quote, then a 2-byte letter.
    const json utf8 = std::string(58, 'a') + "\xc3\xa9xyz";
    const json small = json::parse(R"({"a":[1,2]})"), number = 42;
    struct Case {
        const char* what;
        const json* value;
        std::string preview;
    };
    const Case cases[] = {
        {"scalar", &number, "42"},
        {"short object", &small, R"({"a":[1,2]})"},
        {"100000 deep", &deep, std::string(60, '[') + "..."},
        {"long text", &text, "\"" + std::string(59, 'z') + "..."},
        {"long list", &list, "[7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7..."},
        {"utf-8", &utf8, "\"" + std::string(58, 'a') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::JsonPreview(*c.value), c.preview);
    }
}

TEST(JsonDepth, TheScanCountsBracketsOutsideTexts) {
    EXPECT_EQ(eng::JsonNestingDepth("1"), 0u);
    EXPECT_EQ(eng::JsonNestingDepth(R"({"a": [1, {"b": []}]})"), 4u);
    EXPECT_EQ(eng::JsonNestingDepth(R"(["[[[[", "\"{{{"])"), 1u);
    EXPECT_EQ(eng::JsonNestingDepth(Nested(100000), 64), 65u);  // stops past the limit
}

TEST(JsonDepth, ADocumentDeeperThanTheLimitIsRefusedBeforeParsing) {
    json doc;
    EXPECT_EQ(eng::ParseJsonDocument(Nested(eng::kMaxJsonDepth), &doc), "");
    EXPECT_TRUE(doc.is_array());
    for (size_t depth : {eng::kMaxJsonDepth + 1, size_t(100000)}) {
        SCOPED_TRACE(depth);
        json out = 5;
        EXPECT_EQ(eng::ParseJsonDocument(Nested(depth), &out), "nested deeper than 64");
        EXPECT_EQ(out, 5);
    }
    EXPECT_NE(eng::ParseJsonDocument("{\"a\": ", &doc).find("parse error"), std::string::npos);
}
