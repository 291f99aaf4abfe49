// The generational object table behind Ref<T>.
#include "engine/core/ref.h"

#include <vector>

namespace eng {
namespace {
// Slots are never erased, only recycled through the free list, so an index stays in range for
// ObjectTable::Get.
struct Table {
    std::vector<detail::ObjectSlot>& slots = detail::g_objectSlots;
    std::vector<uint32_t> free;
    size_t live = 0;
};
Table& T() {
    static Table t;
    return t;
}
}  // namespace

// A reused slot keeps the generation Remove moved it to: after {5, 1} dies, the next object there
// is {5, 2}.
ObjectId ObjectTable::Add(Object* obj) {
    Table& t = T();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].obj = obj;
    ++t.live;
    Object::StateChanged();
    return {index, t.slots[index].generation};
}

// Null, out-of-range and stale ids are ignored, so a repeated removal cannot put one slot on the
// free list twice.
void ObjectTable::Remove(ObjectId id) {
    Table& t = T();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    detail::ObjectSlot& s = t.slots[id.index];
    if (s.generation != id.generation || !s.obj) return;
    s.obj = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 is the null generation
    t.free.push_back(id.index);
    --t.live;
    Object::StateChanged();
}

size_t ObjectTable::LiveCount() {
    return T().live;
}

Object::Object() : id_(ObjectTable::Add(this)) {}
// Runs after the derived destructors, so handles still resolve during those.
Object::~Object() {
    ObjectTable::Remove(id_);
}

}  // namespace eng
