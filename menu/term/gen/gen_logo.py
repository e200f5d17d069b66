#!/usr/bin/env python3
"""Draws the menu's logo (136 x 151 RGBA) and writes it as a PNG.

    python3 menu/term/gen/gen_logo.py menu/term/assets/qorv_logo.png
"""
import math
import struct
import sys
import zlib

W, H = 136, 151
SS = 4  # samples per pixel side


def inside_ring(x, y):
    cx, cy = 68.0, 62.0
    d = math.hypot(x - cx, y - cy)
    return 30.0 <= d <= 46.0


def inside_tail(x, y):
    # A slanted bar from the ring's lower right down to the bottom.
    ax, ay, bx, by = 84.0, 88.0, 112.0, 136.0
    vx, vy = bx - ax, by - ay
    t = ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)
    if t < 0.0 or t > 1.0:
        return False
    px, py = ax + t * vx, ay + t * vy
    return math.hypot(x - px, y - py) <= 8.0


def inside_dot(x, y):
    return math.hypot(x - 68.0, y - 62.0) <= 12.0


def colour_at(x, y):
    # Violet at the top fading to cyan at the bottom.
    t = min(1.0, max(0.0, y / H))
    top = (157, 101, 255)
    bottom = (88, 209, 235)
    return tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))


def main():
    out = sys.argv[1]
    rows = []
    for py in range(H):
        row = bytearray([0])  # filter: none
        for px in range(W):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    if inside_ring(x, y) or inside_tail(x, y) or inside_dot(x, y):
                        hits += 1
            alpha = round(255 * hits / (SS * SS))
            r, g, b = colour_at(px, py)
            row += bytes([r, g, b, alpha]) if alpha else bytes(4)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
