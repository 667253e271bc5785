#!/usr/bin/python3
"""Makes console/texts.h from console/texts.txt.

console/texts.txt holds every text the program writes, each once, as its
Japanese reading in UTF-8. This script writes the Shift_JIS bytes of each
(code page 932), their lengths, and the lists kPageTexts (what the page can
show, from which the page's font is made) and kConsoleOnly into texts.h,
which is committed beside its source. Run it after changing texts.txt:

    cmake --build --preset debug --target texts
    (or: /usr/bin/python3 console/make_texts.py)

With --check it writes nothing and fails, naming each text whose bytes
differ, when texts.h is not what texts.txt gives (the unit test
Texts.header_is_made_from_texts_txt runs it).

The format of texts.txt: a line "NAME LIST [BYTES]" begins a text, NAME
its C++ name (kSomething), LIST "page", "console" or "web", BYTES the length in
bytes its layout needs (checked here; leave it out where nothing depends on
it). Its reading follows as one or more quoted pieces, on that line or on
the lines after it (indented), joined as they stand; inside a piece \\n is a
line end and \\" a double quote. Lines starting with # are comments; those
just before a text become its comment in texts.h.

The list "web" holds the page's own words (its labels, headings and
notes), which the console program never writes: they are not in texts.h
and have no Shift_JIS bytes; web/make_site.py puts them in the page's
texts module beside the program's, and the page shows them in the phone's
own font. They keep the one-form rule below all the same, so that a word
the page and the console share reads the same in both.

One form for each character that Unicode has twice. A few Shift_JIS codes
read as two characters, depending on the converter: the JIS table gives
0x8160 as U+301C 〜, code page 932 as U+FF5E ～. The program's texts are
code page 932, which is what Windows shows and what the page's browsers
decode (TextDecoder "shift_jis"), so the reading must use code page 932's
form: ～ U+FF5E (not 〜 U+301C), ∥ U+2225 (not ‖ U+2016), － U+FF0D (not
− U+2212), ― U+2015 (not — U+2014), ￠ U+FFE0 (not ¢ U+00A2), ￡ U+FFE1 (not
£ U+00A3), ￢ U+FFE2 (not ¬ U+00AC). The other form is refused with the one
to write instead. Backslash and tilde are refused too: a Shift_JIS console
shows 0x5C and 0x7E as ¥ and ‾.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[1]
SOURCE = ROOT / "console" / "texts.txt"
HEADER = ROOT / "console" / "texts.h"
LISTS = {"page": "kPageTexts", "console": "kConsoleOnly"}
WEB = "web"  # the page's own words: in the page's texts module only

# The form the JIS table gives -> code page 932's form, for the same bytes.
OTHER_FORMS = {
    "\u301C": "\uFF5E",
    "\u2016": "\u2225",
    "\u2212": "\uFF0D",
    "\u2014": "\u2015",
    "\u00A2": "\uFFE0",
    "\u00A3": "\uFFE1",
    "\u00AC": "\uFFE2",
}
ASCII_REFUSED = {"\\": "0x5C reads as ¥ at a Shift_JIS console", "~": "0x7E reads as ‾ at a Shift_JIS console"}

LIST_COMMENTS = {
    "page": [
        "// The texts the page can show: the dialogue, the take-home table's message,",
        "// the report and the stops. Its font holds every character of these",
        "// (web/fonts/make_font.py reads them from texts.txt).",
    ],
    "console": [
        "// The texts that only the console program writes: the help, the words around",
        "// a bad argument, a failed write of the help or an answers file, the 内訳 of",
        "// --detail with the usage errors of --year, and the pause of a Windows",
        "// console. The page runs the dialogue alone and lays out its 内訳 in the",
        "// phone's own font, so the page's font leaves these out.",
    ],
}


class Text:
    def __init__(self, name, list_name, length, line, comments):
        self.name = name
        self.list = list_name
        self.length = length
        self.line = line
        self.comments = comments
        self.reading = ""
        self.sjis = b""


def fail(where, message):
    sys.exit(f"{where}: {message}")


PIECE = re.compile(r'"((?:[^"\\]|\\.)*)"\s*')


def pieces(rest, where):
    """The joined reading of the quoted pieces in `rest`."""
    out, at = [], 0
    while at < len(rest):
        match = PIECE.match(rest, at)
        if not match:
            fail(where, f"expected a quoted piece of the reading, found {rest[at:]!r}")
        for escape in re.findall(r"\\(.)", match.group(1)):
            if escape not in 'n"':
                fail(where, f"unknown escape \\{escape} (only \\n and \\\" are known)")
        out.append(match.group(1).replace("\\n", "\n").replace('\\"', '"'))
        at = match.end()
    return "".join(out)


def refuse_other_forms(text, where):
    """A word of the page alone keeps the one form of each doubled character
    too, and no control character but the line end."""
    for ch in text.reading:
        if ch in OTHER_FORMS:
            good = OTHER_FORMS[ch]
            fail(where, f"U+{ord(ch):04X} {ch}: write U+{ord(good):04X} {good} instead, the form the "
                 f"program's own texts use")
        if ch != "\n" and (ord(ch) < 0x20 or ord(ch) == 0x7F):
            fail(where, f"control character U+{ord(ch):04X}")


def encode(text):
    """The code page 932 bytes of the text's reading; a character with no
    single form there is refused."""
    out = bytearray()
    for ch in text.reading:
        where = f"{SOURCE.name}:{text.line}: {text.name}"
        if ch in OTHER_FORMS:
            good = OTHER_FORMS[ch]
            code = good.encode("cp932").hex().upper()
            fail(where, f"U+{ord(ch):04X} {ch} has two forms for Shift_JIS 0x{code}: write U+{ord(good):04X} "
                 f"{good} instead, the form code page 932 gives (Windows and the page's browsers)")
        if ch in ASCII_REFUSED:
            fail(where, f"{ch!r} cannot be written: {ASCII_REFUSED[ch]}")
        if ch != "\n" and (ord(ch) < 0x20 or ord(ch) == 0x7F):
            fail(where, f"control character U+{ord(ch):04X}")
        try:
            code = ch.encode("cp932")
        except UnicodeEncodeError:
            fail(where, f"U+{ord(ch):04X} {ch} has no Shift_JIS bytes")
        if code.decode("cp932") != ch:
            fail(where, f"U+{ord(ch):04X} {ch} reads back as U+{ord(code.decode('cp932')):04X}: "
                 f"write that instead")
        try:
            jis = ch.encode("shift_jis")
        except UnicodeEncodeError:
            jis = None
        if jis is not None and jis != code:
            fail(where, f"U+{ord(ch):04X} {ch} has other bytes in the JIS table ({jis.hex()} against {code.hex()})")
        out += code
    return bytes(out)


def read_source(path=SOURCE):
    texts, comments, current = [], [], None
    names = set()
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.name}:{number}"
        if line.startswith("#"):
            comments.append(line[1:].strip())
            current = None
            continue
        if not line.strip():
            comments, current = [], None
            continue
        if line[0].isspace():
            if current is None:
                fail(where, "an indented piece of a reading with no text before it")
            current.reading += pieces(line.strip(), where)
            continue
        match = re.match(r"(k[A-Z]\w*) +(\w+)(?: +(\d+))?(?: +(.*))?$", line)
        if not match:
            fail(where, 'expected "NAME LIST [BYTES] [\"reading\"]", as "kYen page 2 \"円\""')
        name, list_name, length, rest = match.groups()
        if list_name not in LISTS and list_name != WEB:
            fail(where, f"list {list_name!r}: say page, console or web")
        if name in names:
            fail(where, f"{name} is already a text")
        names.add(name)
        current = Text(name, list_name, None if length is None else int(length), number, comments)
        comments = []
        texts.append(current)
        if rest:
            current.reading += pieces(rest, where)
    seen = {}
    for text in texts:
        where = f"{path.name}:{text.line}: {text.name}"
        if not text.reading:
            fail(where, "no reading")
        if text.list == WEB:
            if text.length is not None:
                fail(where, "a word of the page alone has no length in bytes")
            refuse_other_forms(text, where)
            text.sjis = None
            continue
        text.sjis = encode(text)
        if text.length is not None and len(text.sjis) != text.length:
            fail(where, f"{len(text.sjis)} bytes, but the layout needs {text.length}: {text.sjis.hex(' ').upper()}")
        if text.sjis in seen:
            fail(where, f"the same text as {seen[text.sjis]}")
        seen[text.sjis] = text.name
    return texts


def c_bytes(data):
    """C++ string literal pieces of the bytes: printable ASCII as itself,
    both bytes of a two-byte character escaped, a new piece after each line
    end and before a hex digit that would run on into an escape."""
    out, piece, escaped, at = [], "", False, 0
    while at < len(data):
        b = data[at]
        ch = chr(b)
        if 0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC:
            piece += "".join(f"\\x{c:02X}" for c in data[at:at + 2])
            escaped = True
            at += 2
        elif 0x20 <= b < 0x7F:
            if escaped and ch in "0123456789abcdefABCDEF":
                out.append(piece)
                piece = ""
            piece += "\\" + ch if ch in '"\\' else ch
            escaped = False
            at += 1
        else:
            piece += "\\n" if ch == "\n" else f"\\x{b:02X}"
            escaped = ch != "\n"
            at += 1
        if ch == "\n" or len(piece) >= 84:
            out.append(piece)
            piece, escaped = "", False
    if piece or not out:
        out.append(piece)
    return [f'"{p}"' for p in out]


def c_reading(reading):
    out = []
    for line in re.findall(r"[^\n]*\n|[^\n]+", reading):
        while len(line) > 40:
            out.append(line[:40])
            line = line[40:]
        out.append(line)
    return ['u8"' + p.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"' for p in out]


def header(texts):
    texts = [t for t in texts if t.list != WEB]
    lines = [
        "// Every text the program shows, as the Shift_JIS bytes it writes, with the",
        "// Japanese reading beside it and the length in bytes. Made by",
        "// console/make_texts.py from console/texts.txt: do not edit; change",
        "// texts.txt and run `cmake --build --preset debug --target texts`.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstddef>",
        "#include <string_view>",
        "",
        "namespace tbk::texts {",
        "",
        "struct Text {",
        "  std::string_view sjis;   // the bytes written",
        "  const char8_t* reading;  // the same text in UTF-8, for people and the test",
        "  std::size_t layout_bytes;",
        "};",
        "",
        "// clang-format off",
    ]
    for text in texts:
        lines += [f"// {c}".rstrip() for c in text.comments]
        lines.append(f"inline constexpr Text {text.name}{{")
        lines += ["    " + p for p in c_bytes(text.sjis)]
        lines[-1] += ","
        lines += ["    " + p for p in c_reading(text.reading)]
        lines[-1] += ","
        lines.append(f"    {len(text.sjis)}}};")
    for list_name, array in LISTS.items():
        lines += [""] + LIST_COMMENTS[list_name]
        lines += [f"inline constexpr std::array {array} = std::to_array<const Text*>({{"]
        lines += [f"    &{t.name}," for t in texts if t.list == list_name]
        lines.append("});")
    lines += [
        "// clang-format on",
        "",
        "// All of the above, for the encoding test and the UTF-8 table.",
        "template <std::size_t N, std::size_t M>",
        "constexpr std::array<const Text*, N + M> joined(const std::array<const Text*, N>& first,",
        "                                                const std::array<const Text*, M>& second) {",
        "  std::array<const Text*, N + M> all{};",
        "  for (std::size_t i = 0; i < N; ++i) all[i] = first[i];",
        "  for (std::size_t i = 0; i < M; ++i) all[N + i] = second[i];",
        "  return all;",
        "}",
        "inline constexpr std::array kAll = joined(kPageTexts, kConsoleOnly);",
        "",
        "}  // namespace tbk::texts",
    ]
    return "\n".join(lines) + "\n"


def committed_bytes(source):
    """Each text's bytes as the committed header spells them."""
    found = {}
    for name, body in re.findall(r"inline constexpr Text (k\w+)\{((?:\s*\"(?:[^\"\\]|\\.)*\")+)", source):
        data = bytearray()
        for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', body):
            for plain, hexa, other in re.findall(r'([^\\])|\\x([0-9A-Fa-f]{2})|\\(.)', literal):
                if hexa:
                    data.append(int(hexa, 16))
                elif other:
                    data += {"n": b"\n"}.get(other, other.encode())
                else:
                    data += plain.encode("utf-8")
        found[name] = bytes(data)
    return found


def check(texts, made):
    texts = [t for t in texts if t.list != WEB]
    if not HEADER.exists():
        sys.exit(f"{HEADER} is missing: run {sys.argv[0]}")
    committed = HEADER.read_text(encoding="utf-8")
    if committed == made:
        print(f"{HEADER.name} is what {SOURCE.name} gives: {len(texts)} texts")
        return
    found = committed_bytes(committed)
    for text in texts:
        if text.name not in found:
            print(f"{text.name}: not in {HEADER.name}")
        elif found[text.name] != text.sjis:
            print(f"{text.name} ({SOURCE.name}:{text.line}, {text.reading!r}):\n"
                  f"  expected {text.sjis.hex(' ').upper()}\n"
                  f"  found    {found[text.name].hex(' ').upper()}")
    for name in sorted(set(found) - {t.name for t in texts}):
        print(f"{name}: in {HEADER.name} but not in {SOURCE.name}")
    sys.exit(f"{HEADER.name} is not what {SOURCE.name} gives: run "
             f"`cmake --build --preset debug --target texts` (or /usr/bin/python3 console/make_texts.py)")


def main():
    texts = read_source()
    made = header(texts)
    if sys.argv[1:] == ["--check"]:
        check(texts, made)
        return
    if sys.argv[1:]:
        sys.exit(f"usage: {sys.argv[0]} [--check]")
    HEADER.write_text(made, encoding="utf-8")
    print(f"{HEADER.name}: {len(texts)} texts")


if __name__ == "__main__":
    main()
