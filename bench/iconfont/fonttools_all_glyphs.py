#!/usr/bin/python3
"""Writes fontTools' SVG path data of the given glyphs, one line each.

Usage: fonttools_all_glyphs.py FONT CODE...   (codes in hexadecimal)
"""

import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont


def main():
    font = TTFont(sys.argv[1])
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    lines = []
    for code in sys.argv[2:]:
        pen = SVGPathPen(glyphs)
        glyphs[cmap[int(code, 16)]].draw(pen)
        lines.append(pen.getCommands())
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
