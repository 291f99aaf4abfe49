// The clipboard behind Device: the recording default, a replaced clipboard and a refused one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/device.h"

namespace eng {
namespace {

// Checks text copied and read through Device's static calls against whichever clipboard is
// installed. That clipboard is shared by the whole process, so the fixture resets Device before
// and after each test. Tests reach the default recorder through Device to inspect its log or
// switch it off, or install their own clipboard in its place.
class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
};

TEST_F(ClipboardTest, TheRecordingClipboardGivesBackTheLastTextAndRemembersEveryOne) {
    RecordingClipboard* rec = Device::recordingClipboard();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Device::ClipboardText(), "");  // nothing copied yet
    EXPECT_TRUE(Device::SetClipboardText("FS1abc"));
    EXPECT_TRUE(Device::SetClipboardText("FS1-é✓"));
    EXPECT_EQ(Device::ClipboardText(), "FS1-é✓");
    EXPECT_EQ(rec->written(), (std::vector<std::string>{"FS1abc", "FS1-é✓"}));
    // Both ClipboardText calls count, including the first, which found nothing.
    EXPECT_EQ(rec->reads(), 2);
}

TEST_F(ClipboardTest, AClipboardThatCannotBeUsedRefusesWritesAndReadsEmpty) {
    Device::SetClipboardText("before");
    Device::recordingClipboard()->SetAvailable(false);
    EXPECT_FALSE(Device::SetClipboardText("lost"));
    EXPECT_EQ(Device::ClipboardText(), "");
    Device::recordingClipboard()->SetAvailable(true);
    EXPECT_EQ(Device::ClipboardText(), "before");  // the refused write changed nothing
}

TEST_F(ClipboardTest, AReplacedClipboardTakesTheCallsUntilNullOrResetRestoresAFreshRecorder) {
    struct Fixed : Clipboard {
        std::string text = "system";
        int sets = 0;
        bool SetText(const std::string& t) override {
            ++sets;
            text = t;
            return true;
        }
        std::string Text() override { return text; }
    };
    // Held here too, so its count can be read and it can be installed again after null drops it.
    auto fixed = std::make_shared<Fixed>();
    // Goes to the first recorder, so it must not add to the count in fixed.
    Device::SetClipboardText("recorded");
    Device::SetClipboard(fixed);
    EXPECT_EQ(Device::recordingClipboard(), nullptr);
    EXPECT_EQ(Device::ClipboardText(), "system");
    EXPECT_TRUE(Device::SetClipboardText("code"));
    EXPECT_EQ(fixed->sets, 1);
    EXPECT_EQ(&Device::clipboard(), fixed.get());

    Device::SetClipboard(nullptr);
    ASSERT_NE(Device::recordingClipboard(), nullptr);
    EXPECT_EQ(Device::ClipboardText(), "");  // a fresh one, not the first recorder
    // Installed again so that Reset has a replacement to drop; after null alone the last check
    // would pass without it.
    Device::SetClipboard(fixed);
    Device::Reset();
    EXPECT_NE(Device::recordingClipboard(), nullptr);
}

}  // namespace
}  // namespace eng
