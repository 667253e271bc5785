#!/usr/bin/python3
"""Makes the page's font and the list of the characters it holds.

The page shows the program's output in a subset of Noto Sans Mono CJK JP
(Debian's fonts-noto-cjk) holding only the characters the program can write
there: every character of the texts of console/texts.txt in the list page
(kPageTexts), not those that only the console program writes (the list
console: the help, the 内訳 of --detail, which the page lays out in the
phone's own font, and the like), and printable ASCII, which
covers the numbers, the diagnostics and the traceback lines. Its half-width
glyphs are exactly half as wide as its full-width ones, so the 12-byte number
fields line up as on a console. Run it again whenever a text is added:

    /usr/bin/python3 web/fonts/make_font.py

It writes web/fonts/characters.txt and web/fonts/torubaniku-mono.woff2, the
same bytes on every run from the same texts and the same font package, and
fails if a character is missing from the font or has the wrong width.

With --check it makes nothing and needs no source font: it checks that the
committed list is the one the texts give and that the committed font holds
every character in it at the right width.
"""
import io
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT_DIR = ROOT / "web" / "fonts"
LIST = OUT_DIR / "characters.txt"
FONT = OUT_DIR / "torubaniku-mono.woff2"
SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
FAMILY = "Noto Sans Mono CJK JP"

sys.dont_write_bytecode = True  # no __pycache__ left in console/
sys.path.insert(0, str(ROOT / "console"))
import make_texts  # noqa: E402  (console/make_texts.py, which reads the texts' source)


def readings():
    """The readings of console/texts.txt that the page can show: those of the
    list page (kPageTexts), not those of console (kConsoleOnly)."""
    return [text.reading for text in make_texts.read_source() if text.list == "page"]


def characters():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in readings():
        chars.update(ch for ch in text if ch not in "\r\n")
    bad = sorted(ch for ch in chars if ord(ch) < 0x20 or ord(ch) == 0x7F)
    if bad:
        sys.exit(f"control characters in the texts: {bad!r}")
    return sorted(chars)


def source_font():
    for font in TTCollection(str(SOURCE)).fonts:
        if font["name"].getDebugName(4) == FAMILY:
            return font
    sys.exit(f"{FAMILY} not found in {SOURCE} (apt-get install fonts-noto-cjk)")


def write_list(chars):
    lines = [
        "# The characters of the page's font (web/fonts/torubaniku-mono.woff2): every",
        "# character the program can write on the page. Made by web/fonts/make_font.py; do not edit.",
    ]
    for ch in chars:
        shown = ch if ch != " " else "(blank)"
        lines.append(f"U+{ord(ch):04X}  # {shown}")
    LIST.write_text("\n".join(lines) + "\n", encoding="utf-8")


def make_subset(chars):
    font = source_font()
    # The texts use no variation selectors: without the font's table of
    # them, the subset keeps none of their variant glyphs either.
    font["cmap"].tables = [table for table in font["cmap"].tables if table.format != 14]
    options = subset.Options()
    options.flavor = "woff2"  # smaller than WOFF; fontTools needs python3-brotli for it
    options.layout_features = []  # no ligatures or alternates: one glyph per character
    # Nor the tables that would be left for them empty, nor those of vertical
    # writing: the page writes across only.
    options.drop_tables += ["GSUB", "GPOS", "vhea", "vmtx", "VORG"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]  # copyright, names, licence
    options.name_languages = [0x409]
    options.hinting = False
    options.desubroutinize = True
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(ch) for ch in chars])
    subsetter.subset(font)
    font.recalcTimestamp = False  # keep the source's date: the same bytes on every run
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def check(data, chars):
    font = TTFont(io.BytesIO(data))
    cmap = font.getBestCmap()
    widths = font["hmtx"].metrics
    half = widths[cmap[ord("0")]][0]
    for ch in chars:
        if ord(ch) not in cmap:
            sys.exit(f"U+{ord(ch):04X} {ch} is not in {FAMILY}")
        try:
            cells = len(ch.encode("cp932"))
        except UnicodeEncodeError:
            sys.exit(f"U+{ord(ch):04X} {ch} has no Shift_JIS bytes: the program cannot write it")
        width = widths[cmap[ord(ch)]][0]
        if width != cells * half:
            sys.exit(f"U+{ord(ch):04X} {ch} is {width} wide, not {cells} x {half}")


def check_committed(chars):
    if not FONT.exists() or not LIST.exists():
        sys.exit(f"{FONT.name} or {LIST.name} missing: run {sys.argv[0]}")
    listed = [chr(int(line.split()[0][2:], 16)) for line in LIST.read_text(encoding="utf-8").splitlines()
              if line and not line.startswith("#")]
    if listed != chars:
        missing = sorted(set(chars) - set(listed))
        sys.exit(f"{LIST.name} is not the list the texts give (missing {missing!r}): run {sys.argv[0]}")
    check(FONT.read_bytes(), chars)
    print(f"{LIST.name} and {FONT.name}: {len(chars)} characters, all at their widths")


def main():
    chars = characters()
    if sys.argv[1:] == ["--check"]:
        check_committed(chars)
        return
    data = make_subset(chars)
    check(data, chars)
    write_list(chars)
    FONT.write_bytes(data)
    print(f"{len(chars)} characters, {FONT.name} {len(data)} bytes")


if __name__ == "__main__":
    main()
