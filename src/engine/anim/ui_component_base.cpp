// UIComponentBase: recording and restoring the start values.
#include "engine/anim/ui_component_base.h"

#include "engine/anim/ui_alpha.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Takes a snapshot of an element's position, rotation, scale and alpha, and writes it back on
// request. Awake takes the first snapshot; calling RecordStartValues again replaces it, and later
// resets go to the newer values.
RectTransform* UIComponentBase::rectTransform() const {
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

void UIComponentBase::Awake() {
    if (!rectTransform())
        Debug::LogWarning("UIComponentBase on '" + name() +
                          "': not a UI object, nothing to animate or reset");
    RecordStartValues();
}

void UIComponentBase::RecordStartValues() {
    RectTransform* rect = rectTransform();
    // Without a RectTransform nothing is recorded, alpha included, so the fields keep what they
    // held, at first a scale of one and an alpha of 1.
    if (!rect) return;
    startPosition_ = Vec3(rect->anchoredPosition);
    startRotation_ = rect->localEulerZ();
    startScale_ = rect->localScale();
    startAlpha_ = GetUIAlpha(gameObject());
}

void UIComponentBase::ResetPosition() {
    if (RectTransform* rect = rectTransform()) rect->anchoredPosition = startPosition_.xy();
}

void UIComponentBase::ResetRotation() {
    if (RectTransform* rect = rectTransform()) rect->SetLocalEulerZ(startRotation_);
}

void UIComponentBase::ResetScale() {
    if (RectTransform* rect = rectTransform()) rect->SetLocalScale(startScale_);
}

void UIComponentBase::ResetAlpha() {
    SetUIAlpha(gameObject(), startAlpha_);
}

void UIComponentBase::ResetToStartValues() {
    // These four calls are virtual, so a subclass's own version of a reset runs here as well.
    ResetPosition();
    ResetRotation();
    ResetScale();
    ResetAlpha();
}

}  // namespace eng
