// IconButtonEffect: once its button has appeared, keeps an icon gently pulsing and, every few
// seconds, wobbling.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

class TBUIView;
namespace eng {
class GameObject;
}

class IconButtonEffect : public eng::Component {
  public:
    /// The button view whose entrance (show completed) starts the effect (scene assembly).
    eng::Ref<TBUIView> view;
    /// The icon that is animated (scene assembly).
    eng::Ref<eng::GameObject> iconEffect;

    // The effect's timeline, seconds from the start of a forward pass.
    static constexpr float kPulseScale = 1.1f;      ///< uniform scale of the pulse
    static constexpr float kPulseSeconds = 0.4f;    ///< one way of the pulse
    static constexpr int kPulseLoops = 5;           ///< pulse passes, back and forth
    static constexpr float kPunchAtSeconds = 2.0f;  ///< when both punches start
    static constexpr float kPunchSeconds = 1.0f;    ///< length of each punch
    static constexpr float kPunchDegrees = 20.0f;   ///< rotation punch about z, degrees
    static constexpr int kRotateVibrato = 6;
    static constexpr float kRotateElasticity = 2.0f;  ///< the tweens clamp it to 1
    static constexpr float kPunchScale = 0.1f;        ///< scale punch on each axis
    static constexpr int kScaleVibrato = 2;
    static constexpr float kScaleElasticity = 1.0f;

    /// Listens to the view's show-completed event.
    void Start() override;
    /// Removes every listener of the view's show-completed event.
    void OnDestroy() override;

    /// The running effect (inactive until the view has first finished showing).
    const eng::Sequence& effect() const { return effect_; }

  private:
    /// Starts the endless yo-yo sequence on the icon. Showing the view again restarts it
    /// from the icon's rest pose instead of stacking a second sequence on the same icon.
    void StartEffect();

    eng::Sequence effect_;
    bool restRecorded_ = false;
    eng::Vec3 restScale_;   // the icon's local scale before the first run
    float restEulerZ_ = 0;  // the icon's local z-rotation before the first run, degrees
};
