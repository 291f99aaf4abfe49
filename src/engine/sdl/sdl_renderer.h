// SdlRenderer: draws one frame of the engine's world and UI with an SDL renderer (window or
// offscreen surface): world sprites of the render list through the main camera, then every
// canvas in draw order. Internal to the SDL backend.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_list.h"
#include "engine/sdl/sdl_text.h"

namespace eng {

class Canvas;
class GameObject;
class Image;
class Text;
struct Pose2D;
struct Sprite;

/// One submission of a frame: triangles that share a texture, a blend mode and a clip
/// rectangle, or a clearing of the screen.
struct DrawCommand {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::optional<SDL_Rect> clip;
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool clear = false;  // fill the whole screen with `clearColor` instead
    SDL_Color clearColor{0, 0, 0, 255};
    SDL_Rect bounds{0, 0, 0, 0};  // window pixels the command may touch
};

/// Collects a frame's triangles into commands (consecutive quads that share a texture and a
/// clip rectangle make one), keeping the draw order, and submits them to SDL on request.
class GeometryBatch {
  public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}
    /// Forgets the last frame's commands.
    void Begin();
    void SetTexture(SDL_Texture* texture);
    /// Window pixels; none: no clipping.
    void SetClip(const std::optional<SDL_Rect>& clip);
    /// A quad of four corners in order around it, with their texture coordinates.
    void Quad(const SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4], SDL_Color color);
    /// A fan: `p[0]` is the centre, the rest the rim in order (not closed implicitly).
    void Fan(const std::vector<SDL_FPoint>& p, const std::vector<SDL_FPoint>& uv, SDL_Color color);
    /// Clears a `width` × `height` screen to `color`.
    void Clear(SDL_Color color, int width, int height);
    /// Ends the current command.
    void Flush();

    const std::vector<DrawCommand>& commands() const { return commands_; }
    /// Adds to `out` the window rectangles of `c`'s upright quads where nothing drawn before it
    /// shows: those it copies without blending, or blends at full alpha when `opaqueTexture`
    /// (its texture has no transparent texel). The clear: the whole screen.
    void OpaqueRects(const DrawCommand& c, bool opaqueTexture, std::vector<SDL_Rect>& out) const;
    /// The window pixels `c` can touch: its quads' own rectangles when they are upright on
    /// whole pixels, else its bounds.
    SDL_Rect Footprint(const DrawCommand& c) const;
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    /// Per command, counted from its first vertex.
    const std::vector<int>& indices() const { return indices_; }
    /// Whether two commands (of this batch and `other`) draw the same.
    bool Same(const DrawCommand& a, const GeometryBatch& other, const DrawCommand& b) const;
    /// Submits `c` clipped to `within` as well as to its own clip; false when nothing of it
    /// lies there.
    bool Submit(const DrawCommand& c, const SDL_Rect& within);
    /// SDL submissions made since the last `ResetStats`.
    int calls() const { return calls_; }
    void ResetStats() { calls_ = 0; }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::optional<SDL_Rect> clip_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int open_ = 0;  // first vertex of the command being collected
    int openIndex_ = 0;
    std::vector<DrawCommand> commands_;
    int calls_ = 0;
};

class SdlRenderer {
  public:
    /// `defaultFont`: the font file of texts without one (empty: found by SdlText).
    SdlRenderer(SDL_Renderer* renderer, std::string defaultFont);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears to the main camera's background and draws the world, then the canvases, onto an
    /// output of `width` × `height` pixels (the engine's Screen size). Returns false when the
    /// frame would look exactly like the last one drawn: then nothing is drawn and the output
    /// still holds that frame. On the software renderer only the parts that changed are drawn
    /// again over the kept output.
    bool DrawFrame(int width, int height);
    /// The output no longer holds the last frame (a new window surface, a GPU back buffer, an
    /// exposed window): the next frame is drawn whole.
    void Invalidate() { valid_ = false; }
    /// Whether the output holds the last frame drawn (the next one may be drawn in part).
    bool valid() const { return valid_; }
    /// Where the frame's top-left pixel lies on the software renderer's target surface (the
    /// renderer's viewport must start there too).
    void SetOrigin(int x, int y) { origin_ = {x, y}; }
    /// Whether the output keeps the last frame drawn after a present (software renderer).
    bool keepsOutput() const { return software_; }
    /// The surface the software renderer draws into (the window's or an offscreen one), asked
    /// for each frame: plain copies and blends are then done here, faster than SDL's own.
    void SetTarget(std::function<SDL_Surface*()> target) { target_ = std::move(target); }
    SDL_Renderer* sdl() const { return renderer_; }
    /// The rectangles the last `DrawFrame` drew (frame pixels; none when it drew nothing, the
    /// whole frame when it drew it whole).
    const std::vector<SDL_Rect>& drawnAreas() const { return areas_; }
    int lastDrawCalls() const { return lastCalls_; }

  private:
    /// A sprite's picture on the renderer.
    struct Picture {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // kept by the software renderer for scaled copies
        int width = 0, height = 0;      // pixels
        bool opaque = false;            // every pixel has full alpha
    };
    /// A copy of a picture at one drawn size (software renderer only).
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        int framesSeen = 0;  // consecutive drawn frames that asked for this size
        uint64_t lastFrame = 0;
    };
    struct ScaledKey {
        const Picture* picture;
        int srcX, srcY, srcWidth, srcHeight;  // the part of the picture, texels
        int width, height;                    // pixels
        Uint32 tint;                          // 0xAARRGGBB multiplied into the copy
        // A turned copy: the quad's two edges from its first corner (quarter pixels) and the
        // texels of its first, second and fourth corners; all zero for an upright copy.
        std::array<int, 10> turn{};
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            size_t h = std::hash<const void*>()(k.picture);
            for (int v : {k.srcX, k.srcY, k.srcWidth, k.srcHeight, k.width, k.height, int(k.tint)})
                h = h * 1000003u ^ size_t(unsigned(v));
            for (int v : k.turn) h = h * 1000003u ^ size_t(unsigned(v));
            return h;
        }
    };

    /// The sprite's picture, loaded on first use; null (logged once) when it cannot be read.
    const Picture* Load(const Sprite* sprite);
    /// The part `src` (texels) of the picture already scaled to `w` × `h` pixels and tinted by
    /// `tint` (0xAARRGGBB), once that has been drawn for a few frames in a row; null until then
    /// (and on a GPU renderer, which scales and tints for free).
    SDL_Texture* ScaledFor(const Picture& picture, SDL_Rect src, int w, int h, Uint32 tint);
    /// A turned (rotated or sheared) quad of the picture, `p` its window corners and `uv` their
    /// texture coordinates, drawn into an upright copy tinted by `tint` once it has been drawn
    /// alike for a few frames; `box` gets the copy's window rectangle, whose top-left corner is
    /// `p[0]` rounded plus a whole offset. Null until then, or when the quad is not of whole
    /// texels.
    SDL_Texture* TurnedFor(const Picture& picture, const SDL_FPoint (&p)[4],
                           const SDL_FPoint (&uv)[4], Uint32 tint, SDL_Rect& box);
    /// A `w` × `h` block of colour 0xRRGGBB, under the same rule as `ScaledFor`.
    SDL_Texture* SolidFor(int w, int h, Uint32 rgb);
    /// A texture of a 32-bit ARGB surface; an opaque one loses its alpha channel on the
    /// software renderer.
    SDL_Texture* MakeTexture(SDL_Surface* argb, bool opaque);
    /// Draws a picture (or a plain colour without one) on a quad of window points. With
    /// `upright` (an unrotated, unmirrored quad) the software renderer puts the corners on
    /// whole pixels (rounded) and may use a scaled copy of the texels shown.
    void DrawQuad(const Picture* picture, SDL_FPoint (&p)[4], const SDL_FPoint (&uv)[4],
                  SDL_Color color, bool upright, bool alone = true);
    /// Makes `texture` (a picture's, a copy of it or a block of colour) current, blending
    /// unless an `opaque` one is drawn fully opaque.
    void UseTexture(bool opaque, SDL_Texture* texture, SDL_Color color);
    void SweepScaledCopies();
    /// World units → window pixels: x' = ax·x + bx, y' = ay·y + by.
    struct WorldMapping {
        float ax = 1, bx = 0, ay = -1, by = 0;
    };
    /// An opaque, upright picture that hides the whole output.
    bool CoversScreen(const SpriteRenderer& r, const WorldMapping& map);
    void DrawSprite(const SpriteRenderer& r, const WorldMapping& map);
    /// What a UI object takes from the objects above it: its groups' alpha and its clip.
    struct Inherited {
        float alpha = 1;
        std::optional<Rect> clip;  // none: nothing clips it
    };
    void DrawCanvas(const Canvas& canvas);
    void DrawCanvasTree(const GameObject* go, float canvasScale, Inherited in);
    void DrawImage(const Image& image, const Inherited& in);
    void DrawText(const Text& text, float canvasScale, const Inherited& in);
    /// Applies a clip rect (engine pixels); false when it clips everything away.
    bool ClipFor(const std::optional<Rect>& clip);

    SDL_Renderer* renderer_;
    bool software_ = false;
    /// The window rectangles where this frame differs from the last one drawn.
    std::vector<SDL_Rect> Damage() const;
    /// Draws a command clipped to `area`: unscaled upright copies and blends into the target
    /// surface directly, the rest through SDL.
    void Submit(const DrawCommand& c, const SDL_Rect& area);
    bool BlitDirect(const DrawCommand& c, const SDL_Rect& area, SDL_Surface* target);
    /// Forgets a texture made by `MakeTexture` and destroys it.
    void DestroyTexture(SDL_Texture* texture);
    /// A texture's pixels kept in memory (ARGB8888), and whether its alpha counts.
    struct Pixels {
        SDL_Surface* surface = nullptr;
        bool alpha = true;
    };
    std::optional<Pixels> PixelsOf(const SDL_Texture* texture) const;

    GeometryBatch batch_;
    GeometryBatch last_;           // the last frame drawn
    std::vector<SDL_Rect> areas_;  // what the last frame drew
    bool valid_ = false;           // the output holds `last_`
    std::function<SDL_Surface*()> target_;
    std::unordered_map<const SDL_Texture*, Pixels> pixels_;  // of the textures MakeTexture made
    struct DirectCopy {
        SDL_Rect dst;
        int sx, sy;  // texels of its top-left pixel
        Uint8 alpha;
    };
    std::vector<DirectCopy> copies_;  // scratch of BlitDirect
    SdlText text_;
    RenderList list_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;  // by sprite file
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
    Picture solid_;  // stands for "no picture" in the keys of blocks of colour
    uint64_t frame_ = 0;
    int width_ = 0, height_ = 0;
    SDL_Point origin_{0, 0};
    int lastCalls_ = 0;
    std::vector<SDL_FPoint> fanPoints_, fanUv_;
};

}  // namespace eng
