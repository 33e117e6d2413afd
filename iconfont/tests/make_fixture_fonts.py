#!/usr/bin/python3
"""Builds the fixture font of the icon font tests.

Usage: make_fixture_fonts.py OUTPUT.ttf   (Debian's python3 with python3-fonttools)

An em of 1024 units, ascender 800, descender -200, so that at an em of 1024
pixels a font unit is a pixel and a line of text is exactly 1000 high. Every
glyph advances 600 unless noted; with the line centred in a 1000 by 1000 box
the pen starts at (200, 800), Y downward.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Adorio Fixture"


def polygon(*points):
    def draw(pen):
        pen.moveTo(points[0])
        for point in points[1:]:
            pen.lineTo(point)
        pen.closePath()
    return draw


def square_and_curve(pen):
    # A square closed by its last line, then a figure of two quadratic
    # curves closed by a straight line back to its start.
    polygon((0, 800), (400, 800), (400, 400), (0, 400))(pen)
    pen.moveTo((100, 200))
    pen.qCurveTo((100, -100), (400, -100))
    pen.qCurveTo((700, -100), (700, 200))
    pen.closePath()


def curves_only(pen):
    # Two quadratic curves, the second ending where the figure starts.
    pen.moveTo((0, 0))
    pen.qCurveTo((0, 300), (300, 300))
    pen.qCurveTo((300, 0), (0, 0))
    pen.closePath()


def nothing(pen):
    pass


# name: (code points, advance, outline)
GLYPHS = {
    "triangle": ([0xF100, 0xE88A], 600, polygon((0, 0), (300, 0), (0, 300))),
    "square_and_curve": ([0xF101, 0xF004, 0xE84D], 600, square_and_curve),
    "box_wide": ([0xF102], 1024, polygon((0, 0), (1024, 0), (1024, 300), (0, 300))),
    "tall": ([0xF103], 600, polygon((0, -200), (200, -200), (200, 1000), (0, 1000))),
    "curves_only": ([0xF104], 600, curves_only),
    "far_right": ([0xF105], 600, polygon((900, 0), (1000, 0), (1000, 100), (900, 100))),
    "space": ([0x0020], 600, nothing),
}


def main():
    builder = FontBuilder(1024, isTTF=True)
    order = [".notdef"] + list(GLYPHS)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({code: name for name, (codes, _, _) in GLYPHS.items() for code in codes})
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(None)
        if name != ".notdef":
            GLYPHS[name][2](pen)
        glyphs[name] = pen.glyph()
    builder.setupGlyf(glyphs)
    advances = {name: GLYPHS[name][1] if name in GLYPHS else 600 for name in order}
    builder.setupHorizontalMetrics({name: (advances[name], getattr(glyphs[name], "xMin", 0)) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save(sys.argv[1])


if __name__ == "__main__":
    main()
