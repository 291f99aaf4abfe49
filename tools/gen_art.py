#!/usr/bin/python3
"""Generates the game's pictures: tile pictures and backgrounds per skin, and the UI art.

Fruit, vegetable and a few icon pictures come from the colour bitmaps (CBDT/CBLC tables) of
Debian's Noto Color Emoji font, read with fontTools; everything else is drawn with PIL shapes.
No network. Output is deterministic for a given Pillow version.

    /usr/bin/python3 tools/gen_art.py [--out assets]

Sizes are in pixels; the game draws sprites at 100 pixels per world unit.
"""

import argparse
import io
import json
import math
import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"

# Supersampling factor for shapes drawn with PIL: draw large, then downscale with LANCZOS so
# edges come out antialiased.
SS = 4

# Tile kinds 1..20 and the emoji each is taken from. Chosen so that no two are easily confused at
# tile size (different shape and main colour).
FRUITS = [
    (1, 0x1F34E, "red apple"),
    (2, 0x1F34C, "banana"),
    (3, 0x1F347, "grapes"),
    (4, 0x1F34A, "tangerine"),
    (5, 0x1F349, "watermelon"),
    (6, 0x1F353, "strawberry"),
    (7, 0x1F352, "cherries"),
    (8, 0x1F34D, "pineapple"),
    (9, 0x1F95D, "kiwi"),
    (10, 0x1F34B, "lemon"),
    (11, 0x1F951, "avocado"),
    (12, 0x1F955, "carrot"),
    (13, 0x1F33D, "corn"),
    (14, 0x1F346, "eggplant"),
    (15, 0x1F966, "broccoli"),
    (16, 0x1F344, "mushroom"),
    (17, 0x1F965, "coconut"),
    (18, 0x1F350, "pear"),
    (19, 0x1F336, "hot pepper"),
    (20, 0x1FAD0, "blueberries"),
]

# Card skins: tile face colours and border style, and the matching background.
#   face_top/face_bottom: face gradient; side: the card's lower edge (thickness); border: outline;
#   style: extra decoration of the face; bg: background gradient top/bottom and pattern.
SKINS = [
    dict(name="Cream", face_top=(255, 250, 236), face_bottom=(251, 228, 186), side=(214, 156, 90),
         border=(196, 132, 70), style="solid",
         bg_top=(255, 214, 153), bg_bottom=(255, 153, 102), pattern="dots"),
    dict(name="Mint", face_top=(236, 255, 245), face_bottom=(186, 238, 212), side=(60, 160, 118),
         border=(44, 134, 98), style="double",
         bg_top=(170, 240, 200), bg_bottom=(60, 170, 150), pattern="leaves"),
    dict(name="Sky", face_top=(238, 248, 255), face_bottom=(190, 222, 255), side=(74, 134, 209),
         border=(58, 111, 181), style="dashed",
         bg_top=(160, 215, 255), bg_bottom=(80, 130, 230), pattern="clouds"),
    dict(name="Candy", face_top=(255, 241, 247), face_bottom=(255, 203, 224), side=(224, 96, 154),
         border=(201, 69, 131), style="stripes",
         bg_top=(255, 200, 225), bg_bottom=(240, 110, 170), pattern="stripes"),
    dict(name="Lavender", face_top=(246, 240, 255), face_bottom=(218, 202, 255),
         side=(138, 99, 210), border=(115, 80, 184), style="dots",
         bg_top=(215, 195, 255), bg_bottom=(120, 80, 200), pattern="sparkles"),
    dict(name="Midnight", face_top=(66, 82, 134), face_bottom=(38, 50, 92), side=(18, 24, 52),
         border=(242, 193, 78), style="gold",
         bg_top=(40, 50, 110), bg_bottom=(12, 14, 40), pattern="night"),
]

TILE_PX = 128  # tile picture size; drawn at 1.2 world units
# Star size: the play screen's score bar draws its stars at their native size (a lost star
# takes its dark sprite's native size), so both stars are made at the size the bar shows.
STAR_PX = 92
BG_SIZE = (1080, 1920)  # portrait background

# Button colours: (main, dark edge).
COLOURS = {
    "green": ((98, 205, 80), (50, 140, 45)),
    "blue": ((66, 170, 245), (30, 105, 190)),
    "orange": ((255, 164, 48), (210, 105, 20)),
    "red": ((242, 86, 92), (180, 40, 55)),
    "purple": ((168, 110, 255), (110, 60, 200)),
    "yellow": ((255, 212, 64), (215, 150, 20)),
    "grey": ((170, 176, 188), (110, 116, 130)),
}

# 9-slice borders (left, bottom, right, top; pixels) of the sliceable sprites, also written to
# ui/slices.json so scenes can read them.
SLICES = {}


# --------------------------------------------------------------------------------------------
# Emoji font access


class Emoji:
    """Colour bitmaps of the emoji font, by code point."""

    def __init__(self, path):
        from fontTools.ttLib import TTFont

        self.font = TTFont(path, lazy=True)
        self.cmap = self.font.getBestCmap()
        self.strike = self.font["CBDT"].strikeData[0]

    def get(self, codepoint):
        name = self.cmap.get(codepoint)
        if name is None or name not in self.strike:
            raise KeyError("emoji U+%04X not in %s" % (codepoint, EMOJI_FONT))
        glyph = self.strike[name]
        if hasattr(glyph, "decompile") and not hasattr(glyph, "imageData"):
            glyph.decompile()
        img = Image.open(io.BytesIO(glyph.imageData)).convert("RGBA")
        return img.crop(img.getbbox())

    def fit(self, codepoint, box):
        """The emoji scaled to fit a box×box square (aspect kept), cropped to its content."""
        img = self.get(codepoint)
        scale = box / max(img.size)
        size = (max(1, round(img.width * scale)), max(1, round(img.height * scale)))
        return img.resize(size, Image.LANCZOS)


# --------------------------------------------------------------------------------------------
# Drawing helpers


def canvas(w, h):
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def finish(img):
    """Downscales a supersampled canvas to its final size."""
    return img.resize((img.width // SS, img.height // SS), Image.LANCZOS)


def s(v):
    """Scales a coordinate, a box or a tuple of them by SS."""
    if isinstance(v, (tuple, list)):
        return type(v)(s(x) for x in v)
    return v * SS


def gradient(size, top, bottom):
    """A vertical RGBA gradient from `top` to `bottom` colours."""
    w, h = size
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        px[0, y] = c + (255,) if len(c) == 3 else c
    return col.resize((w, h), Image.NEAREST)


def shape_mask(size, draw_fn):
    m = Image.new("L", size, 0)
    draw_fn(ImageDraw.Draw(m))
    return m


def fill_masked(img, mask, fill):
    """Composites `fill` (a colour or an image of img's size) onto img through mask."""
    if not isinstance(fill, Image.Image):
        fill = Image.new("RGBA", img.size, tuple(fill) + ((255,) if len(fill) == 3 else ()))
    # Straight (not premultiplied) alpha: keep the fill's colour, scale only its alpha.
    layer = fill.convert("RGBA").copy()
    layer.putalpha(ImageChops.multiply(layer.getchannel("A"), mask))
    img.alpha_composite(layer)


def rrect_mask(size, box, radius):
    return shape_mask(size, lambda d: d.rounded_rectangle(box, radius, fill=255))


def ellipse_mask(size, box):
    return shape_mask(size, lambda d: d.ellipse(box, fill=255))


def shade(c, f):
    """Colour `c` darkened (f < 1) or lightened towards white (f > 1)."""
    if f <= 1:
        return tuple(round(x * f) for x in c[:3])
    t = f - 1
    return tuple(round(x + (255 - x) * t) for x in c[:3])


def drop_shadow(img, offset=(0, 3), blur=3, alpha=90):
    """img with a soft dark shadow of its own alpha underneath (same size)."""
    a = img.getchannel("A").point(lambda v: v * alpha // 255)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(a)
    sh = ImageChops.offset(sh, offset[0], offset[1]).filter(ImageFilter.GaussianBlur(blur))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh)
    out.alpha_composite(img)
    return out


def outline(img, width, colour=(255, 255, 255), blur=0):
    """img with a solid outline of `width` pixels around its opaque shape."""
    a = img.getchannel("A").filter(ImageFilter.MaxFilter(width * 2 + 1))
    if blur:
        a = a.filter(ImageFilter.GaussianBlur(blur))
    out = Image.new("RGBA", img.size, tuple(colour) + (0,))
    out.putalpha(a)
    out.alpha_composite(img)
    return out


def pad(img, size):
    """img centred on a transparent size×size (or (w, h)) canvas."""
    w, h = (size, size) if isinstance(size, int) else size
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.alpha_composite(img, ((w - img.width) // 2, (h - img.height) // 2))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def save(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def save_small(img, path, colours=256):
    """Saves with a 256-colour palette (alpha kept) when that is smaller. Only for pictures
    that are already few-coloured (emoji art): drawn gradients band in a palette."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = img.convert("RGBA")
    full = io.BytesIO()
    img.save(full, "PNG", optimize=True)
    data = full.getvalue()
    q = img.quantize(colours, method=Image.FASTOCTREE, dither=Image.FLOYDSTEINBERG)
    small = io.BytesIO()
    q.save(small, "PNG", optimize=True)
    if small.tell() < len(data):
        data = small.getvalue()
    with open(path, "wb") as f:
        f.write(data)


# --------------------------------------------------------------------------------------------
# Tile faces and pictures


def tile_face(skin, size=TILE_PX):
    """The card under a tile picture: a rounded card with a visible lower edge (thickness)."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    m = 3 * SS  # outer margin
    depth = 8 * SS  # lower edge
    r = 24 * SS
    body = (m, m, W - m, W - m)
    face = (m, m, W - m, W - m - depth)
    fill_masked(img, rrect_mask(img.size, body, r), skin["side"])
    face_mask = rrect_mask(img.size, face, r)
    fill_masked(img, face_mask, gradient(img.size, skin["face_top"], skin["face_bottom"]))
    bw = 4 * SS
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(body, r, outline=skin["border"], width=bw)
    d.rounded_rectangle(face, r, outline=skin["border"], width=bw)
    style = skin["style"]
    inner = (face[0] + 9 * SS, face[1] + 9 * SS, face[2] - 9 * SS, face[3] - 9 * SS)
    deco = Image.new("RGBA", img.size, (0, 0, 0, 0))
    dd = ImageDraw.Draw(deco)
    if style == "double":
        dd.rounded_rectangle(inner, r - 8 * SS, outline=skin["border"] + (150,), width=2 * SS)
    elif style == "dashed":
        # Dashes along the inner rounded rectangle, drawn as short arcs of a rounded path.
        x0, y0, x1, y1 = inner
        step, dash = 12 * SS, 6 * SS
        for x in range(x0 + r // 2, x1 - r // 2, step):
            dd.line([(x, y0), (x + dash, y0)], fill=skin["border"] + (170,), width=2 * SS)
            dd.line([(x, y1), (x + dash, y1)], fill=skin["border"] + (170,), width=2 * SS)
        for y in range(y0 + r // 2, y1 - r // 2, step):
            dd.line([(x0, y), (x0, y + dash)], fill=skin["border"] + (170,), width=2 * SS)
            dd.line([(x1, y), (x1, y + dash)], fill=skin["border"] + (170,), width=2 * SS)
    elif style == "stripes":
        for k in range(-W, W, 18 * SS):
            dd.line([(k, W), (k + W, 0)], fill=(255, 255, 255, 90), width=6 * SS)
    elif style == "dots":
        for cx, cy in [(inner[0] + 4 * SS, inner[1] + 4 * SS), (inner[2] - 4 * SS, inner[1] + 4 * SS),
                       (inner[0] + 4 * SS, inner[3] - 4 * SS), (inner[2] - 4 * SS, inner[3] - 4 * SS)]:
            rr = 4 * SS
            dd.ellipse((cx - rr, cy - rr, cx + rr, cy + rr), fill=skin["border"] + (160,))
    elif style == "gold":
        dd.rounded_rectangle(inner, r - 8 * SS, outline=(255, 222, 130, 200), width=2 * SS)
    # Decoration stays on the face only.
    deco.putalpha(ImageChops.multiply(deco.getchannel("A"), face_mask))
    img.alpha_composite(deco)
    # Gloss on the upper part of the face.
    gloss = Image.new("RGBA", img.size, (255, 255, 255, 0))
    gm = shape_mask(img.size, lambda g: g.rounded_rectangle(
        (face[0] + 6 * SS, face[1] + 5 * SS, face[2] - 6 * SS, face[1] + 30 * SS), 16 * SS, fill=70))
    gloss.putalpha(ImageChops.multiply(gm, face_mask))
    img.alpha_composite(gloss)
    return finish(img), face


def tile_picture(face, emoji_img, size=TILE_PX):
    img = face.copy()
    depth = 8
    pic = drop_shadow(pad(emoji_img, size - 8), offset=(0, 3), blur=2, alpha=80)
    y = (size - depth - pic.height) // 2 + 1
    img.alpha_composite(pic, ((size - pic.width) // 2, y))
    return img


def skin_preview(skin, bg, tiles, size=(360, 250)):
    """The skin shop's card picture: the middle of the skin's background in a rounded frame,
    with three of its tiles stacked on it (the middle one on top)."""
    w, h = size
    crop_h = round(bg.width * h / w)
    top = (bg.height - crop_h) // 2
    img = bg.crop((0, top, bg.width, top + crop_h)).resize((w, h), Image.LANCZOS).convert("RGBA")
    tile = 118
    for i in (0, 2, 1):
        t = drop_shadow(pad(tiles[i].resize((tile, tile), Image.LANCZOS), tile + 12),
                        offset=(0, 5), blur=4, alpha=110)
        x = w // 2 - (tile + 12) // 2 + (i - 1) * 92
        y = h // 2 - (tile + 12) // 2 + (8 if i != 1 else -10)
        img.alpha_composite(t, (x, y))
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    r = 26
    fill_masked(out, rrect_mask(size, (0, 0, w - 1, h - 1), r), img)
    d = ImageDraw.Draw(out)
    d.rounded_rectangle((1, 1, w - 2, h - 2), r, outline=(255, 255, 255, 230), width=5)
    return out


def tile_shadow_mask(size=TILE_PX):
    """White card silhouette for the 'covered' overlay (tinted and faded by the renderer)."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    m = 3 * SS
    img.putalpha(rrect_mask(img.size, (m, m, W - m, W - m), 24 * SS))
    return finish(img)


# --------------------------------------------------------------------------------------------
# Backgrounds


def background(skin, seed):
    w, h = BG_SIZE
    img = gradient((w, h), skin["bg_top"], skin["bg_bottom"]).convert("RGBA")
    rnd = random.Random(seed)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    p = skin["pattern"]
    if p == "dots":
        for row, y in enumerate(range(0, h + 120, 120)):
            for x in range(-60 if row % 2 else 0, w + 120, 120):
                d.ellipse((x - 22, y - 22, x + 22, y + 22), fill=(255, 255, 255, 38))
    elif p == "leaves":
        for _ in range(70):
            x, y = rnd.randrange(w), rnd.randrange(h)
            lw, lh = rnd.randrange(40, 90), rnd.randrange(18, 36)
            leaf = Image.new("RGBA", (lw * 2, lw * 2), (0, 0, 0, 0))
            ImageDraw.Draw(leaf).ellipse((lw // 2, lw - lh // 2, lw // 2 + lw, lw + lh // 2),
                                         fill=(255, 255, 255, 40))
            leaf = leaf.rotate(rnd.randrange(360), resample=Image.BICUBIC)
            layer.alpha_composite(leaf, (x - lw, y - lw))
    elif p == "clouds":
        for _ in range(16):
            x, y = rnd.randrange(-100, w), rnd.randrange(0, h)
            k = rnd.uniform(0.7, 1.5)
            for dx, dy, r in [(0, 0, 60), (70, -30, 75), (150, 0, 60), (75, 20, 60)]:
                r = int(r * k)
                cx, cy = x + int(dx * k), y + int(dy * k)
                d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(255, 255, 255, 255))
        layer = layer.filter(ImageFilter.GaussianBlur(4))
        layer.putalpha(layer.getchannel("A").point(lambda v: v * 60 // 255))
    elif p == "stripes":
        for k in range(-h, w + h, 160):
            d.polygon([(k, h), (k + 70, h), (k + 70 + h, 0), (k + h, 0)], fill=(255, 255, 255, 34))
    elif p == "sparkles":
        for _ in range(90):
            x, y = rnd.randrange(w), rnd.randrange(h)
            r = rnd.randrange(10, 30)
            d.polygon(star_points(x, y, r, r * 0.3, n=4), fill=(255, 255, 255, rnd.randrange(40, 90)))
    elif p == "night":
        for _ in range(220):
            x, y = rnd.randrange(w), rnd.randrange(h)
            r = rnd.choice([1, 1, 2, 2, 3])
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 230, rnd.randrange(90, 220)))
        for _ in range(14):
            x, y = rnd.randrange(w), rnd.randrange(h)
            r = rnd.randrange(10, 18)
            d.polygon(star_points(x, y, r, r * 0.25, n=4), fill=(255, 240, 200, 170))
        glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((700, 160, 980, 440), fill=(255, 240, 200, 90))
        layer.alpha_composite(glow.filter(ImageFilter.GaussianBlur(60)))
        ImageDraw.Draw(layer).ellipse((780, 240, 900, 360), fill=(255, 246, 220, 230))
    img.alpha_composite(layer)
    # Soft light in the upper centre, where the board sits.
    light = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    ImageDraw.Draw(light).ellipse((-200, 300, w + 200, 1500), fill=(255, 255, 255, 40))
    img.alpha_composite(light.filter(ImageFilter.GaussianBlur(150)))
    return img.convert("RGB")


# --------------------------------------------------------------------------------------------
# UI pieces


def button_round(main, dark, size=160):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    m, depth = 4 * SS, 10 * SS
    fill_masked(img, ellipse_mask(img.size, (m, m + depth, W - m, W - m)), dark)
    face = (m, m, W - m, W - m - depth)
    fm = ellipse_mask(img.size, face)
    fill_masked(img, fm, gradient(img.size, shade(main, 1.25), main))
    ImageDraw.Draw(img).ellipse(face, outline=shade(dark, 0.9), width=4 * SS)
    gl = ellipse_mask(img.size, (W * 0.22, W * 0.1, W * 0.78, W * 0.42))
    gl = gl.point(lambda v: v * 80 // 255)
    fill_masked(img, gl, (255, 255, 255))
    return finish(img)


def button_wide(main, dark, size=(360, 140)):
    w, h = size
    img = canvas(w, h)
    m, depth, r = 4 * SS, 12 * SS, 44 * SS
    W, H = img.size
    fill_masked(img, rrect_mask(img.size, (m, m + depth, W - m, H - m), r), dark)
    face = (m, m, W - m, H - m - depth)
    fill_masked(img, rrect_mask(img.size, face, r), gradient(img.size, shade(main, 1.25), main))
    ImageDraw.Draw(img).rounded_rectangle(face, r, outline=shade(dark, 0.9), width=4 * SS)
    gl = rrect_mask(img.size, (m + 18 * SS, m + 8 * SS, W - m - 18 * SS, m + 38 * SS), 16 * SS)
    fill_masked(img, gl.point(lambda v: v * 75 // 255), (255, 255, 255))
    return finish(img)


def panel_popup(size=(512, 512)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    r = 56 * SS
    fill_masked(img, rrect_mask(img.size, (0, 8 * SS, W, H), r), (196, 110, 40))
    fill_masked(img, rrect_mask(img.size, (0, 0, W, H - 10 * SS), r),
                gradient(img.size, (255, 196, 90), (245, 150, 50)))
    inner = (16 * SS, 16 * SS, W - 16 * SS, H - 26 * SS)
    fill_masked(img, rrect_mask(img.size, inner, r - 14 * SS),
                gradient(img.size, (255, 250, 238), (255, 238, 208)))
    ImageDraw.Draw(img).rounded_rectangle(inner, r - 14 * SS, outline=(220, 130, 50), width=3 * SS)
    return finish(img)


def panel_inner(size=(256, 256)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    r = 32 * SS
    fill_masked(img, rrect_mask(img.size, (0, 0, W, H), r), (240, 214, 170))
    fill_masked(img, rrect_mask(img.size, (0, 5 * SS, W, H), r), (250, 232, 200))
    return finish(img)


def panel_title(size=(560, 140)):
    """A ribbon banner for popup titles."""
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    red, dark = (240, 80, 100), (170, 40, 65)
    tail = 70 * SS
    band = (tail // 2, 10 * SS, W - tail // 2, H - 34 * SS)
    # Notched tails behind the band's ends: the left one, and its mirror image on the right.
    top, bottom = band[1] + 26 * SS, H - 6 * SS
    left = [(0, top), (tail, top), (tail, bottom), (0, bottom), (tail * 0.35, (top + bottom) / 2)]
    d = ImageDraw.Draw(img)
    d.polygon(left, fill=dark)
    d.polygon([(W - x, y) for x, y in left], fill=dark)
    fill_masked(img, rrect_mask(img.size, band, 18 * SS), gradient(img.size, (255, 120, 135), red))
    ImageDraw.Draw(img).rounded_rectangle(band, 18 * SS, outline=dark, width=4 * SS)
    gloss = (band[0] + 20 * SS, band[1] + 8 * SS, band[2] - 20 * SS, band[1] + 30 * SS)
    gl = rrect_mask(img.size, gloss, 10 * SS)
    fill_masked(img, gl.point(lambda v: v * 70 // 255), (255, 255, 255))
    return finish(img)


def white_glyph_shadow(img):
    return drop_shadow(img, offset=(0, 4 * SS), blur=2 * SS, alpha=110)


def arc_arrow(d, box, start, end, width, head_at_end, colour=(255, 255, 255)):
    """An arc (PIL angles: degrees clockwise from 3 o'clock) with an arrow head tangent to it."""
    d.arc(box, start=start, end=end, fill=colour, width=width)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    r = (box[2] - box[0]) / 2 - width / 2
    th = math.radians(end if head_at_end else start)
    px, py = cx + r * math.cos(th), cy + r * math.sin(th)
    # Along the arc past its end: clockwise at the end, anticlockwise at the start.
    sign = 1 if head_at_end else -1
    dx, dy = -math.sin(th) * sign, math.cos(th) * sign
    nx, ny = math.cos(th), math.sin(th)
    hl, hw = width * 1.5, width * 1.25
    d.polygon([(px + dx * hl, py + dy * hl), (px + nx * hw - dx * 2, py + ny * hw - dy * 2),
               (px - nx * hw - dx * 2, py - ny * hw - dy * 2)], fill=colour)


def icon_undo(size=128):
    img = canvas(size, size)
    W = img.width
    d = ImageDraw.Draw(img)
    arc_arrow(d, (W * 0.2, W * 0.22, W * 0.8, W * 0.82), -90, 150, 15 * SS, head_at_end=False)
    return finish(white_glyph_shadow(img))


def icon_shuffle(size=128):
    img = canvas(size, size)
    W = img.width
    d = ImageDraw.Draw(img)
    lw = 12 * SS
    white = (255, 255, 255)

    def curve(p0, p1, p2, p3, n=40):
        pts = []
        for i in range(n + 1):
            t = i / n
            x = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0] + t ** 3 * p3[0]
            y = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1] + t ** 3 * p3[1]
            pts.append((x, y))
        return pts

    y0, y1 = W * 0.32, W * 0.68
    x0, x1 = W * 0.14, W * 0.70
    for ya, yb in ((y0, y1), (y1, y0)):
        pts = [(x0, ya)] + curve((W * 0.26, ya), (W * 0.45, ya), (W * 0.45, yb), (x1 - 4 * SS, yb))
        d.line(pts, fill=white, width=lw, joint="curve")
        hs = 22 * SS
        d.polygon([(x1 + hs * 0.9, yb), (x1 - hs * 0.3, yb - hs), (x1 - hs * 0.3, yb + hs)], fill=white)
    return finish(white_glyph_shadow(img))


def icon_simple(kind, size=128):
    img = canvas(size, size)
    W = img.width
    d = ImageDraw.Draw(img)
    white = (255, 255, 255)
    if kind == "close":
        lw = 18 * SS
        d.line([(W * 0.28, W * 0.28), (W * 0.72, W * 0.72)], fill=white, width=lw)
        d.line([(W * 0.72, W * 0.28), (W * 0.28, W * 0.72)], fill=white, width=lw)
    elif kind == "pause":
        d.rounded_rectangle((W * 0.28, W * 0.24, W * 0.43, W * 0.76), 5 * SS, fill=white)
        d.rounded_rectangle((W * 0.57, W * 0.24, W * 0.72, W * 0.76), 5 * SS, fill=white)
    elif kind == "play":
        d.polygon([(W * 0.34, W * 0.22), (W * 0.78, W * 0.5), (W * 0.34, W * 0.78)], fill=white)
    elif kind == "replay":
        arc_arrow(d, (W * 0.2, W * 0.2, W * 0.8, W * 0.8), -20, 270, 14 * SS, head_at_end=True)
    elif kind == "plus":
        lw = 20 * SS
        d.line([(W * 0.5, W * 0.22), (W * 0.5, W * 0.78)], fill=white, width=lw)
        d.line([(W * 0.22, W * 0.5), (W * 0.78, W * 0.5)], fill=white, width=lw)
    return finish(white_glyph_shadow(img))


def badge_plus(size=64):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, W - 1, W - 1), fill=(255, 255, 255))
    d.ellipse((5 * SS, 5 * SS, W - 5 * SS, W - 5 * SS), fill=(70, 190, 70))
    lw = 9 * SS
    d.line([(W / 2, W * 0.26), (W / 2, W * 0.74)], fill=(255, 255, 255), width=lw)
    d.line([(W * 0.26, W / 2), (W * 0.74, W / 2)], fill=(255, 255, 255), width=lw)
    return finish(img)


def badge_count(size=64):
    """A red circle for counts and notifications (the number is game text)."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 0, W - 1, W - 1), fill=(255, 255, 255))
    d.ellipse((5 * SS, 5 * SS, W - 5 * SS, W - 5 * SS), fill=(235, 60, 70))
    return finish(img)


def badge_notify(size=64):
    img = badge_count(size * SS // SS)
    big = img.resize((size * SS, size * SS), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    W = big.width
    d.rounded_rectangle((W * 0.43, W * 0.2, W * 0.57, W * 0.6), 4 * SS, fill=(255, 255, 255))
    d.ellipse((W * 0.42, W * 0.66, W * 0.58, W * 0.82), fill=(255, 255, 255))
    return finish(big)


def coin(size=96):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse((0, 4 * SS, W - 1, W - 1), fill=(200, 120, 20))
    face = (0, 0, W - 1, W - 5 * SS)
    fm = ellipse_mask(img.size, face)
    fill_masked(img, fm, gradient(img.size, (255, 230, 110), (245, 170, 30)))
    d = ImageDraw.Draw(img)
    d.ellipse(face, outline=(210, 130, 20), width=4 * SS)
    inset = 14 * SS
    d.ellipse((inset, inset, W - inset, W - 5 * SS - inset), outline=(230, 150, 30), width=4 * SS)
    cx, cy = W / 2, (W - 5 * SS) / 2
    d.polygon(star_points(cx, cy + 2 * SS, W * 0.22, W * 0.09), fill=(225, 140, 25))
    d.polygon(star_points(cx, cy, W * 0.22, W * 0.09), fill=(255, 240, 160))
    gl = ellipse_mask(img.size, (W * 0.2, W * 0.08, W * 0.55, W * 0.3))
    fill_masked(img, gl.point(lambda v: v * 90 // 255), (255, 255, 255))
    return finish(img)


def star(on=True, size=STAR_PX):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    cx, cy = W / 2, W * 0.54
    outer = star_points(cx, cy, W * 0.48, W * 0.22)
    if on:
        edge, top, bottom, gloss = (215, 120, 10), (255, 240, 120), (255, 180, 20), 110
    else:
        edge, top, bottom, gloss = (60, 64, 88), (130, 136, 160), (90, 96, 122), 40
    m = shape_mask(img.size, lambda dd: dd.polygon(outer, fill=255))
    # The outline keeps its share of the star (4 px at 128 px).
    rim = max(1, round(4 * size / 128))
    fill_masked(img, m.filter(ImageFilter.MaxFilter(2 * rim * SS + 1)), edge)
    inner = star_points(cx, cy, W * 0.42, W * 0.19)
    mi = shape_mask(img.size, lambda dd: dd.polygon(inner, fill=255))
    fill_masked(img, mi, gradient(img.size, top, bottom))
    gl = ImageChops.multiply(mi, ellipse_mask(img.size, (W * 0.25, W * 0.1, W * 0.6, W * 0.45)))
    fill_masked(img, gl.point(lambda v: v * gloss // 255), (255, 255, 255))
    return finish(img)


def chest(open_lid=False, size=(256, 224)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    d = ImageDraw.Draw(img)
    wood, wood_dark, gold, gold_dark = (176, 98, 44), (120, 60, 25), (255, 204, 60), (200, 140, 20)
    body = (12 * SS, 100 * SS, W - 12 * SS, H - 8 * SS)
    if open_lid:
        glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(glow).ellipse((40 * SS, 30 * SS, W - 40 * SS, 150 * SS), fill=(255, 240, 150, 230))
        img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(14 * SS)))
        d = ImageDraw.Draw(img)
        # The lid, tipped back: its inside shows above the box.
        d.polygon([(12 * SS, 104 * SS), (W - 12 * SS, 104 * SS), (W - 30 * SS, 18 * SS), (30 * SS, 18 * SS)],
                  fill=wood_dark)
        d.polygon([(26 * SS, 100 * SS), (W - 26 * SS, 100 * SS), (W - 40 * SS, 30 * SS), (40 * SS, 30 * SS)],
                  fill=(70, 35, 15))
        for i, cx in enumerate(range(60, 200, 34)):
            r = 16 * SS
            cy = (96 - (i % 2) * 10) * SS
            d.ellipse((cx * SS - r, cy - r, cx * SS + r, cy + r), fill=gold, outline=gold_dark, width=3 * SS)
    else:
        lid = (12 * SS, 30 * SS, W - 12 * SS, 112 * SS)
        d.rounded_rectangle(lid, 40 * SS, fill=wood, outline=wood_dark, width=5 * SS)
        d.rectangle((12 * SS, 80 * SS, W - 12 * SS, 112 * SS), fill=wood)
        d.line([(12 * SS, 80 * SS), (12 * SS, 112 * SS)], fill=wood_dark, width=5 * SS)
        d.line([(W - 12 * SS, 80 * SS), (W - 12 * SS, 112 * SS)], fill=wood_dark, width=5 * SS)
    d.rounded_rectangle(body, 14 * SS, fill=wood, outline=wood_dark, width=5 * SS)
    for x in (44, w - 44 - 22):
        d.rectangle((x * SS, body[1], (x + 22) * SS, body[3]), fill=gold, outline=gold_dark, width=3 * SS)
        if not open_lid:
            d.rectangle((x * SS, 34 * SS, (x + 22) * SS, 112 * SS), fill=gold, outline=gold_dark, width=3 * SS)
    d.rectangle((body[0], body[1], body[2], body[1] + 16 * SS), fill=gold, outline=gold_dark, width=3 * SS)
    # Lock plate.
    cx = W / 2
    d.rounded_rectangle((cx - 24 * SS, 96 * SS, cx + 24 * SS, 150 * SS), 10 * SS, fill=gold, outline=gold_dark,
                        width=4 * SS)
    d.ellipse((cx - 7 * SS, 112 * SS, cx + 7 * SS, 126 * SS), fill=(90, 50, 20))
    d.polygon([(cx - 4 * SS, 122 * SS), (cx + 4 * SS, 122 * SS), (cx, 138 * SS)], fill=(90, 50, 20))
    return finish(img)


def piggy(size=(224, 192)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    d = ImageDraw.Draw(img)
    pink, dark, light = (255, 150, 180), (215, 90, 130), (255, 200, 215)
    # Legs.
    for x in (58, 96, 138, 170):
        d.rounded_rectangle(((x - 14) * SS, 130 * SS, (x + 12) * SS, 182 * SS), 10 * SS, fill=dark)
    # Ears.
    d.polygon([(70 * SS, 52 * SS), (92 * SS, 8 * SS), (118 * SS, 46 * SS)], fill=dark)
    body = (22 * SS, 36 * SS, 196 * SS, 168 * SS)
    fill_masked(img, ellipse_mask(img.size, body), gradient(img.size, light, pink))
    d = ImageDraw.Draw(img)
    d.ellipse(body, outline=dark, width=5 * SS)
    d.polygon([(130 * SS, 50 * SS), (142 * SS, 10 * SS), (162 * SS, 56 * SS)], fill=pink, outline=dark)
    # Snout, eye, coin slot, tail.
    d.ellipse((172 * SS, 84 * SS, 216 * SS, 128 * SS), fill=light, outline=dark, width=5 * SS)
    d.ellipse((184 * SS, 100 * SS, 192 * SS, 112 * SS), fill=dark)
    d.ellipse((198 * SS, 100 * SS, 206 * SS, 112 * SS), fill=dark)
    d.ellipse((150 * SS, 72 * SS, 164 * SS, 86 * SS), fill=(70, 40, 60))
    d.rounded_rectangle((84 * SS, 44 * SS, 134 * SS, 54 * SS), 5 * SS, fill=(150, 50, 90))
    d.arc((2 * SS, 76 * SS, 32 * SS, 106 * SS), start=90, end=360, fill=dark, width=5 * SS)
    gl = ellipse_mask(img.size, (56 * SS, 60 * SS, 120 * SS, 92 * SS))
    fill_masked(img, gl.point(lambda v: v * 90 // 255), (255, 255, 255))
    return finish(img)


def wheel(size=640):
    W = size * SS
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    rim = 34 * SS
    d.ellipse((0, 0, W - 1, W - 1), fill=(120, 60, 170))
    d.ellipse((8 * SS, 8 * SS, W - 8 * SS, W - 8 * SS), fill=(150, 85, 205))
    colours = [(255, 95, 110), (255, 190, 60), (90, 200, 110), (70, 170, 245),
               (255, 140, 60), (255, 220, 90), (160, 110, 255), (60, 210, 200)]
    box = (rim, rim, W - rim, W - rim)
    # Sector 0 is centred on the top (the pointer); sectors run clockwise.
    for i, c in enumerate(colours):
        start = -90 - 22.5 + i * 45
        d.pieslice(box, start, start + 45, fill=c)
    cx = cy = W / 2
    r = (W - 2 * rim) / 2
    for i in range(8):
        a = math.radians(-90 - 22.5 + i * 45)
        d.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], fill=(255, 255, 255), width=5 * SS)
    d.ellipse(box, outline=(255, 255, 255), width=6 * SS)
    for i in range(16):
        a = math.radians(-90 + i * 22.5)
        rr = W / 2 - rim / 2
        bx, by = cx + rr * math.cos(a), cy + rr * math.sin(a)
        br = 8 * SS
        d.ellipse((bx - br, by - br, bx + br, by + br), fill=(255, 245, 180) if i % 2 == 0 else (255, 255, 255))
    hub = 52 * SS
    d.ellipse((cx - hub, cy - hub, cx + hub, cy + hub), fill=(255, 204, 60), outline=(200, 130, 20), width=6 * SS)
    d.ellipse((cx - hub * 0.45, cy - hub * 0.45, cx + hub * 0.45, cy + hub * 0.45), fill=(255, 235, 140))
    return finish(img)


def wheel_pointer(size=(96, 128)):
    """Points down at the wheel's top sector."""
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    pts = [(10 * SS, 14 * SS), (W - 10 * SS, 14 * SS), (W / 2, H - 12 * SS)]
    m = shape_mask(img.size, lambda d: d.polygon(pts, fill=255))
    fill_masked(img, m.filter(ImageFilter.MaxFilter(8 * SS + 1)), (255, 255, 255))
    fill_masked(img, m, gradient(img.size, (255, 110, 110), (215, 40, 55)))
    d = ImageDraw.Draw(img)
    r = 14 * SS
    cx, cy = W / 2, 34 * SS
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(255, 210, 70), outline=(200, 130, 20), width=3 * SS)
    return finish(drop_shadow(img, offset=(0, 3 * SS), blur=3 * SS, alpha=90))


def progress_frame(size=(400, 48)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    r = H // 2
    fill_masked(img, rrect_mask(img.size, (0, 0, W, H), r), (255, 255, 255))
    fill_masked(img, rrect_mask(img.size, (4 * SS, 4 * SS, W - 4 * SS, H - 4 * SS), r - 4 * SS), (90, 60, 120))
    fill_masked(img, rrect_mask(img.size, (4 * SS, 4 * SS, W - 4 * SS, H // 2), r - 4 * SS), (110, 80, 145))
    return finish(img)


def progress_fill(size=(392, 40), top=(150, 235, 90), bottom=(70, 185, 50)):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    r = H // 2
    fill_masked(img, rrect_mask(img.size, (0, 0, W, H), r), gradient(img.size, top, bottom))
    gl = rrect_mask(img.size, (10 * SS, 5 * SS, W - 10 * SS, H * 0.42), r // 2)
    fill_masked(img, gl.point(lambda v: v * 90 // 255), (255, 255, 255))
    return finish(img)


def tray(size=(860, 150), cells=7, cell_pitch=120):
    w, h = size
    img = canvas(w, h)
    W, H = img.size
    r = 34 * SS
    fill_masked(img, rrect_mask(img.size, (0, 6 * SS, W, H), r), (90, 55, 30))
    fill_masked(img, rrect_mask(img.size, (0, 0, W, H - 8 * SS), r), gradient(img.size, (205, 140, 80), (170, 105, 55)))
    ImageDraw.Draw(img).rounded_rectangle((0, 0, W - 1, H - 8 * SS), r, outline=(120, 70, 35), width=4 * SS)
    x0 = (w - cells * cell_pitch) / 2
    cs = cell_pitch - 10
    cy = (h - 8) / 2
    for i in range(cells):
        cx = x0 + cell_pitch * (i + 0.5)
        box = s((cx - cs / 2, cy - cs / 2, cx + cs / 2, cy + cs / 2))
        fill_masked(img, rrect_mask(img.size, box, 18 * SS), (130, 78, 40))
        inner = (box[0], box[1] + 5 * SS, box[2], box[3])
        fill_masked(img, rrect_mask(img.size, inner, 18 * SS), (150, 92, 50))
    return finish(img)


def glow_rays(size=512):
    W = size * SS
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    m = Image.new("L", (W, W), 0)
    d = ImageDraw.Draw(m)
    cx = cy = W / 2
    for i in range(12):
        a0 = math.radians(i * 30)
        a1 = math.radians(i * 30 + 13)
        d.polygon([(cx, cy), (cx + W * math.cos(a0), cy + W * math.sin(a0)),
                   (cx + W * math.cos(a1), cy + W * math.sin(a1))], fill=150)
    fade = Image.radial_gradient("L").resize((W, W)).point(lambda v: 255 - v)
    m = ImageChops.multiply(m, fade)
    core = ellipse_mask((W, W), (W * 0.3, W * 0.3, W * 0.7, W * 0.7)).filter(ImageFilter.GaussianBlur(30 * SS))
    m = ImageChops.lighter(m, core)
    img.putalpha(m)
    return finish(img)


def sparkle(size=64):
    W = size * SS
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    m = shape_mask((W, W), lambda d: d.polygon(star_points(W / 2, W / 2, W / 2, W * 0.1, n=4), fill=255))
    img.putalpha(m)
    return finish(img)


def confetti(size=32):
    """A white confetti piece (tinted by the effect)."""
    W = size * SS
    img = Image.new("RGBA", (W, W), (255, 255, 255, 0))
    img.putalpha(rrect_mask((W, W), (W * 0.2, W * 0.05, W * 0.8, W * 0.95), 4 * SS))
    return finish(img)


def emoji_icon(emoji, cp, box=112, size=128, edge=0):
    img = pad(emoji.fit(cp, box), size)
    if edge:
        img = outline(img, edge, (255, 255, 255))
    return img


# --------------------------------------------------------------------------------------------


def build(out):
    """Writes every picture under `out` and returns their paths relative to it."""
    if not os.path.exists(EMOJI_FONT):
        sys.exit("gen_art: %s is missing; run scripts/install-asset-tools.sh" % EMOJI_FONT)
    emoji = Emoji(EMOJI_FONT)
    written = []

    def put(img, rel, small=False):
        path = os.path.join(out, rel)
        (save_small if small else save)(img, path)
        written.append(rel)

    # Tile pictures and backgrounds per skin.
    for sid, skin in enumerate(SKINS):
        face, _ = tile_face(skin)
        put(face, "Skin/%d/face.png" % sid)
        pictures = {}
        for kind, cp, _name in FRUITS:
            pictures[kind] = tile_picture(face, emoji.fit(cp, 98))
            put(pictures[kind], "Skin/%d/fruits/%d.png" % (sid, kind), small=True)
        bg = background(skin, seed=100 + sid)
        put(bg, "Skin/%d/bg/background.png" % sid)
        # The skin shop's picture of the skin.
        put(skin_preview(skin, bg, [pictures[k] for k in (1, 7, 12)]), "Skin/%d/preview.png" % sid)

    ui = "ui/"
    put(tile_shadow_mask(), ui + "tile_shadow.png")
    for name, (main, dark) in COLOURS.items():
        put(button_round(main, dark), ui + "btn_round_%s.png" % name)
        put(button_wide(main, dark), ui + "btn_wide_%s.png" % name)
    SLICES["ui/btn_wide"] = [48, 56, 48, 48]
    put(panel_popup(), ui + "panel_popup.png")
    SLICES["ui/panel_popup"] = [72, 80, 72, 72]
    put(panel_inner(), ui + "panel_inner.png")
    SLICES["ui/panel_inner"] = [36, 36, 36, 36]
    put(panel_title(), ui + "panel_title.png")
    SLICES["ui/panel_title"] = [90, 50, 90, 40]
    put(progress_frame(), ui + "progress_frame.png")
    SLICES["ui/progress_frame"] = [24, 24, 24, 24]
    put(progress_fill(), ui + "progress_fill.png")
    put(progress_fill(top=(255, 240, 120), bottom=(255, 180, 30)), ui + "progress_fill_gold.png")
    put(progress_fill(top=(255, 255, 255), bottom=(215, 215, 215)), ui + "progress_fill_white.png")
    SLICES["ui/progress_fill"] = [20, 20, 20, 20]
    put(tray(), ui + "tray_bg.png")

    put(icon_undo(), ui + "icon_undo.png")
    put(icon_shuffle(), ui + "icon_shuffle.png")
    put(emoji_icon(emoji, 0x1F4A1, box=104), ui + "icon_suggest.png")
    for kind in ("close", "pause", "play", "replay", "plus"):
        put(icon_simple(kind), ui + "icon_%s.png" % kind)
    for name, cp in [("settings", 0x2699), ("home", 0x1F3E0), ("sound_on", 0x1F50A),
                     ("sound_off", 0x1F507), ("music", 0x1F3B5), ("video", 0x1F3AC),
                     ("shop", 0x1F6D2), ("skins", 0x1F3A8), ("trophy", 0x1F3C6),
                     ("heart", 0x2764), ("clock", 0x23F0), ("gem", 0x1F48E)]:
        put(emoji_icon(emoji, cp, box=100), ui + "icon_%s.png" % name, small=True)
    # Music off: the note with a red stroke.
    moff = emoji_icon(emoji, 0x1F3B5, box=100).resize((128 * SS, 128 * SS), Image.LANCZOS)
    dm = ImageDraw.Draw(moff)
    dm.line([(24 * SS, 24 * SS), (104 * SS, 104 * SS)], fill=(255, 255, 255), width=20 * SS)
    dm.line([(24 * SS, 24 * SS), (104 * SS, 104 * SS)], fill=(230, 50, 60), width=11 * SS)
    put(finish(moff), ui + "icon_music_off.png")

    put(coin(), ui + "coin.png")
    put(star(True), ui + "star_on.png")
    put(star(False), ui + "star_dark.png")
    put(chest(False), ui + "chest.png")
    put(chest(True), ui + "chest_open.png")
    put(piggy(), ui + "piggy.png")
    put(wheel(), ui + "wheel.png", small=True)
    put(wheel_pointer(), ui + "wheel_pointer.png")
    put(emoji_icon(emoji, 0x1F512, box=100), ui + "lock.png")
    put(badge_plus(), ui + "badge_plus.png")
    put(badge_count(), ui + "badge_count.png")
    put(badge_notify(), ui + "badge_notify.png")
    put(emoji_icon(emoji, 0x1F381, box=120), ui + "gift.png")
    # Pointing hands with a white edge so they read on any background.
    put(emoji_icon(emoji, 0x1F446, box=112, edge=4), ui + "hand.png")
    put(emoji_icon(emoji, 0x1F447, box=112, edge=4), ui + "hand2.png")
    put(glow_rays(), ui + "glow_rays.png")
    put(sparkle(), ui + "sparkle.png")
    put(confetti(), ui + "confetti.png")
    put(emoji_icon(emoji, 0x1F389, box=120), ui + "party_popper.png")
    white = Image.new("RGBA", (8, 8), (255, 255, 255, 255))
    put(white, ui + "white.png")

    with open(os.path.join(out, ui, "slices.json"), "w") as f:
        json.dump({k: {"left": v[0], "bottom": v[1], "right": v[2], "top": v[3]}
                   for k, v in sorted(SLICES.items())}, f, indent=2)
        f.write("\n")
    written.append(ui + "slices.json")
    return written


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets"))
    args = ap.parse_args()
    files = build(os.path.abspath(args.out))
    print("gen_art: wrote %d files" % len(files))


if __name__ == "__main__":
    main()
