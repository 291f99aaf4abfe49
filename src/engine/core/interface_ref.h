// InterfaceRef<I>: a weak handle to an interface that a component implements. A lower layer
// declares the interface, a component of a higher layer implements it and hands itself over;
// the handle reads as null once that component is destroyed, as a Ref<T> does.
// Registered<I>: the base of such an interface with one registered implementer at a time.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    /// `c` is a component that implements I (or null).
    template <class C,
              class = std::enable_if_t<std::is_base_of_v<Component, C> && std::is_base_of_v<I, C>>>
    InterfaceRef(C* c) : owner_(c), iface_(c) {}  // NOLINT(google-explicit-constructor)

    /// The interface, or null when its component has been destroyed (or none was set).
    I* get() const { return owner_.get() ? iface_ : nullptr; }
    /// The component behind the interface, or null as for get().
    Component* component() const { return owner_.get(); }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        owner_.reset();
        iface_ = nullptr;
    }

  private:
    Ref<Component> owner_;
    I* iface_ = nullptr;
};

/// Derive interface I from Registered<I>: its implementer registers itself with SetCurrent and
/// callers reach it through I::Current().
template <class I>
class Registered {
  public:
    /// The registered implementer while its component lives; null before one registered, after
    /// it was destroyed and after Reset.
    static I* Current() { return current_.get(); }
    /// Makes `implementer` the registered one.
    static void SetCurrent(InterfaceRef<I> implementer) { current_ = implementer; }
    /// Forgets the registered implementer.
    static void Reset() { current_.reset(); }
    /// The handle itself (to reach the component behind the interface).
    static const InterfaceRef<I>& Handle() { return current_; }

  protected:
    ~Registered() = default;

  private:
    static inline InterfaceRef<I> current_;
};

}  // namespace eng
