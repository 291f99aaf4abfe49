// SDL's clipboard once the video subsystem is up, as the window has it (the dummy driver keeps a
// clipboard of its own).
#include <string>

#include "engine/sdl/sdl_clipboard.h"
#include "engine/sdl/sdl_test_util.h"

namespace eng::testing {
namespace {

using SdlClipboardTest = SdlTest;

TEST_F(SdlClipboardTest, TextPutOnTheClipboardIsReadBackWhole) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlClipboard clipboard;
    const std::string code = "FS1AbC-_09" + std::string(380, 'x') + "é✓";
    ASSERT_TRUE(clipboard.SetText(code));
    EXPECT_EQ(clipboard.Text(), code);
    ASSERT_TRUE(clipboard.SetText("second"));
    EXPECT_EQ(clipboard.Text(), "second");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace eng::testing
