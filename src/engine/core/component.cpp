// Component: enable switch, routines, delayed calls and message handlers.
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// Gives a component access to its owning object and hands scheduling to the world, passing itself
// along so that routines and delayed calls are tied to it. Message handlers are the exception:
// they live in the component's own map. The owner pointer can be null, so the accessors that need
// it fall back to null, false or an empty name.
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->name() : kNone;
}

void Component::SetEnabled(bool on) {
    // Setting the same value again must not reach the world, or a repeated call would ask for a
    // second enable or disable.
    if (enabled_ == on) return;
    enabled_ = on;
    Object::StateChanged();
    // Without an owner only the flag changes.
    if (!gameObject_) return;
    if (on)
        World::Get().EnableComponent(this);
    else
        World::Get().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return World::Get().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    if (handle) World::Get().StopRoutine(this, handle);
}
void Component::StopAllRoutines() {
    World::Get().StopRoutines(this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> fn) {
    World::Get().AddInvoke(this, name, seconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    World::Get().CancelInvokes(this, &name);
}
void Component::CancelInvoke() {
    World::Get().CancelInvokes(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return World::Get().IsInvoking(this, name);
}

void Component::RegisterMessage(const std::string& method,
                                std::function<void(const std::string&)> fn) {
    // A second registration under the same name replaces the first handler.
    messages_[method] = std::move(fn);
}

bool Component::ReceiveMessage(const std::string& method, const std::string& text) {
    auto it = messages_.find(method);
    // A name registered with an empty function counts as not handled, since calling an empty
    // std::function throws.
    if (it == messages_.end() || !it->second) return false;
    auto fn = it->second;  // the handler may re-register itself
    fn(text);
    return true;
}

}  // namespace eng
