// BannerLift: keeps a bottom panel of the UI above the ad banner. While a banner covers the
// bottom of the screen it moves its panel up by the part of the banner that reaches above the
// safe area's bottom edge (less the clearance the panel already has), and back down when the
// banner goes: at once when its scene starts, gliding when the banner comes or goes later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

class BannerLift : public eng::Component {
  public:
    /// How far above the safe area's bottom edge the panel's lowest button already sits, canvas
    /// units: only a banner reaching higher moves it (0: the panel starts at the edge).
    float clearance = 0;
    /// Seconds (real time, so a paused game still makes room) of a glide to a new height.
    float duration = 0.25f;

    /// Raised each time the lift applied to the panel changes (also along a glide), with the
    /// new lift in screen pixels, after the panel has moved.
    eng::Event<float> lifted;

    /// The lift applied now, canvas units and screen pixels.
    float lift() const { return lift_; }
    float liftPixels() const;
    /// The lift the panel is gliding to (or sits at), canvas units.
    float targetLift() const { return to_; }

    /// Lift in canvas units for a banner `bannerPixels` tall at the bottom of the screen, a safe
    /// area starting `safeBottomPixels` above it, a canvas of `scaleFactor` pixels per unit and
    /// `clearance` canvas units: max(0, (banner − safe bottom) ÷ scale − clearance).
    static float LiftFor(float bannerPixels, float safeBottomPixels, float scaleFactor,
                         float clearance);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    /// The lift the current banner asks for, canvas units.
    float WantedLift() const;
    float ScaleFactor() const;
    void Apply(float lift);

    float baseY_ = 0;  // the panel's anchored y without a banner
    float lift_ = 0;
    float from_ = 0, to_ = 0;  // the glide, canvas units
    float elapsed_ = 0;        // seconds into the glide
    bool started_ = false;
};
