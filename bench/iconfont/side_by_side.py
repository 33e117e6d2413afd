#!/usr/bin/python3
"""Times the path data of every Font Awesome glyph, whole runs side by side:
iconfont_all_glyphs against fontTools' SVGPathPen on the same glyphs of the
same font file.

Usage: side_by_side.py ALL_GLYPHS_BINARY FONT_AWESOME_FOLDER [RUNS]
"""

import pathlib
import statistics
import subprocess
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # nothing left behind in the source tree
sys.path.insert(0, str(HERE.parents[1] / "iconfont/tools"))
import generate_glyph_tables  # noqa: E402  (the table's names and code points)


def median_run_time(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    binary, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 10
    font = folder / "fontawesome-webfont.ttf"
    rows = generate_glyph_tables.font_awesome_rows(generate_glyph_tables.DEFAULT_NODE_MODULES)
    codes = [f"{code:x}" for _, code in rows]
    ours = median_run_time([binary, str(folder)], runs)
    theirs = median_run_time(["/usr/bin/python3", str(HERE / "fonttools_all_glyphs.py"), str(font), *codes], runs)
    print(f"{len(codes)} glyphs, median of {runs} whole runs")
    print(f"iconfont_all_glyphs       {ours * 1000:8.1f} ms")
    print(f"fontTools SVGPathPen      {theirs * 1000:8.1f} ms")
    print(f"speed-up                  {theirs / ours:8.1f}x")


if __name__ == "__main__":
    main()
