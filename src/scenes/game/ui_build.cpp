// Builders for the objects of the game's scenes.
#include "scenes/game/ui_build.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "flow/background_fit_all.h"
#include "flow/tb_canvas_scaler.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"

namespace game_ui {

namespace {

/// The background is drawn at 100 pixels per world unit over the view of the design camera
/// (22.08 world units high at 9:16) and a third more, so that a screen as tall as 9:21, where
/// CameraFitWidth grows the view, is still covered. Wider screens are BackgroundFitAll's.
constexpr float kDesignViewHeight = 22.08f;  // world units
// View width over height at 9:16. The design view is therefore 22.08 × 0.5625 = 12.42 world units
// wide, the width that stays fixed while taller screens see more height.
constexpr float kDesignAspect = 0.5625f;
constexpr float kTallestAspect = 9.0f / 21.0f;
/// Below everything of the board on the lowest layer.
constexpr int kBackgroundOrder = -1000;

}  // namespace

RectLayout At(eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = anchor;
    l.position = position;
    l.size = size;
    return l;
}

RectLayout Stretched() {
    RectLayout l;
    l.anchorMin = {0, 0};
    l.anchorMax = {1, 1};
    // With the anchors on the parent's corners, size is what is added to the parent's own size. It
    // has to be zeroed, because RectLayout's default of 100 × 100 would make the rect 100 units
    // larger than the parent each way.
    l.size = {0, 0};
    return l;
}

RectLayout StretchedBeyond(float margin) {
    RectLayout l = Stretched();
    // The centred pivot shares the extra size between opposite edges, hence the factor 2: a margin
    // of 50 adds 100 to the width, 50 on the left and 50 on the right.
    l.size = {2 * margin, 2 * margin};
    return l;
}

eng::GameObject* CreateMainCamera(float orthoSize) {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->orthographicSize = orthoSize;
    return cam;
}

eng::GameObject* CreateCanvas(const std::string& name, int sortingOrder) {
    eng::GameObject* go = eng::GameObject::CreateUI(name);
    go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {kRefWidth, kRefHeight};
    // Portrait phones differ mostly in height: keep the width and let the height follow.
    scaler->matchWidthOrHeight = 0;
    // Made after the scaler, which it looks for beside it.
    go->AddComponent<TBCanvasScaler>();
    return go;
}

// The rect starts with zero position and size, so its edges lie exactly on its anchors, and moving
// the anchors alone is enough to fit it to the safe area.
eng::GameObject* CreateSafeArea(eng::Transform* parent) {
    eng::GameObject* go = CreateRect("SafeArea", parent, Stretched());
    go->AddComponent<eng::SafeArea>();
    return go;
}

eng::GameObject* CreateWorldBackground(eng::Camera* camera) {
    eng::GameObject* go = eng::GameObject::Create("Background");
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Resources::LoadSprite(kBackgroundSprite);
    // The ratio is 0.5625 / 0.4286 = 1.3125, so the height is 22.08 × 1.3125 = 28.98 world units:
    // what a 9:21 screen shows when the view keeps its 12.42 width.
    const float height = kDesignViewHeight * (kDesignAspect / kTallestAspect);
    // The width follows from the enlarged height, about 16.3 units, which keeps the picture at
    // 9:16 and leaves some spare at both sides of the 12.42 view.
    sr->SetSize({height * kDesignAspect, height});
    sr->sortingOrder = kBackgroundOrder;
    if (!sr->sprite) sr->color = eng::Color{0.99f, 0.80f, 0.60f, 1};  // the picture's mid tone
    go->AddComponent<BackgroundFitAll>()->cameraBG = camera;
    return go;
}

eng::GameObject* CreateRect(const std::string& name, eng::Transform* parent,
                            const RectLayout& layout) {
    eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
    eng::RectTransform* rt = go->rectTransform();
    rt->anchorMin = layout.anchorMin;
    rt->anchorMax = layout.anchorMax;
    rt->pivot = layout.pivot;
    rt->anchoredPosition = layout.position;
    // The size counts on top of the anchor span: it is the full size for an At() layout and the
    // difference from the parent for a stretched one.
    rt->sizeDelta = layout.size;
    return go;
}

eng::Image* CreateImage(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                        eng::Color color, bool raycastTarget) {
    eng::GameObject* go = CreateRect(name, parent, layout);
    auto* img = go->AddComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

namespace {

/// The slice table read once per loaded document: an entry that is not an object of four
/// borders from 0 to `kMaxPictureSide` is reported (file and key) and left out, so its sprite
/// draws unsliced; a document that is not an object is reported and slices nothing.
const std::map<std::string, eng::Image::Border>& SliceTable() {
    // The document is held, so it stays cached across scene loads and a fault is reported once
    // a run; new roots (an overlay) load a new document, which is read again.
    static std::shared_ptr<const nlohmann::json> readFrom;
    static std::map<std::string, eng::Image::Border> table;
    auto slices = eng::Resources::LoadJson(kSlicesPath);
    if (readFrom == slices && slices) return table;
    readFrom = slices;
    table.clear();
    if (!slices) return table;
    eng::JsonReader doc(*slices, std::string(kSlicesPath) + ".json");
    if (!doc.ExpectObject()) return table;
    doc.ForEachMember([&](const std::string& key, const eng::JsonReader& entry) {
        if (!entry.ExpectObject()) return;
        const int faults = entry.faults();
        eng::Image::Border border;
        const float side = float(eng::kMaxPictureSide);
        entry["left"].Read(border.left, 0, side);
        entry["bottom"].Read(border.bottom, 0, side);
        entry["right"].Read(border.right, 0, side);
        entry["top"].Read(border.top, 0, side);
        if (entry.faults() == faults) table.emplace(key, border);
    });
    return table;
}

}  // namespace

bool SliceBorderOf(const std::string& spritePath, eng::Image::Border& border) {
    const auto& table = SliceTable();
    auto it = table.find(spritePath);
    if (it == table.end()) {
        // Colour variants share the borders of their family: "ui/btn_wide_green" → "ui/btn_wide".
        const size_t cut = spritePath.find_last_of('_');
        const size_t slash = spritePath.find_last_of('/');
        if (cut == std::string::npos || (slash != std::string::npos && cut < slash)) return false;
        it = table.find(spritePath.substr(0, cut));
        if (it == table.end()) return false;
    }
    border = it->second;
    return true;
}

void SetSprite(eng::Image* image, const std::string& spritePath) {
    if (!image) return;
    image->sprite = eng::Resources::LoadSprite(spritePath);
    eng::Image::Border border;
    // The borders are looked up only once the sprite has loaded; without one the image keeps its
    // type and draws as a plain rect.
    if (image->sprite && SliceBorderOf(spritePath, border)) {
        image->type = eng::Image::Type::Sliced;
        image->sliceBorder = border;
    }
}

eng::Image* CreateSprite(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         const std::string& spritePath, eng::Color tint, bool raycastTarget) {
    eng::Image* img = CreateImage(name, parent, layout, tint, raycastTarget);
    SetSprite(img, spritePath);
    return img;
}

eng::Text* CreateText(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                      const std::string& text, int fontSize, eng::Color color) {
    eng::GameObject* go = CreateRect(name, parent, layout);
    auto* t = go->AddComponent<eng::Text>();
    t->text = text;
    t->font = kFont;
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = color;
    // Touches pass through the text to what lies under it, which lets a button's label cover the
    // button without blocking it.
    t->raycastTarget = false;
    return t;
}

namespace {

/// Keeps a shadow or outline copy of a label saying what the label says.
class TextEcho : public eng::Component {
  public:
    eng::Ref<eng::Text> source;
    void LateUpdate() override {
        auto* self = gameObject()->GetComponent<eng::Text>();
        // Compares on each call and writes only on a difference, so code that changes the label
        // needs to know nothing of its copies. Just the wording is followed: a later change of
        // colour, size or position does not reach them.
        if (source && self && self->text != source->text) self->text = source->text;
    }
};

}  // namespace

eng::Text* CreateShadowedText(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& text, int fontSize,
                              eng::Color color, eng::Vec2 shadowOffset) {
    RectLayout shadowAt = layout;
    shadowAt.position = layout.position + shadowOffset;
    eng::Text* shadow = CreateText(name + "Shadow", parent, shadowAt, text, fontSize, kTextShadow);
    eng::Text* label = CreateText(name, parent, layout, text, fontSize, color);
    // The link is made last because the shadow has to exist before the label to be drawn below it.
    shadow->gameObject()->AddComponent<TextEcho>()->source = label;
    return label;
}

eng::Text* CreateOutlinedText(const std::string& name, eng::Transform* parent,
                              const RectLayout& layout, const std::string& text, int fontSize,
                              eng::Color color, eng::Color outline, float width) {
    RectLayout copy = layout;
    // The drop shadow goes first, under the ring of copies. At the default width of 5 it lies 12
    // units down, 7 further than the ring's lowest copies, so it shows below the outline.
    copy.position = layout.position + eng::Vec2{0, -2.4f * width};
    std::vector<eng::Text*> copies{
        CreateText(name + "Outline", parent, copy, text, fontSize, outline)};
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            // Each offset starts from the label's own position, so the shifts do not add up. At
            // width 5 the corner copies are about 7 units away and the side copies 5.
            copy.position = layout.position + eng::Vec2{float(dx) * width, float(dy) * width};
            copies.push_back(CreateText(name + "Outline", parent, copy, text, fontSize, outline));
        }
    }
    eng::Text* label = CreateText(name, parent, layout, text, fontSize, color);
    for (eng::Text* c : copies) c->gameObject()->AddComponent<TextEcho>()->source = label;
    return label;
}

TBUIButton* CreateButton(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                         const std::string& spritePath, const std::string& label, int fontSize) {
    // The last argument turns on touch catching, which CreateSprite leaves off by default; this
    // image is the button's touch area.
    eng::Image* img = CreateSprite(name, parent, layout, spritePath, eng::Color::White(), true);
    eng::GameObject* go = img->gameObject();
    go->AddComponent<eng::Button>()->targetGraphic = img;
    auto* button = go->AddComponent<TBUIButton>();
    button->OnPointerClick_TBUIButtonBehavior.ButtonAnimationType =
        TBUIButtonBehavior::AnimationType::Punch;
    button->OnPointerClick_TBUIButtonBehavior.uiAnimationData =
        eng::UIAnimations::Load("presets/Punch/ButtonPunch");
    auto* view = go->AddComponent<TBUIView>();
    view->UseShowBehavior = true;
    view->ShowBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Show/ScaleIn");
    view->UseHideBehavior = true;
    view->HideBehavior.uIAnimationData = eng::UIAnimations::Load("presets/Hide/ScaleOut");
    // Without a label no child is made, so code that looks for "label" must expect to find none.
    if (!label.empty()) {
        // The wide buttons' lower edge is a darker band: the label sits on the face above it.
        RectLayout face = Stretched();
        // Moves the whole stretched rect up 4 units without resizing it, and the centred text
        // moves with it.
        face.position = {0, 4};
        CreateText("label", go->transform(), face, label, fontSize);
    }
    return button;
}

// The layer is only as large as `parent`, so the parent must itself span the screen. Siblings made
// later are drawn over it.
eng::GameObject* CreateFullScreenLayer(const std::string& name, eng::Transform* parent,
                                       eng::Color color) {
    return CreateImage(name, parent, Stretched(), color, true)->gameObject();
}

}  // namespace game_ui
