#!/usr/bin/env python3
"""The HUD reader of the real-window runs on pieces of their captures: the bar's Hole box of a
1280 x 1024 window with the ball 5' 9" from the pin, as captured, and the same with the feet's
mark touching the 5 (the two inked together, as a tight pair of glyphs draws them). Each piece
stands in a window of its own at the place it was captured; the reader must read the text and
the distance from it.

Usage: hud_reader_check.py
"""

import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import realwindow_test as rw  # noqa: E402

# Where the pieces were cut from their window.
PIECE_X, PIECE_Y = 1100, 980
BACKGROUND = 100  # a dark grey round the piece: no light run of a box

# The piece, what the box reads and the distance in metres.
CASES = [
    ("hole_5ft9.png", '5\'9"', (5 * 12 + 9) * 0.0254),
    ("hole_5ft9_touching.png", '5\'9"', (5 * 12 + 9) * 0.0254),
]


def read_piece(path):
    """A picture from a PNG the reader's own save wrote (8-bit RGB, rows unfiltered)."""
    data = open(path, "rb").read()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = 3 * width
    rows = [raw[y * (stride + 1):(y + 1) * (stride + 1)] for y in range(height)]
    assert all(row[0] == 0 for row in rows), "filtered rows"
    return rw.Picture(width, height, b"".join(row[1:] for row in rows))


def in_window(piece):
    rgb = bytearray([BACKGROUND]) * (rw.WIDTH * rw.HEIGHT * 3)
    for y in range(piece.height):
        at = ((PIECE_Y + y) * rw.WIDTH + PIECE_X) * 3
        rgb[at:at + piece.width * 3] = piece.rgb[y * piece.width * 3:(y + 1) * piece.width * 3]
    return rw.Picture(rw.WIDTH, rw.HEIGHT, bytes(rgb))


def main():
    reader = rw.HudReader(rw.interface_font())
    faults = []
    for name, text, metres in CASES:
        picture = in_window(read_piece(os.path.join(HERE, "fixtures", name)))
        read = reader.text(picture, 0.87, 1.0)
        if read != text:
            faults.append("%s reads %r, not %r" % (name, read, text))
            continue
        distance, _ = reader.distance(picture)
        if abs(distance - metres) > 1e-6:
            faults.append("%s: %.3f m, not %.3f m" % (name, distance, metres))
    for fault in faults:
        print("FAILED: " + fault)
    if not faults:
        print("the HUD reader read %d pieces of captures" % len(CASES))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
