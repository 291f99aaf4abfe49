// SdlRenderer: world sprites and UI graphics turned into batched SDL geometry.
//
// World: a sprite's quad is its size (world units) centred on the transform, mapped by the
// transform's world pose and then by the main camera (orthographic, world units → pixels).
// UI: an overlay canvas's world space is screen pixels with the origin bottom-left, so a
// graphic's local rect goes through its world pose and a flip of y into window pixels.
#include "engine/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/asset_readers.h"
#include "engine/resources/assets.h"
#include "engine/sdl/sdl_blit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Corner radius of the rectangle drawn for a sprite renderer without a picture, as a share of
// its shorter side, and the segments of each corner's arc.
constexpr float kRoundShare = 0.18f;
constexpr int kCornerSegments = 3;

SDL_Color ToSdl(Color c) {
    auto q = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// The world pose, with the rotation terms of a pose that is upright up to rounding (a turn of
// 360°, say) made exactly zero, so that its quads keep exactly equal edge coordinates.
Pose2D UprightPose(const Transform& t) {
    Pose2D pose = t.WorldPose();
    if (std::fabs(pose.m01) < 1e-6f && std::fabs(pose.m10) < 1e-6f) pose.m01 = pose.m10 = 0;
    return pose;
}

Color Tinted(const Color& color, const Color& tint) {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

bool Live(const Component* c) {
    return c->enabled() && !c->IsDestroyPending();
}

}  // namespace

// --- GeometryBatch ---------------------------------------------------------------------------

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The part of `a` inside `b`; empty (w or h ≤ 0) when they do not meet.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

// The window box of quad `q` of a command whose vertices start at `v` and indices at `idx`:
// set when the quad is drawn as the usual two triangles and is an upright rectangle (each
// corner on the box's edges).
struct QuadBox {
    float l, t, r, b;
};
std::optional<QuadBox> UprightQuad(const SDL_Vertex* v, const int* idx, int q) {
    static constexpr int kPattern[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (idx[6 * q + i] != 4 * q + kPattern[i]) return std::nullopt;
    const SDL_Vertex* p = v + 4 * q;
    QuadBox box{p[0].position.x, p[0].position.y, p[0].position.x, p[0].position.y};
    for (int i = 1; i < 4; ++i) {
        box.l = std::min(box.l, p[i].position.x);
        box.r = std::max(box.r, p[i].position.x);
        box.t = std::min(box.t, p[i].position.y);
        box.b = std::max(box.b, p[i].position.y);
    }
    for (int i = 0; i < 4; ++i)
        if ((p[i].position.x != box.l && p[i].position.x != box.r) ||
            (p[i].position.y != box.t && p[i].position.y != box.b))
            return std::nullopt;
    return box;
}

}  // namespace

void GeometryBatch::Begin() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    open_ = openIndex_ = 0;
    texture_ = nullptr;
    clip_.reset();
}

void GeometryBatch::SetTexture(SDL_Texture* texture) {
    if (texture == texture_) return;
    Flush();
    texture_ = texture;
}

void GeometryBatch::SetClip(const std::optional<SDL_Rect>& clip) {
    if (SameClip(clip, clip_)) return;
    Flush();
    clip_ = clip;
}

void GeometryBatch::Quad(const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color color) {
    // Two triangles sharing the diagonal from the top-left corner (smallest x + y) to its
    // opposite: SDL's software renderer recognises exactly that pair, when upright, as a
    // rectangle and copies it as one, which is many times faster than two triangles.
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (p[i].x + p[i].y < p[first].x + p[first].y) first = i;
    int base = int(vertices_.size()) - open_;  // indices count from the command's first vertex
    for (int i = 0; i < 4; ++i) {
        int k = (first + i) % 4;
        vertices_.push_back({p[k], color, uv[k]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void GeometryBatch::Fan(const std::vector<SDL_FPoint>& p, const std::vector<SDL_FPoint>& uv,
                        SDL_Color color) {
    if (p.size() < 3 || uv.size() != p.size()) return;
    int base = int(vertices_.size()) - open_;
    for (size_t i = 0; i < p.size(); ++i) vertices_.push_back({p[i], color, uv[i]});
    for (int i = 1; i + 1 < int(p.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void GeometryBatch::Clear(SDL_Color color, int width, int height) {
    Flush();
    DrawCommand c;
    c.clear = true;
    c.clearColor = color;
    c.bounds = {0, 0, width, height};
    c.firstVertex = open_;
    c.firstIndex = openIndex_;
    commands_.push_back(c);
}

void GeometryBatch::Flush() {
    int vertexCount = int(vertices_.size()) - open_;
    int indexCount = int(indices_.size()) - openIndex_;
    if (indexCount > 0) {
        DrawCommand c;
        c.texture = texture_;
        // The blend mode is the texture's now: a later draw of the same texture may change it.
        if (texture_) SDL_GetTextureBlendMode(texture_, &c.blend);
        c.clip = clip_;
        c.firstVertex = open_;
        c.vertexCount = vertexCount;
        c.firstIndex = openIndex_;
        c.indexCount = indexCount;
        // Every pixel the triangles may touch: their bounds widened by one pixel for the
        // rounding and the filtering of the rasteriser.
        float x0 = vertices_[size_t(open_)].position.x, x1 = x0;
        float y0 = vertices_[size_t(open_)].position.y, y1 = y0;
        for (size_t i = size_t(open_); i < vertices_.size(); ++i) {
            x0 = std::min(x0, vertices_[i].position.x);
            x1 = std::max(x1, vertices_[i].position.x);
            y0 = std::min(y0, vertices_[i].position.y);
            y1 = std::max(y1, vertices_[i].position.y);
        }
        auto lo = [](float v) { return int(std::max(-1e6f, std::floor(v))) - 1; };
        auto hi = [](float v) { return int(std::min(1e6f, std::ceil(v))) + 1; };
        c.bounds = {lo(x0), lo(y0), hi(x1) - lo(x0), hi(y1) - lo(y0)};
        if (clip_) c.bounds = Intersect(c.bounds, *clip_);
        if (!Empty(c.bounds)) commands_.push_back(c);
    }
    open_ = int(vertices_.size());
    openIndex_ = int(indices_.size());
}

bool GeometryBatch::Same(const DrawCommand& a, const GeometryBatch& other,
                         const DrawCommand& b) const {
    if (a.clear != b.clear || a.texture != b.texture || a.blend != b.blend ||
        !SameClip(a.clip, b.clip) || !SameRect(a.bounds, b.bounds) ||
        a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    if (a.clear)
        return a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g &&
               a.clearColor.b == b.clearColor.b;
    for (int i = 0; i < a.vertexCount; ++i)
        if (!SameVertex(vertices_[size_t(a.firstVertex + i)],
                        other.vertices_[size_t(b.firstVertex + i)]))
            return false;
    for (int i = 0; i < a.indexCount; ++i)
        if (indices_[size_t(a.firstIndex + i)] != other.indices_[size_t(b.firstIndex + i)])
            return false;
    return true;
}

SDL_Rect GeometryBatch::Footprint(const DrawCommand& c) const {
    if (c.clear || c.vertexCount <= 0 || c.vertexCount % 4 != 0 ||
        c.indexCount != c.vertexCount / 4 * 6)
        return c.bounds;
    // Upright quads with corners on whole pixels (where upright quads are put) touch exactly
    // the pixels between their corners; anything else may touch a pixel more on each side, as
    // its bounds allow.
    const SDL_Vertex* v = vertices_.data() + c.firstVertex;
    const int* idx = indices_.data() + c.firstIndex;
    auto whole = [](float x) { return x == std::floor(x) && std::fabs(x) <= 1e6f; };
    std::optional<QuadBox> all;
    for (int q = 0; q < c.vertexCount / 4; ++q) {
        std::optional<QuadBox> box = UprightQuad(v, idx, q);
        if (!box || !whole(box->l) || !whole(box->t) || !whole(box->r) || !whole(box->b))
            return c.bounds;
        if (!all) all = box;
        all = QuadBox{std::min(all->l, box->l), std::min(all->t, box->t), std::max(all->r, box->r),
                      std::max(all->b, box->b)};
    }
    SDL_Rect exact{int(all->l), int(all->t), int(all->r) - int(all->l), int(all->b) - int(all->t)};
    return Intersect(exact, c.bounds);
}

void GeometryBatch::OpaqueRects(const DrawCommand& c, bool opaqueTexture,
                                std::vector<SDL_Rect>& out) const {
    if (c.clear) {
        out.push_back(c.bounds);
        return;
    }
    // Copied without blending, or blended at full alpha from a texture without transparency.
    const bool copied = c.blend == SDL_BLENDMODE_NONE;
    if (!c.texture || (!copied && !(opaqueTexture && c.blend == SDL_BLENDMODE_BLEND)) ||
        c.vertexCount % 4 != 0 || c.indexCount != c.vertexCount / 4 * 6)
        return;
    const SDL_Vertex* v = vertices_.data() + c.firstVertex;
    const int* idx = indices_.data() + c.firstIndex;
    for (int q = 0; q < c.vertexCount / 4; ++q) {
        std::optional<QuadBox> box = UprightQuad(v, idx, q);
        if (!box) continue;
        bool full = true;
        for (int i = 0; i < 4; ++i) full = full && (copied || v[4 * q + i].color.a == 255);
        if (!full) continue;
        // Only the pixels it surely fills, whatever way the renderer rounds its edges.
        SDL_Rect filled{int(std::ceil(box->l)), int(std::ceil(box->t)), 0, 0};
        filled.w = int(std::floor(box->r)) - filled.x;
        filled.h = int(std::floor(box->b)) - filled.y;
        if (c.clip) filled = Intersect(filled, *c.clip);
        // Small ones are not worth the comparisons.
        if (!Empty(filled) && filled.w * filled.h >= 64 * 64) out.push_back(filled);
    }
}

bool GeometryBatch::Submit(const DrawCommand& c, const SDL_Rect& within) {
    SDL_Rect area = Intersect(c.bounds, within);
    if (Empty(area)) return false;
    SDL_RenderSetClipRect(renderer_, &area);
    if (c.clear) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.clearColor.r, c.clearColor.g, c.clearColor.b, 255);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_BlendMode has = c.blend;
        if (c.texture) SDL_GetTextureBlendMode(c.texture, &has);
        if (has != c.blend) SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, c.vertexCount,
                           indices_.data() + c.firstIndex, c.indexCount);
    }
    ++calls_;
    return true;
}

// --- SdlRenderer -----------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string defaultFont)
    : renderer_(renderer),
      batch_(renderer),
      last_(renderer),
      text_(renderer, std::move(defaultFont)) {
    SDL_RendererInfo info;
    software_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, copy] : scaled_)
        if (copy.texture) DestroyTexture(copy.texture);
    for (auto& [file, picture] : pictures_) {
        if (!picture) continue;  // a file that failed to load
        if (picture->texture) DestroyTexture(picture->texture);
        if (picture->pixels) SDL_FreeSurface(picture->pixels);
    }
}

void SdlRenderer::DestroyTexture(SDL_Texture* texture) {
    auto it = pixels_.find(texture);
    if (it != pixels_.end()) {
        SDL_FreeSurface(it->second.surface);
        pixels_.erase(it);
    }
    SDL_DestroyTexture(texture);
}

std::optional<SdlRenderer::Pixels> SdlRenderer::PixelsOf(const SDL_Texture* texture) const {
    auto it = pixels_.find(texture);
    if (it != pixels_.end()) return it->second;
    if (const SDL_Surface* line = text_.PixelsOf(texture))
        return Pixels{const_cast<SDL_Surface*>(line), true};
    return std::nullopt;
}

namespace {

bool IsOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* argb, bool opaque) {
    // SDL's software renderer blends a picture with an alpha channel pixel by pixel, and
    // modulates colour or alpha through a generic blitter several times slower still; a
    // picture without an alpha channel drawn translucent takes its fast whole-surface blend.
    SDL_Texture* texture = nullptr;
    if (software_ && opaque) {
        // (SDL_CreateTextureFromSurface would pick a format with alpha again.)
        if (SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB888, 0)) {
            texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC,
                                        xrgb->w, xrgb->h);
            if (texture && SDL_UpdateTexture(texture, nullptr, xrgb->pixels, xrgb->pitch) != 0) {
                SDL_DestroyTexture(texture);
                texture = nullptr;
            }
            SDL_FreeSurface(xrgb);
        }
    }
    if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, argb);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (texture && software_) {
        // Kept for drawing it straight into the target.
        if (SDL_Surface* kept = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_ARGB8888, 0))
            pixels_[texture] = Pixels{kept, !opaque};
    }
    return texture;
}

const SdlRenderer::Picture* SdlRenderer::Load(const Sprite* sprite) {
    if (!sprite || sprite->file.empty()) return nullptr;
    const std::string file = sprite->file.string();
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second.get();
    auto picture = std::make_unique<Picture>();
    // The header is read again before decoding: the file may have changed since it was loaded,
    // and a picture beyond the limits would be decoded whole.
    PngInfo info;
    std::string refused = CheckFileSize(sprite->file, kMaxPictureBytes, "a picture");
    if (refused.empty()) refused = ReadPngInfo(sprite->file, &info);
    if (!refused.empty()) {
        Debug::LogWarning("SdlRenderer: not decoding the picture '" + file + "': " + refused +
                          "; drawn as a plain shape");
        pictures_[file] = nullptr;
        return nullptr;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* argb =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!argb) {
        Debug::LogWarning("SdlRenderer: cannot load the picture '" + file + "': " + SDL_GetError() +
                          "; drawn as a plain shape");
        pictures_[file] = nullptr;  // a failure is remembered so it is logged once
        return nullptr;
    }
    picture->opaque = IsOpaque(argb);
    picture->texture = MakeTexture(argb, picture->opaque);
    if (!picture->texture) {
        Debug::LogWarning("SdlRenderer: cannot load the picture '" + file + "': " + SDL_GetError() +
                          "; drawn as a plain shape");
        if (argb) SDL_FreeSurface(argb);
        pictures_[file] = nullptr;  // a failure is remembered so it is logged once
        return nullptr;
    }
    picture->width = argb->w;
    picture->height = argb->h;
    SDL_SetTextureScaleMode(picture->texture, SDL_ScaleModeLinear);
    if (software_)
        picture->pixels = argb;
    else
        SDL_FreeSurface(argb);
    return (pictures_[file] = std::move(picture)).get();
}

namespace {

// Halves a 32-bit ARGB surface with a 2 × 2 box filter weighted by alpha (transparent pixels
// do not darken the edges).
SDL_Surface* Halve(const SDL_Surface* src) {
    int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    auto px = [src](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                               size_t(y) * size_t(src->pitch))[x];
    };
    for (int y = 0; y < h; ++y) {
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                                size_t(y) * size_t(dst->pitch));
        for (int x = 0; x < w; ++x) {
            Uint32 a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                Uint32 c = px(std::min(src->w - 1, 2 * x + (k & 1)),
                              std::min(src->h - 1, 2 * y + (k >> 1)));
                Uint32 ca = c >> 24;
                a += ca;
                r += ((c >> 16) & 0xFF) * ca;
                g += ((c >> 8) & 0xFF) * ca;
                b += (c & 0xFF) * ca;
            }
            out[x] = a == 0 ? 0 : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
    return dst;
}

// A picture needs this many drawn frames in a row at one size before it gets a copy at that
// size: a tile being scaled by a tween changes size every frame and keeps being scaled on the fly.
constexpr int kStableFrames = 2;
// Copies not drawn for this many frames are dropped (checked once a second).
constexpr uint64_t kKeepScaledFrames = 120;
constexpr int kMaxScaledSide = 4096;  // pixels: a backdrop bigger than a tall window still fits
constexpr Uint32 kNoTint = 0xFFFFFFFF;

// Multiplies the channels of a 32-bit ARGB surface by 0xAARRGGBB.
void Tint(SDL_Surface* s, Uint32 tint) {
    Uint32 ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
    auto mul = [](Uint32 v, Uint32 k) { return (v * k + 127) / 255; };
    for (int y = 0; y < s->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                                size_t(y) * size_t(s->pitch));
        for (int x = 0; x < s->w; ++x) {
            Uint32 c = row[x];
            row[x] = (mul(c >> 24, ta) << 24) | (mul((c >> 16) & 0xFF, tr) << 16) |
                     (mul((c >> 8) & 0xFF, tg) << 8) | mul(c & 0xFF, tb);
        }
    }
}

}  // namespace

SDL_Texture* SdlRenderer::ScaledFor(const Picture& picture, SDL_Rect src, int w, int h,
                                    Uint32 tint) {
    if (!software_ || !picture.pixels || w <= 0 || h <= 0 || w > kMaxScaledSide ||
        h > kMaxScaledSide || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > picture.width || src.y + src.h > picture.height)
        return nullptr;
    bool whole = src.x == 0 && src.y == 0 && src.w == picture.width && src.h == picture.height;
    if (whole && w == picture.width && h == picture.height && tint == kNoTint)
        return picture.texture;
    ScaledCopy& copy = scaled_[ScaledKey{&picture, src.x, src.y, src.w, src.h, w, h, tint}];
    if (copy.lastFrame != frame_) {
        copy.framesSeen = copy.lastFrame + 1 == frame_ ? copy.framesSeen + 1 : 1;
        copy.lastFrame = frame_;
    }
    if (copy.texture || copy.framesSeen < kStableFrames) return copy.texture;
    SDL_Surface* current = picture.pixels;
    if (!whole) {
        current = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!current) return nullptr;
        SDL_SetSurfaceBlendMode(picture.pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture.pixels, &src, current, nullptr);
    }
    // Box-halve while the picture is more than twice the target, then stretch linearly.
    while (current->w >= 2 * w && current->h >= 2 * h) {
        SDL_Surface* half = Halve(current);
        if (!half) break;
        if (current != picture.pixels) SDL_FreeSurface(current);
        current = half;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_SoftStretchLinear(current, nullptr, out, nullptr) == 0) {
        if (tint != kNoTint) Tint(out, tint);
        // A part without transparency (the middle of a sliced panel, say) is kept as opaque:
        // it draws faster, and what it covers need not be drawn again when it changes.
        copy.texture = MakeTexture(out, picture.opaque || IsOpaque(out));
    }
    if (current != picture.pixels) SDL_FreeSurface(current);
    if (out) SDL_FreeSurface(out);
    return copy.texture;
}

namespace {

// The colour of a 32-bit ARGB surface at texel coordinates (x, y), sampled between the four
// nearest texels with their alpha weighted in; texels outside `part` count as transparent.
// Returns premultiplied channels 0…255 as floats.
struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};
Premultiplied SampleBilinear(const SDL_Surface* s, SDL_Rect part, float x, float y) {
    float fx = x - 0.5f, fy = y - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Premultiplied out;
    for (int k = 0; k < 4; ++k) {
        int xi = x0 + (k & 1), yi = y0 + (k >> 1);
        if (xi < part.x || yi < part.y || xi >= part.x + part.w || yi >= part.y + part.h) continue;
        float w = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
        Uint32 c = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                   size_t(yi) * size_t(s->pitch))[xi];
        float a = float(c >> 24) * w;
        out.a += a;
        out.r += float((c >> 16) & 0xFF) * a / 255.0f;
        out.g += float((c >> 8) & 0xFF) * a / 255.0f;
        out.b += float(c & 0xFF) * a / 255.0f;
    }
    return out;
}

}  // namespace

SDL_Texture* SdlRenderer::TurnedFor(const Picture& picture, const SDL_FPoint (&p)[4],
                                    const SDL_FPoint (&uv)[4], Uint32 tint, SDL_Rect& box) {
    if (!software_ || !picture.pixels) return nullptr;
    // Texel coordinates of the corners: a copy is made only for a part of whole texels.
    float tu[4], tv[4];
    for (int i = 0; i < 4; ++i) {
        tu[i] = uv[i].x * float(picture.width);
        tv[i] = uv[i].y * float(picture.height);
        if (std::fabs(tu[i] - std::round(tu[i])) > 0.01f ||
            std::fabs(tv[i] - std::round(tv[i])) > 0.01f)
            return nullptr;
    }
    auto q = [](float v) { return int(std::lround(v * 4)); };
    float e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    float e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
    float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1) return nullptr;
    float lo_x = std::min({0.0f, e1x, e2x, e1x + e2x}),
          hi_x = std::max({0.0f, e1x, e2x, e1x + e2x});
    float lo_y = std::min({0.0f, e1y, e2y, e1y + e2y}),
          hi_y = std::max({0.0f, e1y, e2y, e1y + e2y});
    int bx = int(std::floor(lo_x)), by = int(std::floor(lo_y));
    int bw = int(std::ceil(hi_x)) - bx, bh = int(std::ceil(hi_y)) - by;
    if (bw <= 0 || bh <= 0 || bw > kMaxScaledSide || bh > kMaxScaledSide) return nullptr;
    int u0 = int(std::lround(tu[0])), v0 = int(std::lround(tv[0]));
    int u1 = int(std::lround(tu[1])), v1 = int(std::lround(tv[1]));
    int u3 = int(std::lround(tu[3])), v3 = int(std::lround(tv[3]));
    int sx0 = std::min({u0, u1, u3, u1 + u3 - u0}), sx1 = std::max({u0, u1, u3, u1 + u3 - u0});
    int sy0 = std::min({v0, v1, v3, v1 + v3 - v0}), sy1 = std::max({v0, v1, v3, v1 + v3 - v0});
    if (sx0 < 0 || sy0 < 0 || sx1 > picture.width || sy1 > picture.height || sx1 <= sx0 ||
        sy1 <= sy0)
        return nullptr;
    box = {int(std::lround(p[0].x)) + bx, int(std::lround(p[0].y)) + by, bw, bh};
    ScaledKey key{&picture, sx0, sy0, sx1 - sx0, sy1 - sy0, bw, bh, tint};
    key.turn = {q(e1x), q(e1y), q(e2x), q(e2y), u0, v0, u1, v1, u3, v3};
    ScaledCopy& copy = scaled_[key];
    if (copy.lastFrame != frame_) {
        copy.framesSeen = copy.lastFrame + 1 == frame_ ? copy.framesSeen + 1 : 1;
        copy.lastFrame = frame_;
    }
    if (copy.texture || copy.framesSeen < kStableFrames) return copy.texture;

    // Box-halve the part while it has more than two texels per pixel, then sample it.
    SDL_Surface* source = picture.pixels;
    SDL_Rect part{sx0, sy0, sx1 - sx0, sy1 - sy0};
    float k = 1;  // texels of `source` per texel of the picture
    float texelsPerPixel =
        std::max(std::hypot(float(u1 - u0), float(v1 - v0)) / std::max(1.0f, std::hypot(e1x, e1y)),
                 std::hypot(float(u3 - u0), float(v3 - v0)) / std::max(1.0f, std::hypot(e2x, e2y)));
    SDL_Surface* owned = nullptr;
    if (texelsPerPixel >= 2) {
        owned = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!owned) return nullptr;
        SDL_SetSurfaceBlendMode(picture.pixels, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(picture.pixels, &part, owned, nullptr);
        part = {0, 0, part.w, part.h};
        float offX = float(sx0), offY = float(sy0);
        while (texelsPerPixel >= 2 && owned->w >= 2 && owned->h >= 2) {
            SDL_Surface* half = Halve(owned);
            if (!half) break;
            SDL_FreeSurface(owned);
            owned = half;
            k *= 0.5f;
            texelsPerPixel *= 0.5f;
        }
        part = {0, 0, owned->w, owned->h};
        source = owned;
        // Corner texels relative to the copied part.
        for (int i = 0; i < 4; ++i) {
            tu[i] = (tu[i] - offX) * k;
            tv[i] = (tv[i] - offY) * k;
        }
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // Each pixel centre, relative to the first corner, as s·e1 + t·e2.
        float fx = p[0].x - std::round(p[0].x), fy = p[0].y - std::round(p[0].y);
        for (int y = 0; y < bh; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                                    size_t(y) * size_t(out->pitch));
            for (int x = 0; x < bw; ++x) {
                float cx = float(bx + x) + 0.5f - fx, cy = float(by + y) + 0.5f - fy;
                float s = (cx * e2y - cy * e2x) / det, t = (e1x * cy - e1y * cx) / det;
                Premultiplied c =
                    SampleBilinear(source, part, tu[0] + s * (tu[1] - tu[0]) + t * (tu[3] - tu[0]),
                                   tv[0] + s * (tv[1] - tv[0]) + t * (tv[3] - tv[0]));
                if (c.a < 0.5f) {
                    row[x] = 0;
                    continue;
                }
                auto ch = [&](float v) {
                    return Uint32(std::clamp(v * 255.0f / c.a, 0.0f, 255.0f) + 0.5f);
                };
                row[x] = Uint32(std::clamp(c.a, 0.0f, 255.0f) + 0.5f) << 24 | ch(c.r) << 16 |
                         ch(c.g) << 8 | ch(c.b);
            }
        }
        if (tint != kNoTint) Tint(out, tint);
        copy.texture = MakeTexture(out, false);
        SDL_FreeSurface(out);
    }
    if (owned) SDL_FreeSurface(owned);
    return copy.texture;
}

SDL_Texture* SdlRenderer::SolidFor(int w, int h, Uint32 rgb) {
    if (!software_ || w <= 0 || h <= 0 || w > kMaxScaledSide || h > kMaxScaledSide) return nullptr;
    ScaledCopy& copy = scaled_[ScaledKey{&solid_, 0, 0, 0, 0, w, h, rgb}];
    if (copy.lastFrame != frame_) {
        copy.framesSeen = copy.lastFrame + 1 == frame_ ? copy.framesSeen + 1 : 1;
        copy.lastFrame = frame_;
    }
    if (copy.texture || copy.framesSeen < kStableFrames) return copy.texture;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(s, nullptr, 0xFF000000u | rgb);
        copy.texture = MakeTexture(s, true);
        SDL_FreeSurface(s);
    }
    return copy.texture;
}

void SdlRenderer::SweepScaledCopies() {
    std::erase_if(scaled_, [this](const auto& e) {
        if (e.second.lastFrame + kKeepScaledFrames >= frame_) return false;
        if (e.second.texture) DestroyTexture(e.second.texture);
        return true;
    });
}

void SdlRenderer::UseTexture(bool opaque, SDL_Texture* texture, SDL_Color color) {
    if (texture) {
        // Opaque pictures drawn fully opaque are copied, not blended: much cheaper in software.
        SDL_BlendMode want = opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_BlendMode has = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(texture, &has);
        if (has != want) {
            batch_.Flush();
            SDL_SetTextureBlendMode(texture, want);
        }
    }
    batch_.SetTexture(texture);
}

void SdlRenderer::DrawQuad(const Picture* picture, SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4],
                           SDL_Color color, bool upright, bool alone) {
    SDL_Texture* texture = picture ? picture->texture : nullptr;
    const SDL_FPoint* uvs = uv;
    static constexpr SDL_FPoint kWhole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (upright && software_) {
        // SDL's software renderer draws an upright quad as a rectangle and cuts its position
        // and its size to whole pixels separately, which can move an edge by a pixel (and
        // open a line between two quads that meet). Corners on whole pixels leave it nothing
        // to cut: every edge lands where rounding it once puts it.
        for (SDL_FPoint& q : p) q = {std::round(q.x), std::round(q.y)};
        if (p[0].x == p[2].x || p[0].y == p[2].y) return;  // thinner than half a pixel
    }
    bool opaque = picture && picture->opaque;
    if (!picture && upright && software_) {
        // A plain colour: a stable rectangle gets a block of that colour at its size, which
        // the software renderer blends as a whole surface (a translucent fill is blended
        // pixel by pixel, several times slower).
        float l = std::min(p[0].x, p[2].x), t = std::min(p[0].y, p[2].y);
        float r = std::max(p[0].x, p[2].x), b = std::max(p[0].y, p[2].y);
        Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
        if (SDL_Texture* solid = SolidFor(int(r - l), int(b - t), rgb)) {
            texture = solid;
            opaque = true;
            color.r = color.g = color.b = 255;
            p[0] = {l, t};
            p[1] = {r, t};
            p[2] = {r, b};
            p[3] = {l, b};
            uvs = kWhole;
        }
    }
    if (picture && upright && software_) {
        // The corners nearest the window's top-left and bottom-right, and the texels they show:
        // a copy is made only for a part of whole texels shown the right way round.
        int tl = 0, br = 0;
        for (int i = 1; i < 4; ++i) {
            if (p[i].x + p[i].y < p[tl].x + p[tl].y) tl = i;
            if (p[i].x + p[i].y > p[br].x + p[br].y) br = i;
        }
        float sx0 = uv[tl].x * float(picture->width), sy0 = uv[tl].y * float(picture->height);
        float sx1 = uv[br].x * float(picture->width), sy1 = uv[br].y * float(picture->height);
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
        if (sx1 > sx0 && sy1 > sy0 && whole(sx0) && whole(sy0) && whole(sx1) && whole(sy1)) {
            SDL_Rect src{int(std::lround(sx0)), int(std::lround(sy0)), int(std::lround(sx1 - sx0)),
                         int(std::lround(sy1 - sy0))};
            float l = p[tl].x, t = p[tl].y, r = p[br].x, b = p[br].y;  // whole pixels
            // The copy carries the colour, and the alpha too unless the picture is opaque (an
            // opaque copy is blended as a whole surface, the fastest translucent blit).
            Uint32 alpha = picture->opaque ? 0xFFu : Uint32(color.a);
            Uint32 tint =
                alpha << 24 | Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
            if (SDL_Texture* scaled = ScaledFor(*picture, src, int(r - l), int(b - t), tint)) {
                // An exact, pre-tinted copy on whole pixels: the software renderer blits it
                // without scaling or colour modulation, its fastest path.
                texture = scaled;
                color.r = color.g = color.b = 255;
                if (!picture->opaque) color.a = 255;
                p[0] = {l, t};
                p[1] = {r, t};
                p[2] = {r, b};
                p[3] = {l, b};
                uvs = kWhole;
            }
        }
    }
    if (picture && !upright && alone && software_) {
        // A turned quad is rasterised as two triangles, texel by texel; one that stays put
        // gets an upright copy of itself with transparent corners instead.
        Uint32 tint =
            Uint32(color.a) << 24 | Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
        SDL_Rect box;
        if (SDL_Texture* turned = TurnedFor(*picture, p, uv, tint, box)) {
            texture = turned;
            opaque = false;
            color = {255, 255, 255, 255};
            float l = float(box.x), t = float(box.y), r = float(box.x + box.w),
                  b = float(box.y + box.h);
            p[0] = {l, t};
            p[1] = {r, t};
            p[2] = {r, b};
            p[3] = {l, b};
            uvs = kWhole;
        }
    }
    UseTexture(opaque, texture, color);
    SDL_FPoint q[4] = {p[0], p[1], p[2], p[3]};
    SDL_FPoint u[4] = {uvs[0], uvs[1], uvs[2], uvs[3]};
    batch_.Quad(q, u, color);
}

bool SdlRenderer::DrawFrame(int width, int height) {
    // FRUITSTACK_REDRAW_WHOLE=1 draws every frame whole: to tell a fault of the partial redraw
    // from one of the scene.
    static const bool kRedrawWhole = std::getenv("FRUITSTACK_REDRAW_WHOLE") != nullptr;
    if (width != width_ || height != height_ || kRedrawWhole) valid_ = false;
    width_ = width;
    height_ = height;
    ++frame_;
    if (frame_ % 60 == 0) SweepScaledCopies();
    batch_.Begin();
    batch_.ResetStats();
    Camera* camera = Camera::main();
    WorldMapping map;
    if (camera) {
        // The camera's mapping is affine: take it from two points, flipping y into window
        // pixels.
        Vec3 s0 = camera->WorldToScreenPoint({0, 0, 0});
        Vec3 s1 = camera->WorldToScreenPoint({1, 1, 0});
        map = {s1.x - s0.x, s0.x, -(s1.y - s0.y), float(height_) - s0.y};
        list_.Build();
    }
    // A backdrop that hides the whole screen makes clearing it wasted work.
    bool covered =
        camera && !list_.items().empty() && CoversScreen(*list_.items().front().renderer, map);
    if (!covered)
        batch_.Clear(ToSdl(camera ? camera->backgroundColor : Color::Black()), width_, height_);
    if (camera)
        for (const RenderItem& item : list_.items()) DrawSprite(*item.renderer, map);
    for (Canvas* canvas : Canvas::All()) DrawCanvas(*canvas);
    batch_.Flush();
    text_.EndFrame();

    // What to draw: the whole frame, or (over the software renderer's kept output) the parts
    // that changed; nothing when it would look like the last one.
    std::vector<SDL_Rect>& areas = areas_;
    areas.clear();
    if (!valid_ || !software_) {
        bool unchanged = valid_ && batch_.commands().size() == last_.commands().size();
        for (size_t i = 0; unchanged && i < batch_.commands().size(); ++i)
            unchanged = batch_.Same(batch_.commands()[i], last_, last_.commands()[i]);
        if (!unchanged) areas.push_back({0, 0, width_, height_});
    } else {
        areas = Damage();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const SDL_Rect& area : areas)
        for (const DrawCommand& c : batch_.commands()) Submit(c, area);
    SDL_RenderSetClipRect(renderer_, nullptr);
    lastCalls_ = batch_.calls();
    std::swap(batch_, last_);
    valid_ = true;
    return !areas.empty();
}

void SdlRenderer::Submit(const DrawCommand& c, const SDL_Rect& area) {
    SDL_Surface* target = software_ && target_ ? target_() : nullptr;
    if (target && BlitDirect(c, area, target)) return;
    batch_.Submit(c, area);
}

bool SdlRenderer::BlitDirect(const DrawCommand& c, const SDL_Rect& within, SDL_Surface* target) {
    const SDL_PixelFormat* f = target->format;
    if (SDL_MUSTLOCK(target) || f->BytesPerPixel != 4 || f->Rmask != 0xFF0000u ||
        f->Gmask != 0xFF00u || f->Bmask != 0xFFu)
        return false;
    SDL_Rect area = Intersect(c.bounds, within);
    if (Empty(area)) return true;
    area = Intersect(area, {0, 0, target->w - origin_.x, target->h - origin_.y});
    if (Empty(area)) return true;
    // The frame's pixels on the target: it may start inside it (the game's box in a window).
    Uint8* const pixels = static_cast<Uint8*>(target->pixels) +
                          size_t(origin_.y) * size_t(target->pitch) + size_t(origin_.x) * 4;
    if (c.clear) {
        SDL_RenderFlush(renderer_);
        // Row by row: SDL_FillRect would obey the clip rectangle SDL's renderer left on the
        // surface (and changing that behind the renderer's back would mislead it).
        const Uint32 fill = 0xFF000000u | Uint32(c.clearColor.r) << 16 |
                            Uint32(c.clearColor.g) << 8 | c.clearColor.b;
        for (int y = area.y; y < area.y + area.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(target->pitch));
            std::fill(row + area.x, row + area.x + area.w, fill);
        }
        return true;
    }
    if (!c.texture || (c.blend != SDL_BLENDMODE_NONE && c.blend != SDL_BLENDMODE_BLEND) ||
        c.indexCount != c.vertexCount / 4 * 6 || c.vertexCount % 4 != 0)
        return false;
    std::optional<Pixels> src = PixelsOf(c.texture);
    if (!src || src->surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    const int tw = src->surface->w, th = src->surface->h;
    const SDL_Vertex* v = batch_.vertices().data() + c.firstVertex;
    const int* idx = batch_.indices().data() + c.firstIndex;
    // Every quad must be an upright rectangle on whole pixels showing as many whole texels,
    // the right way round, in one colour of white: otherwise SDL draws the command.
    copies_.clear();
    for (int q = 0; q < c.vertexCount / 4; ++q) {
        const SDL_Vertex* p = v + 4 * q;
        std::optional<QuadBox> box = UprightQuad(v, idx, q);
        if (!box) return false;
        const float l = box->l, t = box->t, r = box->r, b = box->b;
        if (l != std::floor(l) || t != std::floor(t) || r != std::floor(r) || b != std::floor(b) ||
            r <= l || b <= t)
            return false;
        // The texel at the top-left corner; every corner must show the texel that an
        // unscaled, unflipped copy puts there.
        int tl = -1;
        for (int i = 0; i < 4; ++i)
            if (p[i].position.x == l && p[i].position.y == t) tl = i;
        if (tl < 0) return false;
        const float u0 = p[tl].tex_coord.x * float(tw), v0 = p[tl].tex_coord.y * float(th);
        for (int i = 0; i < 4; ++i) {
            const SDL_Vertex& e = p[i];
            if (e.color.r != 255 || e.color.g != 255 || e.color.b != 255 ||
                e.color.a != p[0].color.a)
                return false;
            float wantU = u0 + (e.position.x - l), wantV = v0 + (e.position.y - t);
            if (std::fabs(e.tex_coord.x * float(tw) - wantU) > 0.01f ||
                std::fabs(e.tex_coord.y * float(th) - wantV) > 0.01f)
                return false;
        }
        int sx = int(std::lround(u0)), sy = int(std::lround(v0));
        if (std::fabs(u0 - float(sx)) > 0.01f || std::fabs(v0 - float(sy)) > 0.01f || sx < 0 ||
            sy < 0 || sx + int(r - l) > tw || sy + int(b - t) > th)
            return false;
        copies_.push_back({{int(l), int(t), int(r - l), int(b - t)}, sx, sy, p[0].color.a});
    }
    SDL_RenderFlush(renderer_);  // what SDL holds back is drawn first
    const bool blend = c.blend == SDL_BLENDMODE_BLEND;
    for (const auto& copy : copies_) {
        SDL_Rect d = Intersect(copy.dst, area);
        if (Empty(d)) continue;
        const Uint8 k = blend ? copy.alpha : 255;
        const bool alpha = blend && src->alpha;
        if (blend && k == 0) continue;
        for (int y = d.y; y < d.y + d.h; ++y) {
            auto* out =
                reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(target->pitch)) + d.x;
            const auto* in = reinterpret_cast<const uint32_t*>(
                                 static_cast<const Uint8*>(src->surface->pixels) +
                                 size_t(copy.sy + y - copy.dst.y) * size_t(src->surface->pitch)) +
                             copy.sx + (d.x - copy.dst.x);
            blit::BlendRow(out, in, d.w, k, alpha);
        }
    }
    return true;
}

std::vector<SDL_Rect> SdlRenderer::Damage() const {
    // Commands are compared in order: one that differs from the last frame's at its place
    // spoils what both of them cover (a command added or dropped spoils all after it).
    std::vector<SDL_Rect> rects;
    const auto& now = batch_.commands();
    const auto& before = last_.commands();
    auto add = [&rects](SDL_Rect r) {
        if (Empty(r)) return;
        // Rectangles that meet merge, so the list stays short and nothing is drawn twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                SDL_Rect near = {rects[i].x - 8, rects[i].y - 8, rects[i].w + 16, rects[i].h + 16};
                if (!Empty(Intersect(near, r))) {
                    r = Union(r, rects[i]);
                    rects.erase(rects.begin() + std::ptrdiff_t(i));
                    merged = true;
                    break;
                }
            }
        }
        rects.push_back(r);
    };
    const size_t both = std::min(now.size(), before.size());
    std::vector<bool> same(both);
    for (size_t i = 0; i < both; ++i) same[i] = batch_.Same(now[i], last_, before[i]);
    // Rectangles that a command drawn alike in both frames paints over without blending: what
    // changed under one of them, in its rectangle, shows in neither frame (a popup's opaque
    // page over a scene that still moves behind it).
    struct Cover {
        size_t index;
        SDL_Rect rect;
    };
    std::vector<Cover> covers;
    std::vector<SDL_Rect> opaque;
    for (size_t i = 0; i < both; ++i) {
        if (!same[i] || !(now[i].texture || now[i].clear)) continue;
        // Whether the texture has transparent texels matters only to a blended command.
        bool opaqueTexture = false;
        if (now[i].blend == SDL_BLENDMODE_BLEND) {
            std::optional<Pixels> pixels = PixelsOf(now[i].texture);
            opaqueTexture = pixels && !pixels->alpha;
        }
        opaque.clear();
        batch_.OpaqueRects(now[i], opaqueTexture, opaque);
        for (const SDL_Rect& r : opaque) covers.push_back({i, r});
    }
    // Whether the pixels a command may touch lie under the covers drawn after it: what is
    // left of its footprint once each cover is cut out of it.
    auto hidden = [&covers](size_t index, const SDL_Rect& footprint) {
        std::vector<SDL_Rect> left = {footprint}, next;
        for (const Cover& c : covers) {
            if (c.index <= index) continue;
            next.clear();
            for (const SDL_Rect& r : left) {
                SDL_Rect in = Intersect(r, c.rect);
                if (Empty(in)) {
                    next.push_back(r);
                    continue;
                }
                // The parts of r above, below, left and right of the cover.
                SDL_Rect parts[4] = {{r.x, r.y, r.w, in.y - r.y},
                                     {r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h},
                                     {r.x, in.y, in.x - r.x, in.h},
                                     {in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h}};
                for (const SDL_Rect& part : parts)
                    if (!Empty(part)) next.push_back(part);
            }
            left.swap(next);
            if (left.empty()) return true;
            if (left.size() > 32) return false;  // too ragged to be worth it
        }
        return false;
    };
    for (size_t i = 0; i < std::max(now.size(), before.size()); ++i) {
        bool inNow = i < now.size(), inBefore = i < before.size();
        if (inNow && inBefore && same[i]) continue;
        if (inNow && !hidden(i, batch_.Footprint(now[i]))) add(now[i].bounds);
        if (inBefore && !hidden(i, last_.Footprint(before[i]))) add(before[i].bounds);
    }
    constexpr size_t kMaxAreas = 8;
    if (rects.size() > kMaxAreas) {
        SDL_Rect all = rects.front();
        for (const SDL_Rect& r : rects) all = Union(all, r);
        rects = {all};
    }
    for (SDL_Rect& r : rects) r = Intersect(r, {0, 0, width_, height_});
    std::erase_if(rects, Empty);
    return rects;
}

bool SdlRenderer::CoversScreen(const SpriteRenderer& r, const WorldMapping& map) {
    Transform* t = r.transform();
    const Picture* picture = Load(r.sprite.get());
    if (!t || !picture || !picture->opaque || ToSdl(r.color).a != 255) return false;
    Pose2D pose = UprightPose(*t);
    if (pose.m01 != 0 || pose.m10 != 0) return false;
    Vec2 half = r.Size() * 0.5f;
    Vec3 a = pose.Apply({-half.x, -half.y, 0}), b = pose.Apply({half.x, half.y, 0});
    float x0 = a.x * map.ax + map.bx, x1 = b.x * map.ax + map.bx;
    float y0 = a.y * map.ay + map.by, y1 = b.y * map.ay + map.by;
    return std::min(x0, x1) <= 0 && std::max(x0, x1) >= float(width_) && std::min(y0, y1) <= 0 &&
           std::max(y0, y1) >= float(height_);
}

void SdlRenderer::DrawSprite(const SpriteRenderer& r, const WorldMapping& map) {
    Vec2 size = r.Size();
    Transform* t = r.transform();
    if (!t || !(size.x > 0) || !(size.y > 0) || r.color.a <= 0) return;
    Pose2D pose = UprightPose(*t);
    auto toWindow = [&](float lx, float ly) {
        Vec3 w = pose.Apply({lx, ly, 0});
        return SDL_FPoint{w.x * map.ax + map.bx, w.y * map.ay + map.by};
    };
    SDL_Color color = ToSdl(r.color);
    float hx = size.x / 2, hy = size.y / 2;
    if (const Picture* picture = Load(r.sprite.get())) {
        SDL_FPoint p[4] = {toWindow(-hx, -hy), toWindow(hx, -hy), toWindow(hx, hy),
                           toWindow(-hx, hy)};
        float u0 = r.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
        float vBottom = r.flipY ? 0.0f : 1.0f, vTop = 1.0f - vBottom;
        SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        bool upright =
            pose.m01 == 0 && pose.m10 == 0 && pose.m00 > 0 && pose.m11 > 0 && !r.flipX && !r.flipY;
        DrawQuad(picture, p, uv, color, upright);
        return;
    }
    // No picture: a filled rounded rectangle of the renderer's colour, so that tiles without
    // art are still visible.
    float radius = kRoundShare * std::min(size.x, size.y);
    static constexpr float kCorners[4][3] = {
        // corner centre sign x, sign y, start angle (degrees); counter-clockwise from bottom-right
        {1, -1, -90},
        {1, 1, 0},
        {-1, 1, 90},
        {-1, -1, 180},
    };
    fanPoints_.clear();
    fanPoints_.push_back(toWindow(0, 0));
    for (const auto& c : kCorners) {
        float cx = c[0] * (hx - radius), cy = c[1] * (hy - radius);
        for (int s = 0; s <= kCornerSegments; ++s) {
            float a = (c[2] + 90.0f * float(s) / kCornerSegments) * math::kDeg2Rad;
            fanPoints_.push_back(toWindow(cx + radius * std::cos(a), cy + radius * std::sin(a)));
        }
    }
    fanPoints_.push_back(fanPoints_[1]);
    fanUv_.assign(fanPoints_.size(), SDL_FPoint{0, 0});
    batch_.SetTexture(nullptr);
    batch_.Fan(fanPoints_, fanUv_, color);
}

void SdlRenderer::DrawCanvas(const Canvas& canvas) {
    // What the canvas inherits from above it; below, each object adds its own groups and
    // clippers on the way down, so no graphic walks its parents again.
    const GameObject* go = canvas.gameObject();
    const Transform* parent = go->transform()->parent();
    const GameObject* above = parent ? parent->gameObject() : nullptr;
    Inherited in;
    in.alpha = above ? CanvasGroup::GroupAlpha(above) : 1.0f;
    in.clip = above ? ui::ScreenClipRect(above) : std::nullopt;
    DrawCanvasTree(go, canvas.scaleFactor(), in);
}

void SdlRenderer::DrawCanvasTree(const GameObject* go, float canvasScale, Inherited in) {
    if (!go || !go->activeSelf() || go->IsDestroyPending()) return;
    // One pass over the components by their exact class (these classes have no subclasses):
    // `dynamic_cast` for each of them on every frame was most of a still frame's cost. As in
    // the clipping and group queries, an object's first Mask and first RectMask2D count.
    const Mask* mask = nullptr;
    const RectMask2D* rectMask = nullptr;
    float own = 1;
    bool ignoreParents = false;
    for (const auto& owned : go->components()) {
        const Component* component = owned.get();
        const std::type_info& type = typeid(*component);
        if (&type == &typeid(Mask)) {
            if (!mask) mask = static_cast<const Mask*>(component);
        } else if (&type == &typeid(RectMask2D)) {
            if (!rectMask) rectMask = static_cast<const RectMask2D*>(component);
        } else if (&type == &typeid(CanvasGroup)) {
            const auto* group = static_cast<const CanvasGroup*>(component);
            if (!Live(group)) continue;
            own *= math::Clamp01(group->alpha);
            ignoreParents = ignoreParents || group->ignoreParentGroups;
        }
    }
    in.alpha = ignoreParents ? own : own * in.alpha;
    if (go->rectTransform() && ((mask && Live(mask)) || (rectMask && Live(rectMask)))) {
        Rect r = go->rectTransform()->WorldRect();
        if (!in.clip) {
            in.clip = r;
        } else {
            float x0 = std::max(in.clip->x, r.x), y0 = std::max(in.clip->y, r.y);
            float x1 = std::min(in.clip->xMax(), r.xMax()),
                  y1 = std::min(in.clip->yMax(), r.yMax());
            in.clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
        }
    }
    bool hideGraphic = mask && Live(mask) && !mask->showMaskGraphic;
    if (!hideGraphic) {
        for (const auto& owned : go->components()) {
            const Component* component = owned.get();
            if (!Live(component)) continue;
            const std::type_info& type = typeid(*component);
            if (&type == &typeid(Image))
                DrawImage(static_cast<const Image&>(*component), in);
            else if (&type == &typeid(Text))
                DrawText(static_cast<const Text&>(*component), canvasScale, in);
        }
    }
    for (const Transform* child : go->transform()->children())
        DrawCanvasTree(child->gameObject(), canvasScale, in);
}

bool SdlRenderer::ClipFor(const std::optional<Rect>& clip) {
    if (!clip) {
        batch_.SetClip(std::nullopt);
        return true;
    }
    if (!(clip->width > 0) || !(clip->height > 0)) return false;
    // Engine pixels have y up; window pixels have y down.
    int x0 = int(std::lround(clip->x)), x1 = int(std::lround(clip->xMax()));
    int y0 = int(std::lround(float(height_) - clip->yMax()));
    int y1 = int(std::lround(float(height_) - clip->y));
    if (x1 <= x0 || y1 <= y0) return false;
    batch_.SetClip(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    return true;
}

void SdlRenderer::DrawImage(const Image& image, const Inherited& in) {
    Color c = Tinted(image.color, image.tint);
    c.a *= in.alpha;  // as Graphic::DrawColor, with the groups' alpha carried down
    const RectTransform* rt = image.rectTransform();
    if (!rt || c.a <= 0) return;
    Rect r = image.DrawRect();
    if (!(r.width > 0) || !(r.height > 0)) return;
    if (!ClipFor(in.clip)) return;
    Pose2D pose = UprightPose(*rt);
    auto toWindow = [&](float lx, float ly) {
        Vec3 w = pose.Apply({lx, ly, 0});
        return SDL_FPoint{w.x, float(height_) - w.y};
    };
    SDL_Color color = ToSdl(c);
    const Picture* picture = Load(image.sprite.get());
    const bool upright = pose.m01 == 0 && pose.m10 == 0 && pose.m00 > 0 && pose.m11 > 0;
    // Window corners bottom-left, bottom-right, top-right, top-left (local y up) and the part
    // of the unit square they show (y up).
    // `alone`: the quad meets no other quad of the image (a turned copy's soft edges would
    // let the background show along a seam).
    auto quadAt = [&](SDL_FPoint bl, SDL_FPoint br, SDL_FPoint tr, SDL_FPoint tl, Rect uvPart,
                      bool alone) {
        SDL_FPoint p[4] = {bl, br, tr, tl};
        SDL_FPoint uv[4] = {{uvPart.x, 1 - uvPart.y},
                            {uvPart.xMax(), 1 - uvPart.y},
                            {uvPart.xMax(), 1 - uvPart.yMax()},
                            {uvPart.x, 1 - uvPart.yMax()}};
        DrawQuad(picture, p, uv, color, upright, alone);
    };
    // `part`: a rect in local units.
    auto quad = [&](Rect part, Rect uvPart) {
        quadAt(toWindow(part.x, part.y), toWindow(part.xMax(), part.y),
               toWindow(part.xMax(), part.yMax()), toWindow(part.x, part.yMax()), uvPart, true);
    };

    switch (image.type) {
        case Image::Type::Simple:
            quad(r, {0, 0, 1, 1});
            return;
        case Image::Type::Sliced: {
            const Sprite* s = image.sprite.get();
            if (!picture || !s || s->width <= 0 || s->height <= 0) {
                quad(r, {0, 0, 1, 1});
                return;
            }
            // Border pixels of the sprite → canvas units, shrunk together when the rect is
            // smaller than the two borders.
            const Canvas* canvas = image.canvas();
            float refPpu = canvas ? canvas->referencePixelsPerUnit() : 100.0f;
            float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
            float k = refPpu / ppu;
            const Image::Border& b = image.sliceBorder;
            float left = b.left * k, right = b.right * k, bottom = b.bottom * k, top = b.top * k;
            if (left + right > r.width) {
                float f = r.width / (left + right);
                left *= f;
                right *= f;
            }
            if (bottom + top > r.height) {
                float f = r.height / (bottom + top);
                bottom *= f;
                top *= f;
            }
            float sw = float(s->width), sh = float(s->height);
            float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
            float us[4] = {0, b.left / sw, 1 - b.right / sw, 1};
            float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
            float vs[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
            // The sixteen slice corners go to the window once, and two slices that meet use
            // the very same points, so nothing of the background can show between them. An
            // axis-aligned image has its edges rounded to whole pixels once each: rounding
            // each slice on its own (or letting the renderer cut a position and a width to
            // pixels separately) opens one-pixel lines at some sizes.
            const bool axisAligned = pose.m01 == 0 && pose.m10 == 0;
            SDL_FPoint grid[4][4];  // [row j: ys][column i: xs]
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    grid[j][i] = toWindow(xs[i], ys[j]);
                    if (axisAligned)
                        grid[j][i] = {std::round(grid[j][i].x), std::round(grid[j][i].y)};
                }
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (!(xs[i + 1] > xs[i]) || !(ys[j + 1] > ys[j])) continue;
                    // A slice that rounds to nothing is skipped: its neighbours already meet.
                    if (axisAligned &&
                        (grid[j][i].x == grid[j][i + 1].x || grid[j][i].y == grid[j + 1][i].y))
                        continue;
                    quadAt(grid[j][i], grid[j][i + 1], grid[j + 1][i + 1], grid[j + 1][i],
                           {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, false);
                }
            return;
        }
        case Image::Type::Filled: {
            if (image.fillMethod == Image::FillMethod::Radial360) {
                std::vector<Vec2> poly = image.RadialFillPolygon();
                if (poly.size() < 3) return;
                fanPoints_.clear();
                fanUv_.clear();
                for (Vec2 p : poly) {
                    fanPoints_.push_back(toWindow(r.x + p.x * r.width, r.y + p.y * r.height));
                    fanUv_.push_back({p.x, 1 - p.y});
                }
                UseTexture(picture && picture->opaque, picture ? picture->texture : nullptr, color);
                batch_.Fan(fanPoints_, fanUv_, color);
                return;
            }
            Rect f = image.FillRect01();
            if (!(f.width > 0) || !(f.height > 0)) return;
            quad(
                {r.x + f.x * r.width, r.y + f.y * r.height, f.width * r.width, f.height * r.height},
                f);
            return;
        }
    }
}

void SdlRenderer::DrawText(const Text& text, float canvasScale, const Inherited& in) {
    if (text.text.empty()) return;
    Color c = Tinted(text.color, text.tint);
    c.a *= in.alpha;  // as Graphic::DrawColor, with the groups' alpha carried down
    const RectTransform* rt = text.rectTransform();
    if (!rt || c.a <= 0) return;
    const std::string& file = text_.FontFile(text.font);
    if (file.empty()) return;
    if (!ClipFor(in.clip)) return;
    Rect r = rt->rect();
    // Glyphs are rasterised at the canvas's scale (pixels per canvas unit), not at the
    // element's own: a punch or pop on a label then reuses the same textures every frame.
    float k = canvasScale > 0 ? canvasScale : 1.0f;
    const std::string content =
        text.text.find('<') == std::string::npos ? text.text : StripRichText(text.text);
    int wrap = int(std::lround(r.width * k));
    const TextLayout* layout =
        text.bestFit
            ? text_.BestFit(file, content, int(std::lround(float(text.resizeTextMinSize) * k)),
                            int(std::lround(float(text.resizeTextMaxSize) * k)), wrap,
                            int(std::lround(r.height * k)), text.lineSpacing)
            : text_.Layout(file, content, std::max(1, int(std::lround(float(text.fontSize) * k))),
                           wrap);
    if (!layout || layout->lines.empty()) return;

    Pose2D pose = UprightPose(*rt);
    bool axisAligned = pose.m01 == 0 && pose.m10 == 0;
    auto toWindow = [&](float lx, float ly) {
        Vec3 w = pose.Apply({lx, ly, 0});
        return SDL_FPoint{w.x, float(height_) - w.y};
    };
    Vec2 anchor = TextAnchorPoint(text.alignment);
    float lineStep = float(layout->lineSkip) * text.lineSpacing / k;  // canvas units
    float lineHeight = float(layout->height) / k;
    float block = lineHeight + lineStep * float(int(layout->lines.size()) - 1);
    // Lines that do not fit the rect's height still draw (overflow), aligned as a block.
    float top = r.y + anchor.y * r.height + (1 - anchor.y) * block;
    SDL_Color color = ToSdl(c);
    // In software the glyphs are rendered in their colour: a modulated blit is several times
    // slower than a plain blended one.
    SDL_Color glyphs = software_ ? color : SDL_Color{255, 255, 255, 255};
    if (software_) color.r = color.g = color.b = 255;
    for (size_t i = 0; i < layout->lines.size(); ++i) {
        LineTexture line = text_.Line(file, layout->pixelSize, layout->lines[i].text, glyphs);
        if (!line.texture) continue;
        float w = float(line.width) / k, h = float(line.height) / k;
        float left = r.x + anchor.x * (r.width - w);
        float lineTop = top - float(i) * lineStep;
        SDL_FPoint p[4] = {toWindow(left, lineTop - h), toWindow(left + w, lineTop - h),
                           toWindow(left + w, lineTop), toWindow(left, lineTop)};
        if (axisAligned) {
            // Whole pixels keep unscaled glyphs sharp.
            float dx = std::round(p[3].x) - p[3].x, dy = std::round(p[3].y) - p[3].y;
            for (SDL_FPoint& q : p) {
                q.x += dx;
                q.y += dy;
            }
        }
        static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        batch_.SetTexture(line.texture);
        batch_.Quad(p, kUv, color);
    }
}

}  // namespace eng
