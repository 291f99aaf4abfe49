#!/usr/bin/env python3
"""Checks that a screenshot is a PNG of the expected size and not blank.

Usage: check_screenshot.py FILE WIDTH HEIGHT [MIN_COLOURS]
Reads the PNG with the standard library only (8-bit RGB or RGBA, non-interlaced, as the game
writes them) and fails when the size differs or the picture has fewer than MIN_COLOURS distinct
colours (default 16) on a sample grid.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, depth, ctype, interlace = 8, b"", 0, 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG layout (depth {depth}, colour type {ctype})")
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    path, want_w, want_h = argv[1], int(argv[2]), int(argv[3])
    min_colours = int(argv[4]) if len(argv) > 4 else 16
    try:
        w, h, bpp, rows = read_png(path)
    except (OSError, ValueError, zlib.error) as e:
        print(f"{path}: cannot read: {e}")
        return 1
    if (w, h) != (want_w, want_h):
        print(f"{path}: size {w}x{h}, expected {want_w}x{want_h}")
        return 1
    colours = set()
    for y in range(0, h, max(1, h // 64)):
        row = rows[y]
        for x in range(0, w, max(1, w // 36)):
            colours.add(row[x * bpp:x * bpp + 3])
    if len(colours) < min_colours:
        print(f"{path}: looks blank ({len(colours)} colours on the sample grid)")
        return 1
    print(f"{path}: {w}x{h}, {len(colours)} colours on the sample grid: fine")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
