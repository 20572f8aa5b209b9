#!/usr/bin/python3
"""Regenerates the editor's menu-bar drawings under resources/icons/ as SVG path data.

Every drawing is one filled path (non-zero winding; holes run the other way round). The mode
icons are 88.90 units wide, the title logo 792.58 units: the menu bar takes its icon and title
widths from these drawings (35 = 88.90 / 2.5 and 198 = 792.58 / 4, truncated).

The lettering (title, language icons) is taken from the glyph outlines of Migu 1P Bold and
Noto Sans CJK JP. Needs (only to regenerate, never to build): python3-fonttools, fonts-migmix,
fonts-noto-cjk.

    /usr/bin/python3 scripts/make_icon_paths.py
"""

import math
import pathlib

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "icons"

ICON_WIDTH = 88.90
ICON_HEIGHT = 50.0
TITLE_WIDTH = 792.58

MIGU_BOLD = "/usr/share/fonts/truetype/migmix/migu-1p-bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"


def fmt(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class PathWriter:
    def __init__(self):
        self.parts = []

    def polygon(self, points):
        x, y = points[0]
        self.parts.append(f"M{fmt(x)} {fmt(y)}")
        for x, y in points[1:]:
            self.parts.append(f"L{fmt(x)} {fmt(y)}")
        self.parts.append("Z")

    def rect(self, x, y, w, h, clockwise=True):
        pts = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
        self.polygon(pts if clockwise else list(reversed(pts)))

    def frame(self, x, y, w, h, t):
        """A rectangle outline t units thick."""
        self.rect(x, y, w, h)
        self.rect(x + t, y + t, w - 2 * t, h - 2 * t, clockwise=False)

    def circle(self, cx, cy, r, clockwise=True, segments=48):
        pts = [(cx + r * math.cos(2 * math.pi * i / segments), cy + r * math.sin(2 * math.pi * i / segments))
               for i in range(segments)]
        self.polygon(pts if clockwise else list(reversed(pts)))

    def text(self):
        return " ".join(self.parts)


def default_mode():
    """Four chord buttons of three cells each."""
    p = PathWriter()
    col_w = 18.0
    gap = (ICON_WIDTH - 4 * col_w) / 3
    cell_h = (ICON_HEIGHT - 2 * 4.0) / 3
    for c in range(4):
        for r in range(3):
            p.rect(c * (col_w + gap), r * (cell_h + 4.0), col_w, cell_h)
    return p.text()


def circle_of_fifth():
    """A wheel: a ring, twelve key dots and a hub, spread over the icon's width."""
    p = PathWriter()
    cx, cy = ICON_WIDTH / 2, ICON_HEIGHT / 2
    p.circle(cx, cy, 25.0)
    p.circle(cx, cy, 20.5, clockwise=False)
    for i in range(12):
        a = 2 * math.pi * i / 12
        p.circle(cx + 14.0 * math.cos(a), cy + 14.0 * math.sin(a), 2.6)
    p.circle(cx, cy, 4.0)
    # Arrows either side: the wheel turns.
    p.polygon([(0, cy), (12, cy - 9), (12, cy + 9)])
    p.polygon([(ICON_WIDTH, cy), (ICON_WIDTH - 12, cy + 9), (ICON_WIDTH - 12, cy - 9)])
    return p.text()


def keyboard(p, y, h):
    """Seven white keys with five black keys, ICON_WIDTH wide, from y to y + h."""
    gap = 1.6
    key_w = (ICON_WIDTH - 6 * gap) / 7
    black_w = key_w * 0.62
    black_h = h * 0.6
    blacks_after = {0, 1, 3, 4, 5}
    for i in range(7):
        x0 = i * (key_w + gap)
        x1 = x0 + key_w
        left_notch = (i - 1) in blacks_after
        right_notch = i in blacks_after
        pts = []
        if left_notch:
            pts += [(x0 + black_w / 2 + gap / 2, y), ]
        else:
            pts += [(x0, y)]
        if right_notch:
            pts += [(x1 - black_w / 2 - gap / 2, y), (x1 - black_w / 2 - gap / 2, y + black_h + gap), (x1, y + black_h + gap)]
        else:
            pts += [(x1, y)]
        pts += [(x1, y + h), (x0, y + h)]
        if left_notch:
            pts += [(x0, y + black_h + gap), (x0 + black_w / 2 + gap / 2, y + black_h + gap)]
        p.polygon(pts)
        if right_notch:
            bx = x1 + gap / 2 - black_w / 2
            p.rect(bx, y, black_w, black_h)


def analysis_1():
    p = PathWriter()
    keyboard(p, 0.0, ICON_HEIGHT)
    return p.text()


def analysis_2():
    p = PathWriter()
    keyboard(p, 0.0, 23.0)
    keyboard(p, 27.0, 23.0)
    return p.text()


def advanced_mode():
    """Three sliders."""
    p = PathWriter()
    for y, knob in [(8.0, 62.0), (25.0, 22.0), (42.0, 48.0)]:
        p.rect(0, y - 2.2, ICON_WIDTH, 4.4)
        p.circle(knob, y, 7.0)
    return p.text()


def step_sequencer():
    """Eight step pads, the playing ones filled, under a play-head bar."""
    p = PathWriter()
    gap = 2.6
    pad_w = (ICON_WIDTH - 7 * gap) / 8
    on = {0, 2, 3, 6}
    for i in range(8):
        x = i * (pad_w + gap)
        if i in on:
            p.rect(x, 14.0, pad_w, 36.0)
        else:
            p.frame(x, 14.0, pad_w, 36.0, 2.4)
    p.rect(2 * (pad_w + gap), 0, pad_w, 8.0)
    return p.text()


def glyph_path(font_file, text, width, font_number=0):
    """The outline of text set in the font, scaled to the given width, y downwards, at the origin."""
    font = TTFont(font_file, fontNumber=font_number)
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    pen = DecomposingRecordingPen(glyph_set)
    commands = []
    x = 0
    for ch in text:
        name = cmap[ord(ch)]
        rec = DecomposingRecordingPen(glyph_set)
        glyph_set[name].draw(rec)
        commands.append((x, rec.value))
        x += hmtx[name][0]
    del pen

    points = [pt for dx, value in commands for op, args in value for pt in args
              if op in ("moveTo", "lineTo", "curveTo", "qCurveTo") and pt is not None]
    xs = [px + dx for dx, value in commands for op, args in value for (px, py) in
          [pt for pt in args if pt is not None]] if points else [0]
    ys = [py for dx, value in commands for op, args in value for (px, py) in [pt for pt in args if pt is not None]]
    min_x, max_x, max_y = min(xs), max(xs), max(ys)
    scale = width / (max_x - min_x)

    def tx(pt, dx):
        return (pt[0] + dx - min_x) * scale, (max_y - pt[1]) * scale

    out = []
    for dx, value in commands:
        for op, args in value:
            if op == "moveTo":
                x0, y0 = tx(args[0], dx)
                out.append(f"M{fmt(x0)} {fmt(y0)}")
            elif op == "lineTo":
                x0, y0 = tx(args[0], dx)
                out.append(f"L{fmt(x0)} {fmt(y0)}")
            elif op == "curveTo":
                pts = [tx(a, dx) for a in args]
                out.append("C" + " ".join(f"{fmt(a)} {fmt(b)}" for a, b in pts))
            elif op == "qCurveTo":
                # Implied on-curve points between off-curve pairs (TrueType).
                pts = list(args)
                last_on = None
                if pts[-1] is None:
                    raise ValueError("closed quadratic contours are not expected")
                offs, end = pts[:-1], pts[-1]
                for i, off in enumerate(offs):
                    if i + 1 < len(offs):
                        nxt = offs[i + 1]
                        on = ((off[0] + nxt[0]) / 2, (off[1] + nxt[1]) / 2)
                    else:
                        on = end
                    a, b = tx(off, dx)
                    c, d = tx(on, dx)
                    out.append(f"Q{fmt(a)} {fmt(b)} {fmt(c)} {fmt(d)}")
                del last_on
            elif op in ("closePath", "endPath"):
                out.append("Z")
    return " ".join(out)


def title_logo():
    """ "nuboChord 2" over an underline, so that the logo is tall enough to stay clear of the
    left icons when the menu bar is narrow."""
    text = glyph_path(MIGU_BOLD, "nuboChord 2", TITLE_WIDTH)
    ys = [float(v) for v in text.replace("M", " ").replace("L", " ").replace("Q", " ").replace("C", " ")
          .replace("Z", " ").split()[1::2]]
    height = max(ys)
    p = PathWriter()
    p.rect(0, height * 1.14, TITLE_WIDTH, height * 0.13)
    return text + " " + p.text()


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    drawings = {
        "menu_default_mode.svgpath": default_mode(),
        "menu_circle_of_fifth_mode.svgpath": circle_of_fifth(),
        "menu_analysis_mode_1.svgpath": analysis_1(),
        "menu_analysis_mode_2.svgpath": analysis_2(),
        "menu_advanced_mode.svgpath": advanced_mode(),
        "menu_step_sequencer.svgpath": step_sequencer(),
        "menu_language_en.svgpath": glyph_path(MIGU_BOLD, "EN", ICON_WIDTH),
        "menu_language_ja.svgpath": glyph_path(NOTO_CJK, "\u65e5\u672c", ICON_WIDTH),
        "title_logo.svgpath": title_logo(),
    }
    for name, text in drawings.items():
        (OUT / name).write_text(text + "\n", encoding="ascii")
        print(f"{name}: {len(text)} characters")


if __name__ == "__main__":
    main()
