// Weak generational handles: `Ref<T>` reads as null once its object is destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

/// Slot index plus generation; {0, 0} is the null id.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

namespace detail {
struct ObjectSlot {
    Object* obj = nullptr;
    uint32_t generation = 1;
};
/// Slot 0 is never used, so {0, 0} stays null. Inline so that a handle resolves without a call.
inline std::vector<ObjectSlot> g_objectSlots{ObjectSlot{}};
}  // namespace detail

/// The table every live engine object is registered in. A slot's generation changes when its
/// object dies, so old handles stop resolving.
class ObjectTable {
  public:
    static ObjectId Add(Object* obj);
    static void Remove(ObjectId id);
    static Object* Get(ObjectId id) {
        const auto& slots = detail::g_objectSlots;
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const detail::ObjectSlot& s = slots[id.index];
        return s.generation == id.generation ? s.obj : nullptr;
    }
    static size_t LiveCount();
};

/// Base of everything a handle can point at (game objects and components).
class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    /// Unique among live objects; differs between runs only by creation order.
    uint64_t GetInstanceID() const { return (uint64_t(id_.generation) << 32) | id_.index; }
    /// True once `Destroy` has been asked for (the object still lives until the end of frame).
    bool IsDestroyPending() const { return destroyPending_; }

    /// A counter that grows with every change that can change which components hear a
    /// callback: an object or component created, marked for destroy or destroyed, a component
    /// enabled or disabled, an object activated, deactivated or re-parented. A system may keep
    /// what it worked out about its listeners while the counter stays the same.
    static uint64_t StateStamp() { return stateStamp_; }
    /// Engine use: something of the above happened.
    static void StateChanged() { ++stateStamp_; }

  private:
    friend class World;
    static inline uint64_t stateStamp_ = 1;
    ObjectId id_;
    bool destroyPending_ = false;
};

/// A weak handle to an engine object of type T.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    /// The object, or null when it has been destroyed (or was never set).
    T* get() const {
        Object* o = ObjectTable::Get(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a Ref whose object is gone");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

  private:
    ObjectId id_;
};

}  // namespace eng
