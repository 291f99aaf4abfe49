// Notice settings files, the channel table of the notices, and their fitting to the screen.
#include "ads/qvr_panel.h"

#include <cstdint>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/qvr_global.h"
#include "ads/qvr_tools.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// The channels that have their own notice settings, at their position in `configs`.
constexpr QVRType::Channel kConfigChannels[] = {QVRType::Channel::HUAWEI, QVRType::Channel::XIAOMI,
                                                QVRType::Channel::VIVO, QVRType::Channel::OPPO,
                                                QVRType::Channel::P_4399};

// Any text a document can hold: the reader's length bound is the document's own size limit.
constexpr size_t kAnyText = size_t(eng::kMaxJsonBytes);

/// Where a refused document failed, for the caller's `error`: the reader has logged the line.
std::string FaultAt(const eng::JsonReader& v) {
    return v.file() + ": " + (v.path().empty() ? std::string("the document") : v.path()) +
           ": got " + eng::JsonPreview(v.value());
}

// Upper-right corner offset (−right, −top), lower-left (left, bottom).
void Inset(eng::RectTransform* rt, const QVRPanelConfig& c) {
    if (!rt) return;
    // The offsets count rightwards and upwards, so the right and top insets are negated to move
    // that corner inwards: right 20 and top 30 give (-20, -30).
    rt->SetOffsetMax({-float(c.right), -float(c.top)});
    rt->SetOffsetMin({float(c.left), float(c.bottom)});
}

}  // namespace

bool QVRPanelConfig::Read(const nlohmann::json& json, QVRPanelConfig& out, std::string& error,
                          const std::string& file) {
    // The document is whole or nothing: its first fault leaves `out` as it was.
    const eng::JsonReader doc =
        eng::JsonReader(json, file).Noting("the notice uses the default settings");
    if (!doc.ExpectObject()) {
        error = FaultAt(doc);
        return false;
    }
    QVRPanelConfig c;
    std::string closePath, panelPath, color = "BLACK";
    const std::pair<const char*, std::string*> texts[] = {
        {"content", &c.content}, {"close", &closePath}, {"panel", &panelPath}, {"color", &color}};
    for (auto [name, text] : texts) {
        if (const eng::JsonReader v = doc[name]; v.exists() && !v.Read(*text, kAnyText)) {
            error = FaultAt(v);
            return false;
        }
    }
    const std::pair<const char*, int32_t*> insets[] = {
        {"top", &c.top}, {"bottom", &c.bottom}, {"right", &c.right}, {"left", &c.left}};
    for (auto [name, inset] : insets) {
        if (const eng::JsonReader v = doc[name]; v.exists() && !v.Read(*inset)) {
            error = FaultAt(v);
            return false;
        }
    }
    if (color == "BLACK") {
        c.color = QVRWordColor::BLACK;
    } else if (color == "WHITE") {
        c.color = QVRWordColor::WHITE;
    } else {
        doc["color"].Expected("BLACK or WHITE");
        error = FaultAt(doc["color"]);
        return false;
    }
    if (!closePath.empty()) c.close = eng::Resources::LoadSprite(closePath);
    if (!panelPath.empty()) c.panel = eng::Resources::LoadSprite(panelPath);
    out = std::move(c);
    return true;
}

std::optional<QVRPanelConfig> QVRPanelConfig::Load(const std::string& resourcePath) {
    auto doc = eng::Resources::LoadJson(resourcePath);
    if (!doc) return std::nullopt;  // the loader has logged it
    QVRPanelConfig c;
    std::string error;  // the reader has logged the fault with the file and the key
    if (!Read(*doc, c, error, resourcePath + ".json")) return std::nullopt;
    return c;
}

// Searches the same array that LoadConfigs walks, so the index found is the slot LoadConfigs
// fills. A list put together elsewhere has to keep that order.
int QVRPanel::ConfigIndexFor(QVRType::Channel channel) {
    for (int i = 0; i < int(std::size(kConfigChannels)); ++i)
        if (kConfigChannels[i] == channel) return i;
    return -1;
}

std::vector<QVRPanelConfig> QVRPanel::LoadConfigs(const std::string& folder,
                                                  const QVRPanelConfig& fallback) {
    std::vector<QVRPanelConfig> out;
    for (QVRType::Channel ch : kConfigChannels) {
        auto c = QVRPanelConfig::Load(folder + "/" + QVRType::Name(ch));
        out.push_back(c ? std::move(*c) : fallback);
    }
    return out;
}

void QVRPanel::Adapt() {
    int index = ConfigIndexFor(QVRGlobal::GetChannel());
    // A list too short for the channel leaves `config` at its editor value; VIVO, at index 2,
    // needs at least three entries.
    if (index >= 0 && index < int(configs.size())) config = configs[size_t(index)];

    // Only a root can be kept across loads; a panel under the tools object is kept with it.
    if (!transform()->parent()) eng::DontDestroyOnLoad(gameObject());

    if (eng::Image* bg = panel.get()) {
        bg->sprite = config.panel;
        // Without a sprite the image keeps its present size, and the fitting below starts from
        // that.
        if (bg->sprite) bg->SetNativeSize();
        FitToScreen(*bg);
    } else {
        eng::Debug::LogWarning("QVRPanel '" + name() + "': no panel image wired");
    }
    if (eng::Text* text = content.get())
        text->color =
            config.color == QVRWordColor::WHITE ? eng::Color::White() : eng::Color::Black();
    if (eng::Image* img = close.get()) {
        img->sprite = config.close;
        if (img->sprite) img->SetNativeSize();
    }
    if (eng::Text* text = content.get()) text->text = config.content;
}

// Measures against the canvas of the tools object and applies one factor to both x and y, so the
// picture keeps its proportions. Without that canvas the background stays unscaled.
void QVRPanel::FitToScreen(eng::Image& background) {
    QVRTools* tools = QVRTools::Get();
    eng::Canvas* canvas = tools ? tools->GetComponent<eng::Canvas>() : nullptr;
    eng::RectTransform* rt = background.rectTransform();
    if (!canvas || !rt) {
        eng::Debug::LogWarning("QVRPanel '" + name() + "': no QVRTools canvas to fit to");
        return;
    }
    canvas->UpdateLayout();  // the size as of this screen, also before the first frame
    const eng::Vec2 size = canvas->size();
    const eng::Rect r = rt->rect();
    // Grow the background to 85 % of the height in landscape, 80 % of the width otherwise;
    // never shrink it.
    float scale = 0;
    if (eng::Screen::height() < eng::Screen::width()) {
        // On a 1920×1080 canvas the wanted height is 918: a background 600 high is scaled by 1.53,
        // one 950 high is left alone. The test for a positive height also guards the division.
        const float want = 0.85f * size.y;
        if (r.height > 0 && r.height < want) scale = want / r.height;
    } else {
        const float want = 0.8f * size.x;
        if (r.width > 0 && r.width < want) scale = want / r.width;
    }
    // Zero still stands for "no growth needed", and the scale already set is then kept.
    if (scale > 0) rt->SetLocalScale({scale, scale, 0});
}

void QVRPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

// Adapt has to come first because it chooses the `config` that Inset reads; in the other order the
// mask would take the editor's insets.
void QVRPrivacyPolicy::Awake() {
    Adapt();
    if (eng::Image* mask = maskView.get()) Inset(mask->rectTransform(), config);
}

// Keeps the same order as the privacy notice, but insets the text's own area, as this notice has
// no mask.
void QVRAgeAppropriate::Awake() {
    Adapt();
    if (eng::Text* text = content.get()) Inset(text->rectTransform(), config);
}
