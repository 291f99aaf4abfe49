// The privacy and age notices: their per-channel settings (QVRPanelConfig and its two kinds,
// read from JSON files), the panel component that picks and applies them (QVRPanel) and the
// two notices (QVRPrivacyPolicy, QVRAgeAppropriate).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ads/qvr_type.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

/// Colour of a notice's wording.
enum class QVRWordColor : int32_t { BLACK = 0, WHITE = 1 };

/// The settings of one notice panel (one file under "ads/notices/privacy/" or ".../age/").
class QVRPanelConfig {
  public:
    virtual ~QVRPanelConfig() = default;

    /// The notice's wording.
    std::string content;
    /// Picture of the close button; null when missing (the image then keeps its size).
    std::shared_ptr<const eng::Sprite> close;
    /// Picture of the panel background; null when missing.
    std::shared_ptr<const eng::Sprite> panel;
    /// Insets of the wording area inside the panel, canvas units.
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t left = 0;
    QVRWordColor color = QVRWordColor::BLACK;

    /// Reads a settings document: members `content`, `close` and `panel` (sprite resource
    /// paths), `top`, `bottom`, `right`, `left` (integers) and `color` ("BLACK" or "WHITE"); a
    /// missing member keeps its default. False, with `error` set, for a document that is not an
    /// object or has a member of the wrong type or an unknown colour. A sprite that does not load
    /// is logged by the resource loader and left null. A fault is logged with `file` and the key.
    static bool Read(const nlohmann::json& doc, QVRPanelConfig& out, std::string& error,
                     const std::string& file = "notice settings");
    /// Loads the settings file at a resource path ("ads/notices/privacy/HUAWEI"); none, with a
    /// log line, when it is missing or unreadable.
    static std::optional<QVRPanelConfig> Load(const std::string& resourcePath);
};

class QVRPrivacyPolicyConfig : public QVRPanelConfig {};
class QVRAgeAppropriateConfig : public QVRPanelConfig {};

/// A notice panel, styled by channel.
class QVRPanel : public eng::Component {
  public:
    /// The settings by channel, in the order of `ConfigIndexFor`.
    std::vector<QVRPanelConfig> configs;
    /// The settings in use; the editor value is the default for channels without an entry.
    QVRPanelConfig config;
    eng::Ref<eng::Text> content;
    /// The panel background.
    eng::Ref<eng::Image> panel;
    /// The close button's image.
    eng::Ref<eng::Image> close;

    /// The entry of `configs` a channel takes (HUAWEI 0, XIAOMI 1, VIVO 2, OPPO 3, P_4399 4),
    /// or -1 for a channel that keeps `config`.
    static int ConfigIndexFor(QVRType::Channel channel);
    /// Loads `folder`/HUAWEI, XIAOMI, VIVO, OPPO and P_4399 in that order; a missing file is
    /// logged and takes `fallback`, so the positions stay right.
    static std::vector<QVRPanelConfig> LoadConfigs(const std::string& folder,
                                                   const QVRPanelConfig& fallback);

    /// Picks the settings for the scheduler's channel and applies them: background picture at
    /// its own size, fitted to the "QVRTools" canvas, wording colour, close picture, wording.
    void Adapt();
    /// Hides the panel's object (the close button's click).
    void ClosePanel();

  private:
    void FitToScreen(eng::Image& background);
};

/// The privacy policy notice: adapts when created, then insets its mask area by the settings.
class QVRPrivacyPolicy : public QVRPanel {
  public:
    /// The masked area inside the panel that holds the wording.
    eng::Ref<eng::Image> maskView;

    void Awake() override;
};

/// The age-appropriateness notice: adapts when created, then insets its wording.
class QVRAgeAppropriate : public QVRPanel {
  public:
    void Awake() override;
};
