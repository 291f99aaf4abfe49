// Transform maths (a 2D affine pose with z carried apart), re-parenting and sibling order;
// RectTransform anchoring.
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Multiplies rotation by scale, scaling first. With 90 degrees and scale (2, 1) the matrix is
// about m00 = 0, m01 = -1, m10 = 2, m11 = 0, so the point (1, 0) lands on (0, 2).
Pose2D LocalPose(Vec3 pos, float rotZ, Vec3 scale) {
    float r = rotZ * math::kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    Pose2D p;
    p.m00 = c * scale.x;
    p.m01 = -s * scale.y;
    p.m10 = s * scale.x;
    p.m11 = c * scale.y;
    p.origin = pos;
    p.rotationZ = rotZ;
    p.scale = scale;
    return p;
}
// A divisor near zero gives 0 rather than infinity, so a flattened axis yields a finite value.
float SafeDiv(float a, float b) {
    return std::fabs(b) < 1e-12f ? 0.0f : a / b;
}
}  // namespace

Vec3 Pose2D::Apply(Vec3 p) const {
    return {m00 * p.x + m01 * p.y + origin.x, m10 * p.x + m11 * p.y + origin.y,
            origin.z + p.z * scale.z};
}

// Uses the same threshold as Inverse, so callers can tell a real result from its fallback.
bool Pose2D::Invertible() const {
    return std::fabs(m00 * m11 - m01 * m10) >= 1e-12f;
}

// Solves the 2x2 system through its determinant. When the pose is flattened, x and y come back as
// 0 while z is still worked out by itself.
Vec3 Pose2D::Inverse(Vec3 p) const {
    float det = m00 * m11 - m01 * m10;
    float dx = p.x - origin.x, dy = p.y - origin.y;
    if (std::fabs(det) < 1e-12f) return {0, 0, SafeDiv(p.z - origin.z, scale.z)};
    return {(m11 * dx - m01 * dy) / det, (-m10 * dx + m00 * dy) / det,
            SafeDiv(p.z - origin.z, scale.z)};
}

// Recurses to the root on each call and caches nothing, so the cost grows with depth.
Pose2D Transform::WorldPose() const {
    Pose2D local = LocalPose(localPosition(), localEulerZ_, localScale_);
    if (!parent_) return local;
    Pose2D p = parent_->WorldPose();
    Pose2D w;
    w.origin = p.Apply(local.origin);
    w.m00 = p.m00 * local.m00 + p.m01 * local.m10;
    w.m01 = p.m00 * local.m01 + p.m01 * local.m11;
    w.m10 = p.m10 * local.m00 + p.m11 * local.m10;
    w.m11 = p.m10 * local.m01 + p.m11 * local.m11;
    // Rotation and scale are accumulated apart from the matrix. A rotated child under a
    // non-uniformly scaled parent can be skewed, which the matrix holds but these two fields do
    // not.
    w.rotationZ = p.rotationZ + localEulerZ_;
    w.scale = Vec3::Scale(p.scale, localScale_);
    return w;
}

Vec3 Transform::position() const {
    return WorldPose().origin;
}

void Transform::SetPosition(Vec3 world) {
    // Under a flattened parent, Inverse returns 0 for x and y, so the requested world position is
    // not reached.
    SetLocalPosition(parent_ ? parent_->WorldPose().Inverse(world) : world);
}

float Transform::eulerZ() const {
    return WorldPose().rotationZ;
}

void Transform::SetEulerZ(float degrees) {
    localEulerZ_ = parent_ ? degrees - parent_->eulerZ() : degrees;
    Touch();
}

Vec3 Transform::lossyScale() const {
    return WorldPose().scale;
}
Vec3 Transform::TransformPoint(Vec3 local) const {
    return WorldPose().Apply(local);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return WorldPose().Inverse(world);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse parenting an object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + name() + "' cannot become a child of its own descendant");
        return;
    }
    GameObject* go = gameObject();
    World& w = World::Get();
    // Activity and world pose are read before relinking, because all of them depend on the old
    // parent chain.
    bool wasActive = go->activeInHierarchy();
    Vec3 worldPos = position();
    float worldRot = eulerZ();
    Vec3 worldScale = lossyScale();

    Touch();
    Scene* scene = go->scene();
    if (parent_)
        std::erase(parent_->children_, this);
    else
        w.RemoveRoot(go);
    parent_ = parent;
    GameObject::ActivationChanged();
    if (parent) {
        if (watched_) parent->Watch();
        parent->children_.push_back(this);
        w.SetSceneRecursive(go, parent->gameObject()->scene());
    } else {
        // An object without a scene joins the active one.
        w.AddRoot(scene ? scene : SceneManager::GetActiveScene(), go);
    }

    // Without worldPositionStays the local values are kept, so the object takes on the new
    // parent's pose.
    if (worldPositionStays) {
        if (parent) {
            // Divides out the parent's scale: world scale 6 under a parent of 2 gives local 3, and
            // under a parent of 0 gives 0.
            Vec3 ps = parent->lossyScale();
            localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y),
                           SafeDiv(worldScale.z, ps.z)};
            localEulerZ_ = worldRot - parent->eulerZ();
        } else {
            localScale_ = worldScale;
            localEulerZ_ = worldRot;
        }
        // Relies on parent_ already being the new parent, since the conversion to local space goes
        // through it.
        SetPosition(worldPos);
    }

    bool nowActive = go->activeInHierarchy();
    // Callbacks are needed only if the move changed the effective activity; an object with
    // building_ set is left out.
    if (wasActive != nowActive && !go->building_) {
        if (nowActive)
            w.Activate(go);
        else
            w.Deactivate(go);
    }
}

int Transform::GetSiblingIndex() const {
    const std::vector<GameObject*>* roots = nullptr;
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return int(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject()->scene()) roots = &s->GetRootGameObjects();
    // No parent and no scene gives 0.
    if (!roots) return 0;
    auto it = std::find(roots->begin(), roots->end(), gameObject());
    return int(it - roots->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        // Removed before clamping, so the index counts the remaining siblings: in [A, B, C],
        // moving A to 2 gives [B, C, A].
        std::erase(v, this);
        index = std::clamp(index, 0, int(v.size()));
        v.insert(v.begin() + index, this);
        return;
    }
    GameObject* go = gameObject();
    Scene* s = go->scene();
    if (!s) return;
    World::Get().RemoveRoot(go);
    // Only the lower bound is clamped here; a large index reaches AddRoot as it is.
    World::Get().AddRoot(s, go, std::max(0, index));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Matches one path part per level among direct children. The first child with the name wins and
// there is no backtracking: if two children are named "A" and only the second holds "B", "A/B"
// gives null. An empty path also gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// ---- RectTransform ----

Vec2 RectTransform::offsetMin() const {
    // With position 10, size 100 and pivot 0.5 on an axis, the offsets are -40 and 60.
    return anchoredPosition - Vec2::Scale(sizeDelta, pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + Vec2::Scale(sizeDelta, Vec2(1 - pivot.x, 1 - pivot.y));
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Read first, because it depends on both fields rewritten below. With offsets -40 and 60,
    // setting the minimum to -20 gives size 80 and, for pivot 0.5, position 20.
    Vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + Vec2::Scale(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + Vec2::Scale(sizeDelta, pivot);
}

Rect RectTransform::ParentRect() const {
    // The parent's rect asks for its own parent's in turn, up to the first ancestor that is not a
    // RectTransform; a missing parent fails the cast too.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

// Expressed in local space with the pivot at the origin. A parent width of 1000, anchors 0.1 to
// 0.9 and sizeDelta -50 give width 750; pivot 0.5 then puts x at -375.
Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    Vec2 size{pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
              pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The pivot is left alone: with zero offsets the rect fills the parent whatever the pivot.
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// Solves rect() for sizeDelta: size 600 in a parent of 1000 with anchors 0 to 1 needs -400. The
// anchored position is kept, so the rect grows around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    Rect pr = ParentRect();
    if (vertical)
        sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
    else
        sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
}

Rect RectTransform::WorldRect() const {
    Rect r = rect();
    Pose2D p = WorldPose();
    // All four corners are needed, since rotation or negative scale can make any of them the
    // extreme one. The result is the axis-aligned box: a square of side 100 turned 45 degrees
    // gives about 141.4.
    Vec3 c[4] = {p.Apply({r.x, r.y, 0}), p.Apply({r.xMax(), r.y, 0}), p.Apply({r.x, r.yMax(), 0}),
                 p.Apply({r.xMax(), r.yMax(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Where the pivot of a child with these anchors sits when its anchored position is zero.
Vec2 AnchorReference(const Rect& pr, Vec2 aMin, Vec2 aMax, Vec2 pivot) {
    return {pr.x + pr.width * (aMin.x + (aMax.x - aMin.x) * pivot.x),
            pr.y + pr.height * (aMin.y + (aMax.y - aMin.y) * pivot.y)};
}
}  // namespace

// Only z is stored; x and y are derived on each call, so a change to the parent's rect, the
// anchors or the pivot moves the object without a write here.
Vec3 RectTransform::LocalPositionImpl() const {
    Vec2 ref = AnchorReference(ParentRect(), anchorMin, anchorMax, pivot);
    return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localPosition_.z};
}

// Inverse of LocalPositionImpl under the current anchors: with the reference at 200, a local x of
// 250 is stored as an anchored x of 50.
void RectTransform::SetLocalPositionImpl(Vec3 p) {
    Vec2 ref = AnchorReference(ParentRect(), anchorMin, anchorMax, pivot);
    anchoredPosition = {p.x - ref.x, p.y - ref.y};
    localPosition_.z = p.z;
}

}  // namespace eng
