#!/usr/bin/env python3
"""The files of the site that the web build writes itself.

  make_site.py copy SRC DST
      Copies the page's script or style sheet SRC to DST without what only a
      reader of the source needs: the lines that hold only a // comment, or
      the /* */ comments.

  make_site.py service-worker TEMPLATE SITE_DIR FILE...
      Writes SITE_DIR/sw.js from TEMPLATE: the cache is named from a hash of
      the FILEs (paths inside SITE_DIR, the page's own URLs) and the worker
      keeps exactly those files.

  make_site.py one-file SITE_DIR MODULE_JS OUT_HTML
      Writes one HTML file holding the whole page: SITE_DIR/index.html with
      its style sheet, its scripts and the font put inside it, the module
      replaced by MODULE_JS (a build with the WebAssembly inside), and the
      font's licence at the end, each script and the style sheet without
      comments and indentation. It runs opened straight from the disk.

Every piece of the page that is replaced must be found, or the build fails.
"""
import base64
import hashlib
import html
import json
import os
import re
import sys

TYPES = {".woff": "font/woff", ".woff2": "font/woff2", ".svg": "image/svg+xml", ".png": "image/png"}


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def service_worker(template, site, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update(hashlib.sha256(read(os.path.join(site, name), "rb")).digest())
    text = read(template)
    for key, value in (('const CACHE = "torubaniku";', f'const CACHE = "torubaniku-{digest.hexdigest()[:16]}";'),
                       ("const FILES = [];", f"const FILES = {json.dumps(['./'] + files)};")):
        if text.count(key) != 1:
            sys.exit(f"make_site.py: {key} not once in {template}")
        text = text.replace(key, value)
    write(os.path.join(site, "sw.js"), text)


def replace_each(pattern, text, replacement, what, count=None):
    """Replaces every match of pattern; fails when there is none (or not `count`)."""
    found = len(re.findall(pattern, text))
    if found == 0 or (count is not None and found != count):
        sys.exit(f"make_site.py: {what}: {found} matches of {pattern!r}")
    return re.sub(pattern, replacement, text)


def data_url(site, name):
    kind = TYPES[os.path.splitext(name)[1]]
    return f"data:{kind};base64," + base64.b64encode(read(os.path.join(site, name), "rb")).decode()


def lean_script(code, indent=True):
    """The script without its lines that hold only a // comment (and, unless
    `indent`, without the blanks that begin a line). Fails on a template
    string over more than one line, whose lines these would change."""
    out = []
    for number, line in enumerate(code.splitlines(keepends=True), 1):
        if line.count("`") % 2 == 1:
            sys.exit(f"make_site.py: line {number}: a template string over more than one line")
        if line.lstrip().startswith("//"):
            continue
        out.append(line if indent else line.lstrip(" "))
    return "".join(out)


def lean_style(css):
    """The style sheet without its comments."""
    return re.sub(r"/\*.*?\*/\n?", "", css, flags=re.S)


def copy(src, dst):
    text = read(src)
    write(dst, lean_script(text) if src.endswith(".js") else lean_style(text))


def inline_script(code):
    # Inside <script> only "</script" could end the element early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def one_file(site, module_js, out):
    page = read(os.path.join(site, "index.html"))

    def style(match):
        css = lean_style(read(os.path.join(site, match.group(1))))
        css = replace_each(r'url\("([^"]+)"\)', css,
                           lambda m: f'url("{data_url(site, m.group(1))}")', "the font")
        return "<style>\n" + css + "</style>"

    def script(match):
        name = match.group(1)
        if name == "torubaniku.js":
            return inline_script(read(module_js))
        return inline_script(lean_script(read(os.path.join(site, name)), indent=False))

    # What a page from the disk cannot load, or does not need: the preloaded
    # font (it is inside now), the web app manifest and the home screen icon.
    page = replace_each(r'<link rel="(?:preload|manifest|apple-touch-icon)"[^>]*>\n', page, "", "links")
    page = replace_each(r'<link rel="icon" href="([^"]+)"[^>]*>', page,
                        lambda m: f'<link rel="icon" href="{data_url(site, m.group(1))}">', "the icon", 1)
    page = replace_each(r'<link rel="stylesheet" href="([^"]+)">', page, style, "the style sheet", 1)
    page = replace_each(r'<script src="([^"]+)"></script>', page, script, "the scripts")
    if "torubaniku.js" not in read(os.path.join(site, "index.html")):
        sys.exit("make_site.py: the page loads no torubaniku.js")
    licence = read(os.path.join(site, "fonts", "OFL.txt"))
    page = replace_each(r'<a href="fonts/OFL.txt">', page, '<a href="#licence">', "the licence link", 1)
    page = replace_each(r"</footer>", page,
                        '<details id="licence">\n<summary>ライセンス (SIL Open Font License 1.1)</summary>\n'
                        f'<pre lang="en">{html.escape(licence, quote=False)}</pre>\n</details>\n</footer>',
                        "the footer", 1)
    write(out, page)


def main(argv):
    if len(argv) == 4 and argv[1] == "copy":
        copy(argv[2], argv[3])
    elif len(argv) >= 4 and argv[1] == "service-worker":
        service_worker(argv[2], argv[3], argv[4:])
    elif len(argv) == 5 and argv[1] == "one-file":
        one_file(argv[2], argv[3], argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
