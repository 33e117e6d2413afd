#!/usr/bin/python3
"""Assembles the default icon font library from the project's npm packages.

Usage: assemble_font_library.py OUTDIR [NODE_MODULES]

Writes OUTDIR/libraries/<display name>/ with each library's TrueType file
(and, for a library without built-in glyph tables, a JSON glyph map made from
its style sheet), and OUTDIR/fontawesome/ with the Font Awesome font file.
These are the two folders the host hands the extension. OUTDIR/licences/
<display name>/ holds each library's licence texts: the package's own, or
for a package that carries none, the text in licences/ beside this script.
NODE_MODULES defaults to the project's node_modules folder.
"""

import json
import pathlib
import re
import shutil
import sys

PROJECT = pathlib.Path(__file__).resolve().parents[2]
OWN_LICENCES = pathlib.Path(__file__).resolve().parent / "licences"

def css_rule(selector):
    """Rules `SELECTOR:before { content: "\\f101"; }`, the glyph name captured in SELECTOR."""
    return re.compile(selector + r""":before\s*\{\s*content:\s*["']\\([0-9a-fA-F]+)["']""")


# display name: (package, font file, style sheet, rule), style sheet None for built-in tables
LIBRARIES = {
    "Font Awesome": ("font-awesome", "fonts/fontawesome-webfont.ttf", None, None),
    "Material Icons": ("material-design-icons-iconfont", "dist/fonts/MaterialIcons-Regular.ttf", None, None),
    "Glyphicons Halflings": ("bootstrap", "fonts/glyphicons-halflings-regular.ttf", None, None),
    "Ionicons": ("ionicons", "fonts/ionicons.ttf", "css/ionicons.css", css_rule(r"\.ion-([\w-]+)")),
    "Foundation Icons": ("foundation-icons", "foundation-icons.ttf", "foundation-icons.css",
                         css_rule(r"\.fi-([\w-]+)")),
    "Open Iconic": ("open-iconic", "font/fonts/open-iconic.ttf", "font/css/open-iconic.css",
                    css_rule(r"\.oi\[data-glyph=([\w-]+)\]")),
}

# package: its licence texts; a package missing here carries none and has its own in OWN_LICENCES.
PACKAGE_LICENCES = {
    "material-design-icons-iconfont": ["LICENSE"],
    "bootstrap": ["LICENSE"],
    "ionicons": ["LICENSE"],
    "open-iconic": ["FONT-LICENSE", "ICON-LICENSE"],
}


def glyph_map(style_sheet, rule):
    """{"icons": {"f101": {"name": "alert"}}} in the style sheet's order."""
    icons = {}
    for name, code in rule.findall(style_sheet.read_text(encoding="utf-8")):
        code = code.lower()
        if code in icons:
            sys.exit(f"{style_sheet}: {name} and {icons[code]['name']} share the code {code}")
        icons[code] = {"name": name}
    if not icons:
        sys.exit(f"{style_sheet}: no glyph rules found")
    return {"icons": icons}


def copy_licences(package, source, folder):
    folder.mkdir(parents=True, exist_ok=True)
    names = PACKAGE_LICENCES.get(package)
    if not names:
        shutil.copyfile(OWN_LICENCES / f"{package}.txt", folder / "LICENSE")
    for name in names or []:
        shutil.copyfile(source / name, folder / name)


def assemble(out_dir, node_modules):
    for display_name, (package, font, style_sheet, rule) in LIBRARIES.items():
        source = node_modules / package
        if not source.is_dir():
            sys.exit(f"{source} is missing: install the npm package {package}")
        folder = out_dir / "libraries" / display_name
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source / font, folder / pathlib.PurePath(font).name)
        if style_sheet:
            map_file = folder / (pathlib.PurePath(font).stem + ".json")
            # ASCII only: the extension reads map files as Windows-1252.
            map_file.write_text(json.dumps(glyph_map(source / style_sheet, rule), indent=1), encoding="ascii")
        copy_licences(package, source, out_dir / "licences" / display_name)
    font_awesome = out_dir / "fontawesome"
    font_awesome.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(node_modules / "font-awesome/fonts/fontawesome-webfont.ttf",
                    font_awesome / "fontawesome-webfont.ttf")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    node_modules = pathlib.Path(sys.argv[2]) if len(sys.argv) == 3 else PROJECT / "node_modules"
    assemble(pathlib.Path(sys.argv[1]), node_modules)


if __name__ == "__main__":
    main()
