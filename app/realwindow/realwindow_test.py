#!/usr/bin/env python3
"""A new player's first round in a real window.

An X server (Xvfb) at a desktop size other than 800 x 600 with a window manager (openbox); the
game started as the run command starts it (the built program in the game folder) with a fresh
home folder; then only the window system's input (XTest, through xdotool) and what the window
shows (captures with xwd) and the game's log. The player answers the language question, opens
Play from the main menu, chooses the course's holes, creates a player and goes through the
wizard with a computer golfer, reaches the first address, leaves with Escape and saves, and
resumes the round through Load. Every step waits on what the window or the log shows, never on
the time a frame takes.

The second run ("water"): the custom round of the start-up settings on the sample course's first
hole with the default player, whose swing is the mouse's. A short tee shot into the water, the
penalty question answered with Drop, the drop shown and taken: the golfer addresses the dropped
ball on dry ground, and no view on the way stands under the water. Then the screen settings as a
player changes them: a window that fits the screen with its frame, and full screen again, the
game running throughout; a new start in the window, and a player made from Create's Players,
whose screen one click on Exit leaves.

The third run ("hole"): the same custom round's par 3 played to the cup with the mouse swing,
as a person plays it: at each address the distance to the pin is read from the HUD (its digits
matched against the outlines of the font the game draws them with) and the club in hand from
its box; the game's own aim, at the flag, is kept, and the backswing set by the distance left,
until the ball drops and the leaderboard and the scorecard show the hole's score.

Usage: realwindow_test.py PROGRAM GAME_DIR FRAMES_DIR [water|hole]
The captures kept for eyes are FRAMES_DIR/realwindow_*.png; nothing else is left behind.
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

WIDTH, HEIGHT = 1280, 1024
# Bounds on each wait: generous for a busy two-core machine drawing in software.
START_TIMEOUT = 240.0
# The player and the saved round the run makes.
PLAYER, SAVED_ROUND = "Ada", "First Round"
STEP_TIMEOUT = 180.0


class Failure(Exception):
    pass


# ---- Pictures -------------------------------------------------------------------------------------

class Picture:
    """An RGB picture: width, height and rows of bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def mean(self, fx0, fy0, fx1, fy1):
        """The mean colour of a box given in fractions of the picture."""
        x0, x1 = int(fx0 * self.width), max(int(fx1 * self.width), int(fx0 * self.width) + 1)
        y0, y1 = int(fy0 * self.height), max(int(fy1 * self.height), int(fy0 * self.height) + 1)
        total = [0, 0, 0]
        count = 0
        step = max(1, (x1 - x0) // 16)
        for y in range(y0, y1, max(1, (y1 - y0) // 16)):
            row = y * self.width * 3
            for x in range(x0, x1, step):
                i = row + x * 3
                total[0] += self.rgb[i]
                total[1] += self.rgb[i + 1]
                total[2] += self.rgb[i + 2]
                count += 1
        return tuple(t / max(count, 1) for t in total)

    def brightness(self, fx0=0.0, fy0=0.0, fx1=1.0, fy1=1.0):
        return sum(self.mean(fx0, fy0, fx1, fy1)) / 3.0

    def save_png(self, path):
        raw = bytearray()
        stride = self.width * 3
        for y in range(self.height):
            raw.append(0)
            raw += self.rgb[y * stride:(y + 1) * stride]

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 6)) +
                      chunk(b"IEND", b""))


def read_xwd(data):
    """A picture from an xwd dump (TrueColor, 24 or 32 bits a pixel, as Xvfb keeps it)."""
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, _visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _map_entries, ncolors) = struct.unpack(">20I", data[:80])
    offset = header_size + ncolors * 12
    if bits_per_pixel not in (24, 32):
        raise Failure("unexpected capture format: %d bits a pixel" % bits_per_pixel)
    step = bits_per_pixel // 8

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rgb = bytearray(width * height * 3)
    little = byte_order == 0
    j = 0
    for y in range(height):
        row = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        if step == 4 and little and shifts == [16, 8, 0]:
            # The usual layout: B, G, R, X in memory.
            rgb[j:j + width * 3:3] = row[2::4]
            rgb[j + 1:j + width * 3:3] = row[1::4]
            rgb[j + 2:j + width * 3:3] = row[0::4]
        else:
            for x in range(width):
                value = int.from_bytes(row[x * step:(x + 1) * step], "little" if little else "big")
                rgb[j + x * 3] = (value >> shifts[0]) & 0xFF
                rgb[j + x * 3 + 1] = (value >> shifts[1]) & 0xFF
                rgb[j + x * 3 + 2] = (value >> shifts[2]) & 0xFF
        j += width * 3
    return Picture(width, height, rgb)


# ---- The desktop ----------------------------------------------------------------------------------

class Desktop:
    """Xvfb with openbox, and the input and captures of the window system."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.processes = []
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(scratch, "xvfb.log"), "w"))
        self.processes.append(self.xvfb)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30.0
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.xvfb.poll() is not None:
                raise Failure("the X server did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("VZ_HEADLESS", None)
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(scratch, "openbox.log"), "w"))
        self.processes.append(wm)
        wait_for("the window manager", lambda: "window id" in self.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), 30.0)

    def run(self, args, check=True):
        result = subprocess.run(args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        if check and result.returncode != 0:
            raise Failure("%s: %s" % (" ".join(args), result.stderr.decode(errors="replace").strip()))
        return result.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.run(["xdotool"] + [str(a) for a in args])

    def capture(self, window):
        data = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.env, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=30).stdout
        if len(data) < 100:
            raise Failure("no capture of the window")
        return read_xwd(data)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def wait_for(what, condition, timeout, interval=0.25):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


# ---- The game -------------------------------------------------------------------------------------

class Game:
    """The built program in its game folder, with a fresh home folder of its own."""

    def __init__(self, desktop, program, game_dir, home, frames):
        self.desktop, self.program, self.game_dir, self.frames = desktop, program, game_dir, frames
        self.log_path = os.path.join(game_dir, "LOGFILES", "LOGFILE.TXT")
        runtime = os.path.join(home, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = {k: v for k, v in desktop.env.items() if not k.startswith("VZ_")}
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        VZ_CONFIG_DIR=os.path.join(home, ".config", "zorvik2010"), XDG_RUNTIME_DIR=runtime)
        self.process = None
        self.window = None
        self.kept = 0
        # When each line-up began, as the game's log showed it (read every 0.1 s).
        self.line_up_at = None
        self._watching = False

    def start(self, settings=None):
        env = dict(self.env, **(settings or {}))
        self.process = subprocess.Popen([self.program], cwd=self.game_dir, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def window():
            self.check_running()
            out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], check=False)
            ids = out.split()
            return ids[-1] if ids else None

        self.window = wait_for("the game's window", window, START_TIMEOUT)
        if not self._watching:
            self._watching = True
            threading.Thread(target=self._watch_line_ups, daemon=True).start()

    def _watch_line_ups(self):
        """Notes the time of each new line-up in the log, read from where the last read ended
        (from the start again when a new start removed the log)."""
        marker = b"->Zorvik2GameModeBase::VBeginLineUpShot"
        offset, tail = 0, b""
        while self._watching:
            try:
                with open(self.log_path, "rb") as f:
                    f.seek(0, os.SEEK_END)
                    if f.tell() < offset:
                        offset, tail = 0, b""
                    f.seek(offset)
                    data = f.read()
                    offset += len(data)
            except OSError:
                data = b""
            if marker in tail + data:
                self.line_up_at = time.monotonic()
            tail = (tail + data)[-len(marker):]
            time.sleep(0.1)

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure("the game ended (exit code %d); its log ends:\n%s" % (self.process.returncode, self.log()[-2000:]))

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def wait_log(self, text, timeout=STEP_TIMEOUT, after=0):
        """Waits until the log holds the text past the offset; the offset just past it."""
        def found():
            self.check_running()
            at = self.log().find(text, after)
            return at + len(text) if at >= 0 else None
        return wait_for("%r in the game's log" % text, found, timeout)

    def log_size(self):
        return len(self.log())

    def geometry(self):
        """The window's client area on the screen: x, y, width, height."""
        out = self.desktop.run(["xwininfo", "-id", self.window])
        values = {}
        for line in out.splitlines():
            line = line.strip()
            for key in ("Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"):
                if line.startswith(key):
                    values[key] = int(line.split(":")[1])
        return (values["Absolute upper-left X:"], values["Absolute upper-left Y:"], values["Width:"], values["Height:"])

    def framed(self):
        """The window with the frame the window manager gives it: x, y, width, height."""
        x, y, w, h = self.geometry()
        out = self.desktop.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"], check=False)
        left = right = top = bottom = 0
        if "=" in out:
            left, right, top, bottom = (int(v) for v in out.split("=")[1].split(","))
        return x - left, y - top, w + left + right, h + top + bottom

    def capture(self):
        self.check_running()
        return self.desktop.capture(self.window)

    def keep(self, name, picture=None):
        picture = picture or self.capture()
        picture.save_png(os.path.join(self.frames, "realwindow_%s.png" % name))
        return picture

    # Input through the window system: the pointer at a place given in fractions of the window.
    def point(self, fx, fy):
        x, y, w, h = self.geometry()
        return x + int(fx * w), y + int(fy * h)

    def move(self, fx, fy):
        px, py = self.point(fx, fy)
        self.desktop.xdotool("mousemove", "--sync", px, py)

    def click(self, fx, fy, button=1):
        self.move(fx, fy)
        time.sleep(0.15)
        self.desktop.xdotool("mousedown", button)
        time.sleep(0.15)
        self.desktop.xdotool("mouseup", button)

    def key(self, name):
        self.desktop.xdotool("keydown", name)
        time.sleep(0.15)
        self.desktop.xdotool("keyup", name)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "120", text)

    def quit(self):
        self._watching = False
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# ---- Reading the HUD ------------------------------------------------------------------------------

class Outlines:
    """Glyph outlines from a TrueType font file (simple glyphs, through the Unicode character
    map): contours of points in font units."""

    def __init__(self, path):
        data = open(path, "rb").read()
        count = struct.unpack(">H", data[4:6])[0]
        tables = {}
        for i in range(count):
            tag, _sum, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = (offset, length)
        head = tables["head"][0]
        long_loca = struct.unpack(">h", data[head + 50:head + 52])[0] == 1
        self.data, self.tables, self.long_loca = data, tables, long_loca
        self.cmap = self.read_cmap()

    def read_cmap(self):
        data, base = self.data, self.tables["cmap"][0]
        count = struct.unpack(">H", data[base + 2:base + 4])[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + offset
            if platform == 3 and encoding == 1 and struct.unpack(">H", data[sub:sub + 2])[0] == 4:
                segs = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
                ends = struct.unpack(">%dH" % segs, data[sub + 14:sub + 14 + 2 * segs])
                starts_at = sub + 16 + 2 * segs
                starts = struct.unpack(">%dH" % segs, data[starts_at:starts_at + 2 * segs])
                deltas = struct.unpack(">%dh" % segs, data[starts_at + 2 * segs:starts_at + 4 * segs])
                ranges_at = starts_at + 4 * segs
                ranges = struct.unpack(">%dH" % segs, data[ranges_at:ranges_at + 2 * segs])
                return (ends, starts, deltas, ranges, ranges_at)
        raise ValueError("no Unicode character map")

    def glyph_id(self, char):
        code = ord(char)
        ends, starts, deltas, ranges, ranges_at = self.cmap
        for i, end in enumerate(ends):
            if code <= end:
                if code < starts[i]:
                    return 0
                if ranges[i] == 0:
                    return (code + deltas[i]) & 0xFFFF
                at = ranges_at + 2 * i + ranges[i] + 2 * (code - starts[i])
                gid = struct.unpack(">H", self.data[at:at + 2])[0]
                return (gid + deltas[i]) & 0xFFFF if gid else 0
        return 0

    def contours(self, char):
        """Closed polygons (quadratic curves flattened) of the character, y up."""
        data, gid = self.data, self.glyph_id(char)
        loca = self.tables["loca"][0]
        if self.long_loca:
            start, end = struct.unpack(">II", data[loca + 4 * gid:loca + 4 * gid + 8])
        else:
            start, end = (2 * v for v in struct.unpack(">HH", data[loca + 2 * gid:loca + 2 * gid + 4]))
        at = self.tables["glyf"][0] + start
        n = struct.unpack(">h", data[at:at + 2])[0]
        if end <= start or n <= 0:
            raise ValueError("no simple outline for %r" % char)
        last = struct.unpack(">%dH" % n, data[at + 10:at + 10 + 2 * n])
        points = last[-1] + 1
        pos = at + 10 + 2 * n
        pos += 2 + struct.unpack(">H", data[pos:pos + 2])[0]
        flags = []
        while len(flags) < points:
            flag = data[pos]
            pos += 1
            repeat = 0
            if flag & 8:
                repeat = data[pos]
                pos += 1
            flags += [flag] * (repeat + 1)

        def coordinates(short, same):
            nonlocal pos
            values, value = [], 0
            for flag in flags:
                if flag & short:
                    delta = data[pos]
                    pos += 1
                    value += delta if flag & same else -delta
                elif not flag & same:
                    value += struct.unpack(">h", data[pos:pos + 2])[0]
                    pos += 2
                values.append(value)
            return values

        xs = coordinates(2, 16)
        ys = coordinates(4, 32)
        polygons, first = [], 0
        for end_point in last:
            ring = [(xs[i], ys[i], flags[i] & 1) for i in range(first, end_point + 1)]
            first = end_point + 1
            polygons.append(flatten(ring))
        return polygons


def flatten(ring):
    """A contour of on- and off-curve points as a polygon: each quadratic arc in 6 steps."""
    # Start at an on-curve point (or the midpoint of two off-curve ones).
    if not ring[0][2]:
        if ring[-1][2]:
            ring = ring[-1:] + ring[:-1]
        else:
            mid = ((ring[0][0] + ring[-1][0]) / 2, (ring[0][1] + ring[-1][1]) / 2, 1)
            ring = [mid] + ring
    out = [ring[0][:2]]
    current = ring[0]
    control = None
    for point in ring[1:] + ring[:1]:
        if point[2]:
            if control is None:
                out.append(point[:2])
            else:
                out += arc(current, control, point)
            current, control = point, None
        elif control is None:
            control = point
        else:
            mid = ((control[0] + point[0]) / 2, (control[1] + point[1]) / 2, 1)
            out += arc(current, control, mid)
            current, control = mid, point
    return out


def arc(a, c, b, steps=6):
    return [((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * c[0] + t * t * b[0],
             (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * c[1] + t * t * b[1])
            for t in (i / steps for i in range(1, steps + 1))]


GRID_W, GRID_H = 8, 12


def coverage(polygons, bounds, samples=4):
    """The ink of the polygons over the bounds as a GRID_W x GRID_H grid (0 to 1), by
    supersampling with the non-zero rule."""
    x0, y0, x1, y1 = bounds
    grid = []
    edges = [(p[i], p[(i + 1) % len(p)]) for p in polygons for i in range(len(p))]
    for row in range(GRID_H):
        for col in range(GRID_W):
            ink = 0
            for sy in range(samples):
                y = y1 - (row + (sy + 0.5) / samples) / GRID_H * (y1 - y0)
                crossings = []
                for (ax, ay), (bx, by) in edges:
                    if (ay <= y) != (by <= y):
                        crossings.append((ax + (y - ay) / (by - ay) * (bx - ax), 1 if by > ay else -1))
                crossings.sort()
                for sx in range(samples):
                    x = x0 + (col + (sx + 0.5) / samples) / GRID_W * (x1 - x0)
                    winding = sum(w for cx, w in crossings if cx < x)
                    ink += winding != 0
            grid.append(ink / samples / samples)
    return grid


def correlation(a, b):
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    da, db = [v - ma for v in a], [v - mb for v in b]
    norm = (sum(v * v for v in da) * sum(v * v for v in db)) ** 0.5
    return sum(p * q for p, q in zip(da, db)) / norm if norm else 0.0


def lum(picture, x, y):
    r, g, b = picture.pixel(x, y)
    return (r + g + b) / 3.0


class HudReader:
    """Reads the HUD's boxes as a person reads them: each glyph drawn in a box matched against
    the outlines of the font the game draws them with (the digits, and the letters of the units,
    the putter's name and the chip's), scaled to the glyph's own bounds."""

    def __init__(self, font_path):
        outlines = Outlines(font_path)
        self.templates = {}
        for d in "0123456789YdsPuterChip":
            polygons = outlines.contours(d)
            xs = [x for p in polygons for x, _ in p]
            ys = [y for p in polygons for _, y in p]
            bounds = (min(xs), min(ys), max(xs), max(ys))
            self.templates[d] = (coverage(polygons, bounds), (bounds[2] - bounds[0]) / (bounds[3] - bounds[1]))

    def glyph(self, picture, run, top, bottom, paper):
        x0, x1 = run
        ink = lambda x, y: max(0.0, min(1.0, (paper - lum(picture, x, y)) / paper))
        rows = [y for y in range(top, bottom) if max(ink(x, y) for x in range(x0, x1)) > 0.2] or [top, bottom - 1]
        y0, y1 = rows[0], rows[-1] + 1
        grid = []
        for row in range(GRID_H):
            for col in range(GRID_W):
                total = 0.0
                for sy in range(3):
                    for sx in range(3):
                        x = x0 + (col + (sx + 0.5) / 3) / GRID_W * (x1 - x0)
                        y = y0 + (row + (sy + 0.5) / 3) / GRID_H * (y1 - y0)
                        total += ink(min(int(x), x1 - 1), min(int(y), y1 - 1))
                grid.append(total / 9)
        return grid, y0, y1

    def classify(self, grid, aspect):
        best = None
        for d, (template, t_aspect) in self.templates.items():
            score = correlation(grid, template) - 0.5 * (aspect - t_aspect) ** 2
            if best is None or score > best[0]:
                best = (score, d)
        return best

    def text(self, picture, fx0, fx1):
        """The text of a HUD widget's value box lying between the fractions of the window's
        width, read glyph by glyph ("?" for a glyph that is none of the reader's); an arrow
        (the height's) ends it."""
        w, h = picture.width, picture.height
        top, bottom = int(0.962 * h), int(0.984 * h)
        # The value box: the longest light run along its top inside.
        row = int(0.9625 * h)
        best, start = (0, 0), None
        for x in range(int(fx0 * w), int(fx1 * w)):
            if lum(picture, x, row) > 150:
                start = x if start is None else start
                if x + 1 - start > best[1] - best[0]:
                    best = (start, x + 1)
            else:
                start = None
        box0, box1 = best
        if box1 - box0 < 0.03 * w:
            return ""
        paper = lum(picture, box0 + 2, row)
        dark = [any(lum(picture, x, y) < paper - 30 for y in range(top, bottom)) for x in range(box0 + 1, box1 - 1)]
        runs, start = [], None
        for i, d in enumerate(dark + [False]):
            if d and start is None:
                start = i
            elif not d and start is not None:
                runs.append((box0 + 1 + start, box0 + 1 + i))
                start = None
        # Letters that touch ("Yd") make a run wider than any glyph read here: split where it is
        # thinnest, away from its ends.
        column_ink = lambda x: sum(max(0.0, paper - lum(picture, x, y)) for y in range(top, bottom))
        glyphs = []
        while runs:
            run = runs.pop(0)
            grid, y0, y1 = self.glyph(picture, run, top, bottom, paper)
            width = run[1] - run[0]
            if width > 1.05 * (y1 - y0) and y1 - y0 > 0.4 * (bottom - top) and width >= 6:
                cut = min(range(run[0] + width // 4, run[1] - width // 4), key=column_ink)
                runs[:0] = [(run[0], cut), (cut + 1 if column_ink(cut) > 0 else cut, run[1])]
                continue
            glyphs.append((run, y0, y1, grid))
        if not glyphs:
            return ""
        height = max(y1 - y0 for _, y0, y1, _ in glyphs[:3])
        text, end = "", glyphs[0][0][0]
        while glyphs:
            run, y0, y1, grid = glyphs.pop(0)
            if y1 - y0 > 1.2 * height or run[0] - end > 1.2 * height:
                break  # the arrow, or what stands beyond it: the height follows
            end = run[1]
            if y1 - y0 < 0.55 * height and y0 < top + (bottom - top) // 2:
                text += '"' if run[1] - run[0] >= 0.32 * height else "'"
                continue
            score, char = self.classify(grid, (run[1] - run[0]) / (y1 - y0))
            cut = self.mark_cut(picture, run, top, bottom, paper) if score <= 0.5 else None
            if cut is not None:
                # The feet's mark touching the digit before it: the two read apart.
                pieces = []
                for piece in ((run[0], cut), (cut, run[1])):
                    piece_grid, piece_y0, piece_y1 = self.glyph(picture, piece, top, bottom, paper)
                    pieces.append((piece, piece_y0, piece_y1, piece_grid))
                glyphs[:0] = pieces
                end = run[0]
                continue
            text += char if score > 0.5 else "?"
        # The two strokes of a double quote may stand apart.
        return text.replace("''", '"')

    def mark_cut(self, picture, run, top, bottom, paper):
        """Where a run that reads as no glyph splits into a glyph that reads and a mark at its
        right that stands in the top half alone (an apostrophe or a quote touching the digit
        before it, as a tight pair draws them); None when it does not."""
        middle = top + (bottom - top) // 2
        best = None
        for cut in range(run[1] - 1, run[0] + 1, -1):
            if any(lum(picture, cut, y) < paper - 30 for y in range(middle, bottom)):
                break  # the glyph's body: the mark lies right of it
            grid, y0, y1 = self.glyph(picture, (run[0], cut), top, bottom, paper)
            score, _ = self.classify(grid, (cut - run[0]) / (y1 - y0))
            if score > 0.5 and (best is None or score > best[0]):
                best = (score, cut)
        return best[1] if best else None

    def distance(self, picture):
        """The Hole widget's distance to the pin in metres (yards, or feet and inches below 20
        feet), with the text read."""
        text = self.text(picture, 0.87, 1.0)
        match = re.match(r"(\d+)Y", text)
        if match:
            return int(match.group(1)) / 1.09361, text
        match = re.match(r"(?:(\d+)')?(\d+)\"", text)
        if match:
            return (int(match.group(1) or 0) * 12 + int(match.group(2))) * 0.0254, text
        raise Failure("the distance to the pin reads %r" % text)

    def putter(self, picture):
        """Whether the Club widget shows the putter in hand."""
        return self.text(picture, 0.74, 0.86).startswith("Pu")

    def chip(self, picture):
        """Whether the Shot widget shows a chip ("Chip", "Chip & Run"), a shot of a fraction of
        the power."""
        return self.text(picture, 0.44, 0.56).startswith("Ch")


# ---- The round ------------------------------------------------------------------------------------

def signature(picture):
    """A coarse picture of the window: the mean brightness of a 16 x 12 grid."""
    return [picture.brightness(x / 16.0, y / 12.0, (x + 1) / 16.0, (y + 1) / 12.0) for y in range(12) for x in range(16)]


def difference(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


def moving(a, b):
    """How much the picture still moves: the median cell's change, so that a figure turning
    in a preview or a slideshow in a corner does not keep a screen from counting as still."""
    changes = sorted(abs(p - q) for p, q in zip(a, b))
    return changes[len(changes) // 2]


def settled(game, timeout=STEP_TIMEOUT, changed_from=None):
    """Waits until the window stops changing (fades and loading done), and, when a picture is
    given, until it differs from that one; the picture it settled on."""
    deadline = time.monotonic() + timeout
    last = signature(game.capture())
    while True:
        time.sleep(0.4)
        picture = game.capture()
        now = signature(picture)
        still = moving(now, last) < 1.0
        moved = changed_from is None or difference(now, changed_from) > 4.0
        if still and moved:
            return picture
        if time.monotonic() > deadline:
            raise Failure("the window did not settle on a new picture within %.0f s" % timeout)
        last = now


def click_and_settle(game, what, fx, fy, timeout=STEP_TIMEOUT):
    """A click on what is drawn at the place, then the new picture it brings."""
    before = signature(game.capture())
    game.click(fx, fy)
    try:
        return settled(game, timeout, before)
    except Failure as failure:
        raise Failure("%s: %s" % (what, failure))


def light(picture, box, level=150.0):
    return picture.brightness(*box) > level


def grey(picture, box, low, high):
    """Whether the box's mean colour is a grey (no hue, as the interface's skin draws its
    dialogs) of a brightness between low and high."""
    colour = picture.mean(*box)
    return max(colour) - min(colour) < 12.0 and low < sum(colour) / 3.0 < high


def penalty_question(picture):
    """The penalty question as a person sees it: its dark grey title band over its light grey
    body in the middle of the window. Light alone is no sign of it: the sky fills that place in
    many of the views a shot passes through."""
    return grey(picture, (0.30, 0.333, 0.70, 0.350), 0.0, 100.0) and grey(picture, (0.30, 0.37, 0.70, 0.58), 150.0, 255.0)


def inked(picture, box, level=60):
    """Whether anything dark (text, a portrait's outline) is drawn in the box."""
    x0, y0 = int(box[0] * picture.width), int(box[1] * picture.height)
    x1, y1 = int(box[2] * picture.width), int(box[3] * picture.height)
    for y in range(y0, y1, 2):
        for x in range(x0, x1, 2):
            if sum(picture.pixel(x, y)) < level * 3:
                return True
    return False


def box_signature(picture, box, columns=12, rows=4):
    fx0, fy0, fx1, fy1 = box
    w, h = (fx1 - fx0) / columns, (fy1 - fy0) / rows
    return [picture.brightness(fx0 + c * w, fy0 + r * h, fx0 + (c + 1) * w, fy0 + (r + 1) * h)
            for r in range(rows) for c in range(columns)]


def click_until_changed(game, what, fx, fy, box, timeout=STEP_TIMEOUT):
    """A click, then a wait until the box shows what it brought (a focus frame, a caret, a
    highlighted row, the next question's text): the click has been taken when that is drawn."""
    before = box_signature(game.capture(), box)
    game.click(fx, fy)
    wait_for(what, lambda: max(abs(p - q) for p, q in zip(box_signature(game.capture(), box), before)) > 6.0,
             timeout)


STARTED = time.monotonic()


def step(name):
    """Notes how far the round has come: a failure's output says where the time went."""
    print("realwindow: %6.1f s  %s" % (time.monotonic() - STARTED, name), flush=True)


def main_menu_play(game):
    """Waits for the main menu's Play (over a slideshow that never settles), opens the Play page
    and waits for its Load."""
    wait_for("the main menu's Play", lambda: light(game.capture(), (0.50, 0.62, 0.58, 0.65)), STEP_TIMEOUT)
    settled(game)
    game.click(0.54, 0.635)
    wait_for("the Play page's Load", lambda: light(game.capture(), (0.56, 0.80, 0.66, 0.83)), STEP_TIMEOUT)
    return settled(game)


def to_address(game, after):
    """Waits for the round loaded past the log's offset to reach the first golfer's address,
    skipping the fly-bys with clicks on the sky (away from the golfer, where a click would
    start the swing)."""
    game.wait_log("Finished Zorvik2GameModeController::OnBegin", START_TIMEOUT, after)
    # The course's fly-by: the view moves over the course (the loading screen before it stands
    # still); one click skips it.
    flying = [signature(game.capture())]

    def fly_by():
        time.sleep(0.3)
        flying.append(signature(game.capture()))
        return moving(flying[-1], flying[-2]) > 2.0

    wait_for("the course's fly-by", fly_by, START_TIMEOUT)
    game.click(0.5, 0.08)
    game.wait_log("->Zorvik2GameModeBase::VBeginLineUpShot", STEP_TIMEOUT, after)
    game.move(0.9, 0.5)
    # The line-up's first frames may not be drawn yet on a busy machine, and a window that shows
    # no new frame looks settled: the address is what a person sees once the round's bar shows.
    wait_for("the round's bar at the address", lambda: bar_shown(game.capture()), STEP_TIMEOUT)
    return settled(game)


def answer_language(game):
    """The language question of a first start, answered English, OK; the question's picture."""
    game.wait_log("No language chosen yet: asking", START_TIMEOUT)
    picture = settled(game, START_TIMEOUT)
    game.click(0.284, 0.470)
    game.click(0.716, 0.558)
    return picture


def first_round(game):
    # The language question of a first start: English, OK.
    step("start")
    game.start()
    game.keep("01_language", answer_language(game))
    game.wait_log("<-Zorvik2GameApplication::VInitialise")
    step("main menu")
    # The main menu: Create, Play and Communicate over the slideshow.
    wait_for("the main menu's Play", lambda: light(game.capture(), (0.50, 0.62, 0.58, 0.65)), STEP_TIMEOUT)
    game.keep("02_main_menu", settled(game))
    main_menu_play(game)
    # Play: the wizard's course page on Sample Links with its holes; hole 3 left out.
    step("course page")
    click_and_settle(game, "Play", 0.52, 0.574)
    click_until_changed(game, "hole 3 left out", 0.604, 0.432, (0.585, 0.40, 0.625, 0.46))
    game.keep("03_course")
    # The players: a new player of the two-click meter, chosen, and a computer golfer.
    step("create player")
    click_and_settle(game, "Next", 0.912, 0.961)
    click_and_settle(game, "Create Player", 0.140, 0.743)
    click_until_changed(game, "the name box's focus", 0.217, 0.195, (0.047, 0.169, 0.389, 0.221))
    game.type(PLAYER)
    wait_for("the name typed", lambda: inked(game.capture(), (0.19, 0.18, 0.25, 0.21)), STEP_TIMEOUT)
    game.click(0.605, 0.201)
    game.keep("04_create_player", settled(game))
    for page in range(3):
        picture = click_and_settle(game, "Next", 0.912, 0.961)
        if page == 0:
            game.keep("04b_appearance", picture)
    click_and_settle(game, "Create Player", 0.862, 0.961)
    step("players")
    game.move(0.12, 0.245)
    game.desktop.xdotool("click", "--repeat", 2, "--delay", 60, 1)
    # Ada's name in the chosen list, then a computer golfer below her.
    wait_for("Ada chosen", lambda: inked(game.capture(), (0.585, 0.22, 0.64, 0.25)), STEP_TIMEOUT)
    game.click(0.727, 0.589)
    wait_for("a computer golfer chosen", lambda: inked(game.capture(), (0.585, 0.30, 0.64, 0.33)), STEP_TIMEOUT)
    game.keep("05_players", settled(game))
    click_and_settle(game, "Next", 0.912, 0.961)
    click_and_settle(game, "Next", 0.912, 0.961)
    # Play: the loading screen, the fly-by (a click skips it), Ada at address under the HUD.
    step("loading the round")
    size = game.log_size()
    game.click(0.912, 0.961)
    game.keep("06_address", to_address(game, size))
    # Escape, quit, save as "First Round": the main menu.
    step("quit and save")
    game.key("Escape")
    game.keep("07_quit_question", settled(game))
    # The save question replaces the quit question in the same place: only its text differs.
    click_until_changed(game, "the save question", 0.588, 0.533, (0.36, 0.445, 0.64, 0.49))
    game.click(0.588, 0.533)
    wait_for("the save requester", lambda: light(game.capture(), (0.32, 0.30, 0.68, 0.60), 140.0), STEP_TIMEOUT)
    click_until_changed(game, "the file name box's focus", 0.528, 0.778, (0.365, 0.763, 0.702, 0.794))
    game.type(SAVED_ROUND)
    wait_for("the file name typed", lambda: inked(game.capture(), (0.40, 0.775, 0.45, 0.787)), STEP_TIMEOUT)
    game.keep("08_save", settled(game))
    size = game.log_size()
    game.click(0.675, 0.902)
    game.wait_log("Game saved to", STEP_TIMEOUT, size)
    # Load: the saved round from the Play page's Load, back at Ada's address.
    step("load")
    main_menu_play(game)
    click_and_settle(game, "Load", 0.616, 0.814)
    click_until_changed(game, "the saved round chosen", 0.345, 0.250, (0.29, 0.24, 0.68, 0.265))
    game.keep("09_load", settled(game))
    size = game.log_size()
    game.click(0.675, 0.843)
    picture = to_address(game, size)
    if game.log().find("Saved game resumed on hole 1", size) < 0:
        raise Failure("the saved round was not resumed on hole 1")
    game.keep("10_resumed", picture)
    step("done")


def flat(picture):
    """Whether the picture is one flat tint, as a view from under a water surface is in its fog:
    the cells of the coarse grid hardly differ (a view above ground shows sky, grass and the
    interface's bars)."""
    cells = signature(picture)
    mean = sum(cells) / len(cells)
    return (sum((c - mean) ** 2 for c in cells) / len(cells)) ** 0.5 < 12.0


def still_above_water(game, what, pictures):
    for picture in pictures:
        if flat(picture):
            game.keep("w_under_water", picture)
            raise Failure("%s: the view stands under the water (realwindow_w_under_water.png)" % what)


def new_pictures(game, count, timeout=STEP_TIMEOUT):
    """Waits until the window has shown count new pictures (in a round the trees sway and the
    aim marker turns from one picture to the next). The second one comes from a frame begun
    after the wait began, which has read every input sent before it."""
    last = game.capture().rgb[::97]
    for _ in range(count):
        def shown():
            nonlocal last
            now = game.capture().rgb[::97]
            changed, last = now != last, now
            return changed
        wait_for("a new picture", shown, timeout, interval=0.05)


# Where the golfer's shirt shows in the line-up view of a tee shot as he stands at the ball.
GOLFER_AT_BALL = (0.383, 0.459)


def stands_at_ball(picture):
    """The golfer's blue shirt where he stands at the ball (a practice swing beside it, his idle,
    leaves grass there)."""
    fx, fy = GOLFER_AT_BALL
    cx, cy = int(fx * picture.width), int(fy * picture.height)
    dx, dy = max(1, picture.width // 64), max(1, picture.height // 50)
    shirt = total = 0
    for y in range(cy - dy, cy + dy + 1, max(1, dy // 5)):
        for x in range(cx - dx, cx + dx + 1, max(1, dx // 5)):
            r, g, b = picture.pixel(x, y)
            total += 1
            shirt += b > 140 and b > r + 50
    return shirt >= 0.15 * total


def at_ball_for_a_while(game):
    """Waits for a moment at which the golfer stands at the ball and will for some seconds: his
    idle comes 5 to 10 s of game time after he settles at address, and again after each idle.
    Within 2 s of the line-up's start, or as he comes back to the ball from stepping in or from
    an idle, a click reaches the game well before the next one; otherwise the next idle is
    waited out. A click looks first, as a person clicks the golfer where he stands."""
    fresh = game.line_up_at is not None and time.monotonic() - game.line_up_at < 2.0
    if stands_at_ball(game.capture()):
        if fresh:
            return
        wait_for("the golfer's idle", lambda: not stands_at_ball(game.capture()), 2 * STEP_TIMEOUT, interval=0.2)
    wait_for("the golfer back at the ball", lambda: stands_at_ball(game.capture()), STEP_TIMEOUT, interval=0.2)


def mouse_swing(game, golfer, backswing, tee_look=False):
    """A swing of the mouse's kind: the button released over the golfer takes the club, the
    mouse moved right by the backswing (in mouse counts, 512 the full swing) and back through
    the ball in one quick stroke (one command, so that a busy machine cannot slow it). A
    downswing quicker than the game's reference time gives the backswing's own fraction as the
    power, whatever the frame rate. The swing begins once the golfer has taken the club, in
    the frame that reads the release: a person sees him take it before he swings. With
    tee_look (a tee shot's line-up view, GOLFER_AT_BALL) the click waits for the golfer to stand
    at the ball: a click made late into his address can land as his idle takes him away."""
    if tee_look:
        at_ball_for_a_while(game)
    game.click(*golfer)
    new_pictures(game, 2)
    game.desktop.xdotool(*(["mousemove_relative", "--", backswing // 8, 0] * 8))
    time.sleep(0.3)
    game.desktop.xdotool(*(["mousemove_relative", "--", -(backswing // 2), 0] * 6))


def bar_shown(picture):
    """The round's bar, by its Menu box: the skin's light grey. Light alone is no sign of it: a
    flight's view up into the sky is as light there."""
    return grey(picture, (0.04, 0.968, 0.10, 0.978), 120.0, 255.0)


def round_shown(picture):
    """The round under its bar with no dialog over it: the bar's Menu, and no dialog's grey body
    in the middle of the window."""
    return bar_shown(picture) and not light(picture, (0.25, 0.35, 0.75, 0.65), 170.0)


def screen_settings(game, choice):
    """Options from the round's menu, the screen settings' Windowed or Full Screen, OK. The
    dialog's layout and the round's bar keep their places in fractions of the window."""
    wait_for("the round", lambda: round_shown(game.capture()), STEP_TIMEOUT)
    game.click(0.06, 0.974)
    wait_for("the round's menu", lambda: light(game.capture(), (0.01, 0.65, 0.15, 0.67)), STEP_TIMEOUT)
    click_and_settle(game, "Options", 0.06, 0.662)
    # The choice is taken when the other choice's tick goes (the label's hover shade comes
    # sooner).
    y, other = (0.272, (0.365, 0.300, 0.387, 0.325)) if choice == "Windowed" else (0.313, (0.365, 0.260, 0.387, 0.285))
    ticked = box_signature(game.capture(), other)
    game.click(0.377, y)
    wait_for(choice + " taken", lambda: max(abs(p - q) for p, q in
                                            zip(box_signature(game.capture(), other), ticked)) > 20.0, STEP_TIMEOUT)
    size = game.log_size()
    game.click(0.873, 0.930)
    game.wait_log("Windowed = %d" % (1 if choice == "Windowed" else 0), STEP_TIMEOUT, size)


def window_fits(game):
    """The game shows in a window, framed by the window manager, that shows whole on the screen."""
    game.check_running()
    x, y, w, h = game.framed()
    client = game.geometry()
    return client[1] > 0 and 0 <= x and 0 <= y and x + w <= WIDTH and y + h <= HEIGHT


def custom_round_address(game):
    """The custom round of the start-up settings, the sample course's first hole for the default
    player, from the language question of a first start to his first address."""
    step("start")
    game.start({"VZ_CUSTOM_PLAY": "course=Sample Links;holes=1;players=1"})
    answer_language(game)
    step("address")
    return to_address(game, 0)


def water_drop_and_screen(game):
    address = custom_round_address(game)
    # A tee shot of a fifth of a swing: into the water beside the tee. The look is saved after
    # the click: the golfer's idles move him, and a click follows the look at once.
    step("tee shot")
    size = game.log_size()
    mouse_swing(game, GOLFER_PLACES[0], 240, tee_look=True)
    game.keep("w01_address", address)
    game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", STEP_TIMEOUT, size)
    game.wait_log("->Zorvik2GameModeBase::VBeginShotOver", STEP_TIMEOUT, size)
    wait_for("the penalty question", lambda: penalty_question(game.capture()), STEP_TIMEOUT)
    game.keep("w02_penalty", settled(game))
    # Drop: the drop's view of the ball on the bank, then a click takes it.
    step("drop")
    before = signature(game.capture())
    game.click(0.343, 0.612)
    seen = [settled(game, STEP_TIMEOUT, before)]
    game.keep("w03_drop", seen[0])
    size = game.log_size()
    game.click(0.5, 0.75)
    # The dropped ball is addressed at once: a ball left in the water would be asked about again.
    def addressed():
        seen.append(game.capture())
        return game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", size) >= 0
    wait_for("the dropped ball addressed", addressed, STEP_TIMEOUT, interval=1.0)
    game.move(0.9, 0.5)
    seen.append(settled(game))
    game.keep("w04_dropped", seen[-1])
    still_above_water(game, "the drop", seen)
    # The screen settings: a window that shows whole on the screen, then full screen again.
    step("windowed")
    screen_settings(game, "Windowed")

    wait_for("a window that fits the screen with its frame", lambda: window_fits(game), STEP_TIMEOUT)
    wait_for("the round laid out in the window", lambda: round_shown(game.capture()), STEP_TIMEOUT)
    game.keep("w05_windowed", settled(game))
    step("full screen")
    screen_settings(game, "Full Screen")
    wait_for("the whole screen again", lambda: game.geometry() == (0, 0, WIDTH, HEIGHT), STEP_TIMEOUT)
    wait_for("the round laid out on the screen", lambda: round_shown(game.capture()), STEP_TIMEOUT)
    game.keep("w06_full_screen", settled(game))
    # Windowed once more, kept for the next start: the window made there, whose frame the
    # window manager makes known only once it is shown, fits the screen too.
    step("windowed again, and a new start")
    screen_settings(game, "Windowed")
    wait_for("a window that fits the screen with its frame", lambda: window_fits(game), STEP_TIMEOUT)
    game.quit()
    os.remove(game.log_path)  # the new start's log is read from its beginning
    game.start()
    game.wait_log("<-Zorvik2GameApplication::VInitialise", START_TIMEOUT)
    wait_for("the new start's window fitting the screen with its frame", lambda: window_fits(game), STEP_TIMEOUT)
    wait_for("the main menu's Play", lambda: light(game.capture(), (0.50, 0.62, 0.58, 0.65)), STEP_TIMEOUT)
    game.keep("w07_windowed_start", settled(game))
    # Create, Players, a player made there: one click on the Players screen's Exit leaves it.
    step("players")
    click_and_settle(game, "Create", 0.527, 0.574)
    click_and_settle(game, "Players", 0.563, 0.635)
    click_and_settle(game, "Create Player", 0.140, 0.742)
    click_until_changed(game, "the name box's focus", 0.217, 0.195, (0.047, 0.169, 0.389, 0.221))
    game.type(PLAYER)
    wait_for("the name typed", lambda: inked(game.capture(), (0.19, 0.18, 0.25, 0.21)), STEP_TIMEOUT)
    for _ in range(3):
        click_and_settle(game, "Next", 0.912, 0.961)
    click_and_settle(game, "Create Player", 0.862, 0.961)
    wait_for("the new player listed", lambda: inked(game.capture(), (0.10, 0.225, 0.16, 0.245)), STEP_TIMEOUT)
    game.keep("w08_players", settled(game))
    game.click(0.5, 0.961)
    wait_for("the Create menu after one click on Exit", lambda: light(game.capture(), (0.50, 0.62, 0.58, 0.65)),
             STEP_TIMEOUT)
    game.keep("w09_players_left", settled(game))
    step("done")


# Where the golfer's shirt shows in the views of him at address, as a person finds him: the
# line-up view off the green, on the green, and the view from behind of the wizard's rounds.
GOLFER_PLACES = ((0.383, 0.459), (0.42, 0.44), (0.34, 0.85))
# A bound on the strokes of the hole: a person holes a short par 3 well within it.
MAX_STROKES = 10


def interface_font():
    """The font file the game draws its interface with: fontconfig's stand-in for its face."""
    out = subprocess.run(["fc-match", "-f", "%{file}", "Liberation Sans"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, timeout=30).stdout.decode()
    if not out or not os.path.exists(out):
        raise Failure("no interface font found")
    return out


def feel(distance, putter, chip):
    """A player's feel for the backswing (mouse counts, 512 the whole swing) that sends the ball
    the distance (metres) with the club and the shot the game hands him: a putt of 13 counts
    rolls about a metre on the green, and a longer one less than in proportion; off the green
    the club in hand reaches about the distance, a wedge flies and runs about 150 m at a whole
    swing, and a chip goes about a quarter as far as a full shot of the same swing."""
    if putter:
        return max(8, min(512, int(13 * distance ** 1.18)))
    if distance > 130.0:
        return 512
    return max(16, min(512, int(512 * distance / 150.0 * (3.5 if chip else 1.0))))


def score_dialog(picture):
    """A dialog of the hole's end over the darkened view: its dark title band, its light OK."""
    return picture.brightness(0.06, 0.12, 0.9, 0.18) < 70.0 and light(picture, (0.46, 0.856, 0.47, 0.866), 150.0)


def swing_at_golfer(game, backswing, golfer=None):
    """A mouse swing on the golfer where the view shows him (given, or where the line-up view
    off the green shows him), then a wait until the game takes it (the log says it animates the
    shot): a swing the game does not take is a fault, not swung again."""
    golfer = golfer or GOLFER_PLACES[0]
    size = game.log_size()
    mouse_swing(game, golfer, backswing)
    game.wait_log("->Zorvik2GameModeBase::VBeginTakeShot", STEP_TIMEOUT, size)
    step("the swing taken at %s" % (golfer,))
    return golfer


def hole_to_cup(game):
    reader = HudReader(interface_font())
    picture = custom_round_address(game)
    for stroke in range(1, MAX_STROKES + 1):
        game.keep("h%02d_address" % stroke, picture)
        try:
            distance, text = reader.distance(picture)
        except Failure:
            # A second look, as a person takes one at a box that did not read.
            picture = settled(game)
            distance, text = reader.distance(picture)
        putter, chip = reader.putter(picture), reader.chip(picture)
        backswing = feel(distance, putter, chip)
        step("stroke %d: %r on the screen, %.1f m to the pin, %s, backswing %d" %
             (stroke, text, distance, "putt" if putter else "chip" if chip else "shot", backswing))
        size = game.log_size()
        swing_at_golfer(game, backswing, GOLFER_PLACES[1] if putter else GOLFER_PLACES[0])
        game.wait_log("->Zorvik2GameModeBase::VBeginShotOver", STEP_TIMEOUT, size)
        shown = []

        def next_turn():
            shown.append(game.capture())
            if game.log().find("->Zorvik2GameModeBase::VBeginLineUpShot", size) >= 0:
                return "address"
            if score_dialog(shown[-1]):
                return "holed"
            return None

        if wait_for("the next address or the hole's end", next_turn, STEP_TIMEOUT, interval=1.0) == "holed":
            # The hole's end: the leaderboard, then the scorecard, over the view of the golfer;
            # the OK of the last ends the round of one hole, back at the main menu.
            step("holed in %d" % stroke)
            picture = settled(game)
            game.keep("h_end_leaderboard", picture)
            game.click(0.5, 0.862)
            # The scorecard as it comes: a slow frame can hold a look between the two dialogs
            # still for as long as settling takes.
            leaderboard = signature(picture)

            def scorecard():
                shown = game.capture()
                return score_dialog(shown) and difference(signature(shown), leaderboard) > 4.0

            wait_for("the scorecard after the leaderboard", scorecard, STEP_TIMEOUT, interval=0.5)
            picture = settled(game)
            if not score_dialog(picture):
                raise Failure("the scorecard did not stay")
            game.keep("h_end_scorecard", picture)
            game.click(0.5, 0.862)
            wait_for("the main menu after the round", lambda: light(game.capture(), (0.50, 0.62, 0.58, 0.65)),
                     STEP_TIMEOUT)
            return
        game.move(0.9, 0.5)
        picture = settled(game)
    raise Failure("the ball was not holed in %d strokes" % MAX_STROKES)


# ---- The game folder of a run -------------------------------------------------------------------

# The folders under "Sys" that hold players, saved games and replays: each run's own, empty,
# never links into the build's game folder, so that runs side by side share nothing they write.
OWN_SYSTEM_FOLDERS = ("Players", "Saved Games", "Replays")


def linked_game_folder(game_dir, scratch):
    """The game folder linked into the scratch folder, with a log folder and a "Sys" of its own,
    so that the run leaves the build's game folder as it found it."""
    linked = os.path.join(scratch, "game")
    os.makedirs(os.path.join(linked, "LOGFILES"))
    os.makedirs(os.path.join(linked, "Sys"))
    for name in os.listdir(game_dir):
        if name not in ("LOGFILES", "Sys"):
            os.symlink(os.path.join(game_dir, name), os.path.join(linked, name))
    system = os.path.join(game_dir, "Sys")
    if os.path.isdir(system):
        for name in os.listdir(system):
            if name not in OWN_SYSTEM_FOLDERS:
                os.symlink(os.path.join(system, name), os.path.join(linked, "Sys", name))
    for name in OWN_SYSTEM_FOLDERS:
        os.makedirs(os.path.join(linked, "Sys", name), exist_ok=True)
    return linked


# The runs: the mode's word, what it plays, the letter its captures carry after "realwindow_"
# (none for the first round, whose captures are numbered) and what it says when it passes.
RUNS = {
    None: (first_round, "", "the first round was played"),
    "water": (water_drop_and_screen, "w", "the water and the screen settings"),
    "hole": (hole_to_cup, "h", "a hole played to the cup"),
}


def main_of_one(argv, usage, mode, run, letter, passed):
    """The main of a script that holds one run of its own (PROGRAM GAME_DIR FRAMES_DIR): the run
    joins RUNS under its mode's word and goes as main runs those here."""
    if len(argv) != 4:
        print(usage)
        return 2
    RUNS[mode] = (run, letter, passed)
    return main(argv + [mode])


def main(argv):
    if len(argv) not in (4, 5) or (len(argv) == 5 and argv[4] not in RUNS):
        print(__doc__)
        return 2
    run, letter, passed = RUNS[argv[4] if len(argv) == 5 else None]
    program, game_dir, frames = os.path.abspath(argv[1]), os.path.abspath(argv[2]), os.path.abspath(argv[3])
    os.makedirs(frames, exist_ok=True)
    for old in os.listdir(frames):
        mine = old[len("realwindow_"):]
        if old.startswith("realwindow_") and (mine.startswith(letter) if letter else
                                              mine[:1].isdigit() or mine.startswith("failed")):
            os.remove(os.path.join(frames, old))
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xwd", "xwininfo", "xprop", "fc-match")
               if shutil.which(tool) is None]
    if missing:
        print("FAILED: the real-window run needs %s (Debian: xvfb openbox xdotool x11-apps x11-utils fontconfig)" %
              ", ".join(missing))
        return 1
    scratch = tempfile.mkdtemp(prefix="vz-realwindow-")
    desktop = game = None
    try:
        desktop = Desktop(scratch)
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        game = Game(desktop, program, linked_game_folder(game_dir, scratch), home, frames)
        run(game)
        print("realwindow: %s in a real window" % passed)
        return 0
    except Failure as failure:
        print("FAILED: %s" % failure)
        if game is not None and game.window is not None:
            try:
                name = letter + "_failed" if letter else "failed"
                game.keep(name)
                print("the window as it stood: %s" % os.path.join(frames, "realwindow_%s.png" % name))
            except Exception:  # the capture is only a help
                pass
        if game is not None:
            tail = game.log().splitlines()[-80:]
            print("the game's log, its last %d lines:" % len(tail))
            print("\n".join("  " + line for line in tail))
        return 1
    finally:
        if game is not None:
            game.quit()
        if desktop is not None:
            desktop.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
