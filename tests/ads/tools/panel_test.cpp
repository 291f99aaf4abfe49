// The notice panels: settings by channel, fitting the background to the tools canvas, colour,
// pictures, wording, insets, and reading the settings files.
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ads/qvr_panel.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tools_fixture.h"

namespace {

// Checks how a notice panel takes its settings: which entry a channel picks, how the chosen values
// reach the background, text and close button, and how JSON settings are read or refused. Most
// panel tests build settings with Config, pass them to MakeAgePanel, which wires a small tree
// under the tools canvas, and inspect the result, because the panel applies its settings while it
// wakes. A channel or screen size that matters therefore has to be set before the panel is made.
// The reading tests call QVRPanelConfig directly and check the captured error log, which is
// emptied each time it is read.
std::shared_ptr<const eng::Sprite> CodeSprite(int w, int h) {
    auto s = std::make_shared<eng::Sprite>();
    s->path = "test/sprite";
    s->width = w;
    s->height = h;
    return s;
}

// The four insets all differ, so a test that compares offsets would notice two sides being
// swapped. The close picture is not square for the same reason: width and height can't be
// exchanged unnoticed.
QVRPanelConfig Config(const std::string& content, int panelW = 900, int panelH = 1600) {
    QVRPanelConfig c;
    c.content = content;
    c.panel = CodeSprite(panelW, panelH);
    c.close = CodeSprite(64, 48);
    c.top = 100;
    c.bottom = 40;
    c.right = 30;
    c.left = 20;
    return c;
}

// An age notice wired as its template would be, under the tools canvas.
QVRAgeAppropriate* MakeAgePanel(QVRTools* tools, std::vector<QVRPanelConfig> configs,
                                QVRPanelConfig editorConfig) {
    // The scope ends when the function returns, after the pointers and settings below are
    // assigned, so the caller receives a panel that has already applied them. Without it, Awake
    // could run inside AddComponent, while panel, content and close are still unset.
    eng::BuildScope scope;  // Awake runs once the tree is wired, as for a template
    eng::GameObject* root = eng::GameObject::CreateUI("age", tools->transform());
    root->rectTransform()->Stretch();
    eng::GameObject* bg = eng::GameObject::CreateUI("panel", root->transform());
    // An arbitrary size that no test sprite has, so a background that was never resized can be
    // recognised by it.
    bg->rectTransform()->sizeDelta = {321, 123};
    eng::GameObject* text = eng::GameObject::CreateUI("content", bg->transform());
    // Stretched anchors make the text's offsets distances from the background's edges, which is
    // what the inset checks compare.
    text->rectTransform()->Stretch();
    eng::GameObject* close = eng::GameObject::CreateUI("close", bg->transform());
    auto* p = root->AddComponent<QVRAgeAppropriate>();
    p->panel = bg->AddComponent<eng::Image>();
    p->content = text->AddComponent<eng::Text>();
    p->close = close->AddComponent<eng::Image>();
    p->configs = std::move(configs);
    p->config = std::move(editorConfig);
    return p;
}

// The index is a position in the panel's configs list, so reordering either side would give a
// channel another one's notice. -1 marks a channel with no entry of its own.
TEST(QVRPanelChannels, ConfigIndexByChannel) {
    using C = QVRType::Channel;
    EXPECT_EQ(QVRPanel::ConfigIndexFor(C::HUAWEI), 0);
    EXPECT_EQ(QVRPanel::ConfigIndexFor(C::XIAOMI), 1);
    EXPECT_EQ(QVRPanel::ConfigIndexFor(C::VIVO), 2);
    EXPECT_EQ(QVRPanel::ConfigIndexFor(C::OPPO), 3);
    EXPECT_EQ(QVRPanel::ConfigIndexFor(C::P_4399), 4);
    for (C other : {C::NONE, C::TOPON, C::P_233}) EXPECT_EQ(QVRPanel::ConfigIndexFor(other), -1);
}

struct SelectCase {
    QVRType::Channel channel;
    int configCount;
    const char* expected;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << QVRType::Name(c.channel) << " with " << c.configCount << " configs";
}

class PanelSelection : public ToolsFixture, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(PanelSelection, ChannelPicksItsEntryOrKeepsTheEditorSettings) {
    const SelectCase c = GetParam();
    // The channel has to be in force before the panel is built, since the entry is chosen as the
    // panel wakes.
    ASSERT_NE(StartLayer(c.channel), nullptr);
    ASSERT_EQ(QVRGlobal::GetChannel(), c.channel);
    // Five names limit configCount to 5; a larger case would read past this array.
    const char* names[] = {"first", "second", "third", "fourth", "fifth"};
    std::vector<QVRPanelConfig> configs;
    for (int i = 0; i < c.configCount; ++i) configs.push_back(Config(names[i]));
    QVRAgeAppropriate* p = MakeAgePanel(QVRTools::Get(), configs, Config("editor"));
    EXPECT_EQ(p->content->text, c.expected);
    // The chosen entry replaces the panel's own config as well as the displayed text.
    EXPECT_EQ(p->config.content, c.expected);
}

// An entry is used when its index lies inside the list. XIAOMI has index 1, so two configs give
// "second"; OPPO has index 3, but three configs end at index 2, so the editor settings stay.
INSTANTIATE_TEST_SUITE_P(Channels, PanelSelection,
                         ::testing::Values(SelectCase{QVRType::Channel::XIAOMI, 2, "second"},
                                           SelectCase{QVRType::Channel::TOPON, 5, "editor"},
                                           SelectCase{QVRType::Channel::HUAWEI, 2, "first"},
                                           SelectCase{QVRType::Channel::P_4399, 5, "fifth"},
                                           SelectCase{QVRType::Channel::OPPO, 3,
                                                      "editor"},  // list too short
                                           SelectCase{QVRType::Channel::NONE, 5, "editor"}));

struct FitCase {
    int screenW, screenH;
    int spriteW, spriteH;
    float scale;  // expected on both axes; 1 = left at its size
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << "screen " << c.screenW << "x" << c.screenH << ", background " << c.spriteW << "x"
        << c.spriteH;
}

class PanelFit : public ToolsFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PanelFit, BackgroundGrowsToTheCanvasButNeverShrinks) {
    const FitCase c = GetParam();
    // Set before the tools canvas is made, so that the canvas and the panel under it start from
    // this screen size.
    eng::Screen::Set(c.screenW, c.screenH);
    QVRTools* tools = MakeTools();
    ASSERT_NE(tools, nullptr);
    // One canvas unit per pixel, so the canvas is as large as the screen.
    auto* scaler = tools->GetComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->constantScaleFactor = 1;

    QVRAgeAppropriate* p = MakeAgePanel(tools, {}, Config("x", c.spriteW, c.spriteH));
    eng::RectTransform* bg = p->panel->rectTransform();
    // Growth is done through the scale alone: sizeDelta stays at the sprite's own size even when
    // the background is enlarged.
    EXPECT_EQ(bg->sizeDelta, eng::Vec2(float(c.spriteW), float(c.spriteH))) << "native size";
    const eng::Vec3 s = bg->localScale();
    EXPECT_NEAR(s.x, c.scale, 1e-5);
    EXPECT_NEAR(s.y, c.scale, 1e-5);
    // An enlarged background gets a z scale of 0; z is not checked when the scale stays 1.
    if (c.scale != 1) {
        EXPECT_EQ(s.z, 0);
    }
}

// Landscape compares heights: 0.85 × 1080 = 918, so a 600 high sprite grows by 1.53 and a 1000
// high one stays. Portrait compares widths: 0.8 × 1080 = 864, so 600 grows by 1.44. The square
// case tells the two rules apart: by width it is 1200 / 600 = 2, while by height it would be 1275
// / 400, about 3.19.
INSTANTIATE_TEST_SUITE_P(
    Screens, PanelFit,
    ::testing::Values(FitCase{1920, 1080, 400, 600, 918.0f / 600.0f},     // landscape: 0.85 × 1080
                      FitCase{1920, 1080, 400, 1000, 1},                  // already tall enough
                      FitCase{1080, 1920, 600, 800, 864.0f / 600.0f},     // portrait: 0.8 × 1080
                      FitCase{1080, 1920, 1000, 800, 1},                  // already wide enough
                      FitCase{1500, 1500, 600, 400, 1200.0f / 600.0f}));  // square: as portrait

TEST_F(ToolsFixture, AdaptAppliesColourPicturesWordingAndInsets) {
    QVRTools* tools = MakeTools();
    QVRPanelConfig c = Config("Suitable for players aged 8 and up.");
    c.color = QVRWordColor::WHITE;
    QVRAgeAppropriate* p = MakeAgePanel(tools, {}, c);
    EXPECT_EQ(p->content->color, eng::Color::White());
    EXPECT_EQ(p->content->text, "Suitable for players aged 8 and up.");
    EXPECT_EQ(p->close->sprite, c.close);
    EXPECT_EQ(p->close->rectTransform()->sizeDelta, eng::Vec2(64, 48));
    eng::RectTransform* text = p->content->rectTransform();
    // offsetMax is measured from the parent's upper right corner, so right and top appear negated;
    // offsetMin is measured from the lower left, so left and bottom keep their sign.
    EXPECT_EQ(text->offsetMax(), eng::Vec2(-30, -100));
    EXPECT_EQ(text->offsetMin(), eng::Vec2(20, 40));

    // MakeAgePanel takes the settings by value, so this change can't reach the first panel; a
    // second one is needed to see the other colour.
    c.color = QVRWordColor::BLACK;
    QVRAgeAppropriate* black = MakeAgePanel(tools, {}, c);
    EXPECT_EQ(black->content->color, eng::Color::Black());
}

TEST_F(ToolsFixture, MissingPicturesLeaveTheImagesAtTheirSize) {
    QVRTools* tools = MakeTools();
    QVRPanelConfig c = Config("text");
    c.panel = nullptr;
    c.close = nullptr;
    QVRAgeAppropriate* p = MakeAgePanel(tools, {}, c);
    EXPECT_EQ(p->panel->sprite, nullptr);
    EXPECT_EQ(p->panel->rectTransform()->sizeDelta, eng::Vec2(321, 123));
    EXPECT_EQ(p->content->text, "text");
}

TEST_F(ToolsFixture, ClosePanelHidesIt) {
    QVRAgeAppropriate* p = MakeAgePanel(MakeTools(), {}, Config("x"));
    p->ClosePanel();
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ToolsFixture, SettingsDocumentsAreReadOrRefused) {
    QVRPanelConfig c;
    std::string error;
    ASSERT_TRUE(QVRPanelConfig::Read(nlohmann::json::parse(R"({"content": "hi", "top": 7,
        "color": "WHITE", "panel": "ads/ui/panel"})"),
                                     c, error))
        << error;
    EXPECT_EQ(c.content, "hi");
    EXPECT_EQ(c.top, 7);
    // A key absent from the document leaves its field at the default, here 0 for bottom and null
    // for close.
    EXPECT_EQ(c.bottom, 0);
    EXPECT_EQ(c.color, QVRWordColor::WHITE);
    ASSERT_TRUE(c.panel);
    // The width comes from the real picture in the source assets, so replacing that picture with
    // one of another width breaks this check.
    EXPECT_EQ(c.panel->width, 800);
    EXPECT_EQ(c.close, nullptr);

    Lines(eng::LogLevel::Error);  // forget what came before
    struct Bad {
        const char* doc;
        const char* line;  // the start of its one fault line
    };
    // Values are not converted: "7" as text and 1.5 are both refused for whole number fields.
    // 9999999999 is whole but exceeds the 32-bit int maximum of 2147483647, so it gets the same
    // message.
    for (const Bad& bad : {Bad{R"([1, 2])", "n.json: the document: expected an object, got [1,2]"},
                           Bad{R"("text")", "n.json: the document: expected an object"},
                           Bad{R"({"top": "7"})", "n.json: top: expected a whole number"},
                           Bad{R"({"left": 1.5})", "n.json: left: expected a whole number"},
                           Bad{R"({"content": 5})", "n.json: content: expected a text"},
                           Bad{R"({"color": "PINK"})", "n.json: color: expected BLACK or WHITE"},
                           Bad{R"({"top": 9999999999})", "n.json: top: expected a whole number"}}) {
        QVRPanelConfig out;
        out.content = "kept";
        error.clear();
        EXPECT_FALSE(QVRPanelConfig::Read(nlohmann::json::parse(bad.doc), out, error, "n.json"))
            << bad.doc;
        EXPECT_FALSE(error.empty()) << bad.doc;
        EXPECT_EQ(out.content, "kept") << "a refused document changes nothing: " << bad.doc;
        const auto lines = Lines(eng::LogLevel::Error);
        // Reading the lines also empties the capture, so each pass counts the errors of its own
        // document and nothing carries over.
        ASSERT_EQ(lines.size(), 1u) << bad.doc;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(lines[0].rfind(bad.line, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("; the notice uses the default settings"), std::string::npos);
    }
}

// An unknown sprite is milder than a wrongly typed value: Read still succeeds and the fault shows
// only in the log and the null picture. Loading a settings file that doesn't exist gives an empty
// result.
TEST_F(ToolsFixture, MissingSpriteInSettingsIsLoggedAndLeftNull) {
    QVRPanelConfig c;
    std::string error;
    ASSERT_TRUE(
        QVRPanelConfig::Read(nlohmann::json::parse(R"({"close": "ads/ui/no_such"})"), c, error));
    EXPECT_EQ(c.close, nullptr);
    EXPECT_FALSE(Lines(eng::LogLevel::Error).empty());
    EXPECT_FALSE(QVRPanelConfig::Load("ads/notices/privacy/NO_SUCH"));
}

}  // namespace
