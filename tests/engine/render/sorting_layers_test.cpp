// The sorting layer table: order, unknown names and the Default layer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace rendertest {
namespace {

using eng::SortingLayers;
using ::testing::ElementsAre;

class SortingLayersTest : public RenderTest {};

TEST_F(SortingLayersTest, NamesAreIndexedBottomFirst) {
    EXPECT_THAT(SortingLayers::Names(), ElementsAre("Default"));
    SortingLayers::Set({"Default", "Board", "Tray", "Effects"});
    EXPECT_EQ(SortingLayers::Index("Default"), 0);
    EXPECT_EQ(SortingLayers::Index("Board"), 1);
    EXPECT_EQ(SortingLayers::Index("Effects"), 3);
    EXPECT_TRUE(SortingLayers::Has("Tray"));
    EXPECT_FALSE(SortingLayers::Has("tray")) << "names are case-sensitive";
    SortingLayers::Reset();
    EXPECT_THAT(SortingLayers::Names(), ElementsAre("Default"));
    EXPECT_FALSE(SortingLayers::Has("Board"));
}

TEST_F(SortingLayersTest, UnknownNameWarnsOnceAndCountsAsDefault) {
    // Default sits at 1 here on purpose: a lookup that simply returned 0 for unknown names would
    // give Background and fail.
    SortingLayers::Set({"Background", "Default", "Front"});
    eng::Debug::SetCapture(true);
    EXPECT_EQ(SortingLayers::Index("Nope"), 1);
    EXPECT_EQ(SortingLayers::Index("Nope"), 1);
    EXPECT_EQ(SortingLayers::Index("Other"), 1);
    auto lines = eng::Debug::TakeCaptured();
    // Three lookups give two warnings, one for "Nope" and one for "Other". The repeated "Nope" is
    // silent, so a renderer with a wrong name does not flood the log.
    ASSERT_EQ(lines.size(), 2u) << "one warning per unknown name";
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("Nope"), std::string::npos);
}

TEST_F(SortingLayersTest, BadTablesAreRepaired) {
    eng::Debug::SetCapture(true);
    // Default is missing from this list and is put at the front. Of the two "Board" entries one is
    // kept. Adding Default logs nothing, so the two lines come from the dropped names.
    SortingLayers::Set({"Board", "", "Tray", "Board"});
    EXPECT_THAT(SortingLayers::Names(), ElementsAre("Default", "Board", "Tray"));
    EXPECT_EQ(eng::Debug::TakeCaptured().size(), 2u) << "the empty and the repeated name";
}

TEST_F(SortingLayersTest, VersionChangesWithTheTable) {
    auto v0 = SortingLayers::Version();
    SortingLayers::Set({"A"});
    auto v1 = SortingLayers::Version();
    SortingLayers::Reset();
    // Only neighbouring versions are compared. After the Reset the names match those at v0, but
    // nothing here requires the number to return to v0, so a version tells of a change and does
    // not identify a table.
    EXPECT_NE(v0, v1);
    EXPECT_NE(v1, SortingLayers::Version());
}

}  // namespace
}  // namespace rendertest
