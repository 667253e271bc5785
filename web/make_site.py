#!/usr/bin/env python3
"""The files of the site that the web build writes itself.

  make_site.py texts TEXTS_H OUT_JS
      Writes OUT_JS, an ES module with one export for each text of TEXTS_H
      (console/texts.h): its name (kPromptWage) and its reading, the text as
      the program shows it; then one for each of the page's own words (list
      web of console/texts.txt). The page's labels and words of the program
      come from there, never from a copy.

  make_site.py bundle ESBUILD SOURCE_DIR TEXTS_JS STAGE_DIR OUT_JS
      Bundles the page's script: the modules of SOURCE_DIR (*.js) and
      TEXTS_JS are put together in STAGE_DIR, and ESBUILD (the pinned esbuild
      of web/package.json) bundles and minifies page.js into OUT_JS, one
      classic script, but for store.js and kept.js: the script inside the
      page has them already and hands them over (HANDED_OVER).

  make_site.py page ESBUILD NODE SOURCE_DIR TEXTS_JS STAGE_DIR TEMPLATE CSS OUT_HTML
      Writes the page, OUT_HTML, from TEMPLATE (web/index.html): the form's
      fields and their labels (form_markup.js, run by NODE on the modules of
      SOURCE_DIR and TEXTS_JS, put together in STAGE_DIR) inside its two
      fieldsets, the note between them, the situation question with the
      choices of your_line.js (SITUATIONS), the style sheet CSS minified
      into a <style> in its head, after the form the small script that puts
      the kept answers back (kept_inline.js, bundled by ESBUILD), and for
      each {{kName}} the text kName of TEXTS_JS (the title, the header,
      このページについて). The form can thus be typed into at the first
      paint, before the page's script or the module arrive.

  make_site.py words SRC DST
      Copies SRC (manifest.webmanifest, JSON) to DST with each {{NAME}}
      replaced by the page's own word NAME (list web of console/texts.txt),
      escaped for JSON (index.html has its words from the page step), and
      the whitespace between its tokens left out.
      A name that is not such a word fails the build.

  make_site.py minify ESBUILD SRC DST
      Minifies the style sheet or script SRC into DST with esbuild (DST may
      be SRC: the module's own script, which Emscripten writes readable).

  make_site.py service-worker TEMPLATE SITE_DIR FILE...
      Writes SITE_DIR/sw.js from TEMPLATE without its comments: the cache is
      named from a hash of the FILEs (paths inside SITE_DIR, the page's own
      URLs) and the worker keeps exactly those files.

  make_site.py one-file SITE_DIR MODULE_JS OUT_HTML
      Writes one HTML file holding the whole page: SITE_DIR/index.html with
      its scripts and the font put inside it (the scripts at the end of the
      body, where the page's own script finds the whole page), the module
      replaced by MODULE_JS (a build with the WebAssembly inside), and the
      font's licence at the end. It runs opened straight from the disk.

Every piece of the page that is replaced must be found, or the build fails.
"""
import base64
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in console/
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "console"))
import make_texts  # noqa: E402  (console/make_texts.py, which reads the texts' source)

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
    # Without its comments, blank lines and indentation, half the bytes: a
    # line of the template is never inside a string.
    lines = (line.strip() for line in text.splitlines())
    write(os.path.join(site, "sw.js"), "\n".join(line for line in lines if line and not line.startswith("//")) + "\n")


def replace_each(pattern, text, replacement, what, count=None):
    """Replaces every match of pattern; fails when there is none (or not `count`)."""
    found = len(re.findall(pattern, text))
    if found == 0 or (count is not None and found != count):
        sys.exit(f"make_site.py: {what}: {found} matches of {pattern!r}")
    return re.sub(pattern, replacement, text)


def data_url(site, name):
    kind = TYPES[os.path.splitext(name)[1]]
    return f"data:{kind};base64," + base64.b64encode(read(os.path.join(site, name), "rb")).decode()


def c_string(body):
    """The text of the C++ string literals in `body`, joined."""
    out = []
    for literal in re.findall(r'u8"((?:[^"\\]|\\.)*)"', body):
        out.append(re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), literal))
    return "".join(out)


def texts(header, out):
    found = re.findall(r"inline constexpr Text (k\w+)\{(.*?)\};", read(header), flags=re.S)
    if not found:
        sys.exit(f"make_site.py: no texts in {header}")
    lines = ["// Written by make_site.py from console/texts.h and the page's own words of",
             "// console/texts.txt (list web): do not edit."]
    for name, body in found:
        lines.append(f"export const {name} = {json.dumps(c_string(body), ensure_ascii=False)};")
    for text in make_texts.read_source():
        if text.list == make_texts.WEB:
            lines.append(f"export const {text.name} = {json.dumps(text.reading, ensure_ascii=False)};")
    write(out, "\n".join(lines) + "\n")


def web_words():
    return {t.name: t.reading for t in make_texts.read_source() if t.list == make_texts.WEB}


def words(src, dst):
    known = web_words()

    def word(match):
        name = match.group(1)
        if name not in known:
            sys.exit(f"make_site.py: {src}: {{{{{name}}}}} is not a word of the page (list web of console/texts.txt)")
        return json.dumps(known[name], ensure_ascii=False)[1:-1]

    text = re.sub(r"\{\{(\w+)\}\}", word, read(src))
    # Written without its indentation: the same object in fewer bytes.
    write(dst, json.dumps(json.loads(text), ensure_ascii=False, separators=(",", ":")) + "\n")


def esbuild(tool, *args):
    result = subprocess.run([tool, *args, "--log-level=warning"], check=False)
    if result.returncode != 0:
        sys.exit(f"make_site.py: esbuild failed ({result.returncode})")


def stage_modules(source_dir, texts_js, stage):
    """The page's modules and TEXTS_JS together in STAGE, as ES modules."""
    os.makedirs(stage, exist_ok=True)
    for name in os.listdir(source_dir):
        if name.endswith(".js") and not name.endswith(".test.js") and name != "sw.js":
            shutil.copyfile(os.path.join(source_dir, name), os.path.join(stage, name))
    shutil.copyfile(texts_js, os.path.join(stage, "texts.js"))
    write(os.path.join(stage, "package.json"), '{ "type": "module" }\n')


# es2020: what the page's engines all run (WebKitGTK 2.40 and Safari 14 and
# later).
BUNDLE = ["--bundle", "--minify", "--format=iife", "--target=es2020", "--charset=utf8", "--legal-comments=none"]


# The modules that the script inside the page (kept_inline.js) brings
# already and hands over as window.torubanikuKept.lib, which it sets before
# anything else: the page's script, run after it, takes them from there
# rather than carrying them a second time.
HANDED_OVER = ("store.js", "kept.js")


def exports_of(path):
    text = read(path)
    names = re.findall(r"^export (?:const|function) (\w+)", text, flags=re.M)
    if not names or re.search(r"^export (?!const |function )", text, flags=re.M):
        sys.exit(f"make_site.py: {path}: exports other than `export const` and `export function`")
    return names


def handed_over(source_dir):
    """{name: a module in place of the one of that name}: its exports, taken from the script inside the page.

    The script inside the page must hand over every one of them, in its
    `lib: { ... }`."""
    inline = os.path.join(source_dir, "kept_inline.js")
    lib = re.findall(r"\blib: \{([^}]*)\}", read(inline))
    given = set(re.findall(r"\w+", lib[0])) if len(lib) == 1 else set()
    modules = {name: exports_of(os.path.join(source_dir, name)) for name in HANDED_OVER}
    wanted = {n for names in modules.values() for n in names}
    if given != wanted:
        sys.exit(f"make_site.py: {inline}: lib: {{ ... }} hands over {sorted(given)}, not {sorted(wanted)}")
    shims = {name: f"import {{ lib }} from \"./handed_over.js\";\nexport const {{ {', '.join(names)} }} = lib;\n"
             for name, names in modules.items()}
    shims["handed_over.js"] = HANDED_OVER_CHECK
    return shims


# Where the page's script finds no handed-over modules, the page around it
# is of an older build (kept by a cache while the script is new): it says
# so where the page says it is getting ready, and stops.
HANDED_OVER_CHECK = """import { kWebPageMixed } from "./texts.js";
const handed = window.torubanikuKept;
if (!handed || !handed.lib) {
  const status = document.getElementById("page-status");
  if (status) status.textContent = kWebPageMixed;
  throw new Error("the page is of another build than its script");
}
export const { lib } = handed;
"""


def bundle(tool, source_dir, texts_js, stage, out):
    # The modules as they are, for the tests that import them (staged.mjs);
    # the script is bundled from a copy with the modules handed over.
    stage_modules(source_dir, texts_js, stage)
    script = os.path.join(stage, "script")
    stage_modules(source_dir, texts_js, script)
    for name, text in handed_over(source_dir).items():
        write(os.path.join(script, name), text)
    esbuild(tool, os.path.join(script, "page.js"), *BUNDLE, f"--outfile={out}")


def page(tool, node, source_dir, texts_js, stage, template, css, out):
    stage_modules(source_dir, texts_js, stage)
    # The form's markup, from the one table of the form (form_markup.js),
    # and the situation question's choices from the one table of them
    # (SITUATIONS of your_line.js).
    url = "file://" + os.path.abspath(stage) + "/"
    program = ("const m = await import(process.argv[1] + 'form_markup.js'); "
               "const texts = await import(process.argv[1] + 'texts.js'); "
               "const { SITUATIONS } = await import(process.argv[1] + 'your_line.js'); "
               "const choices = SITUATIONS.map((s) => ({ value: s.key, text: s.label })); "
               "process.stdout.write(JSON.stringify({ ...m.fieldsMarkup(texts), "
               "situation: m.situationMarkup(texts, choices), texts }));")
    result = subprocess.run([node, "--input-type=module", "-e", program, url], capture_output=True, text=True,
                            check=False)
    if result.returncode != 0:
        sys.exit(f"make_site.py: form_markup.js failed ({result.returncode}): {result.stderr}")
    form = json.loads(result.stdout)
    kept_js = os.path.join(stage, "kept_inline.min.js")
    esbuild(tool, os.path.join(stage, "kept_inline.js"), *BUNDLE, f"--outfile={kept_js}")
    css_min = os.path.join(stage, "page.min.css")
    esbuild(tool, css, "--minify", "--charset=utf8", f"--outfile={css_min}")

    text = read(template)
    # {{kName}}: a text of texts.js, where the page's words are written.
    for name in re.findall(r"\{\{(k\w+)\}\}", text):
        if name not in form["texts"]:
            sys.exit(f"make_site.py: {template}: no text {name}")
    text = re.sub(r"\{\{(k\w+)\}\}", lambda m: html.escape(form["texts"][m.group(1)], quote=True), text)
    text = replace_each(r'<link rel="stylesheet" href="page.css">', text,
                        lambda m: "<style>" + read(css_min).strip() + "</style>", "the style sheet", 1)
    for name in ("basics", "months"):
        text = replace_each(rf'<fieldset id="{name}"></fieldset>', text,
                            lambda m, n=name: f'<fieldset id="{n}">{form[n]}</fieldset>', f"the {name}", 1)
    text = replace_each(r'<p id="form-note" class="note"></p>', text,
                        lambda m: f'<p id="form-note" class="note">{form["note"]}</p>', "the form's note", 1)
    text = replace_each(r"<!-- situation -->\n", text, lambda m: form["situation"] + ("\n" if form["situation"] else ""),
                        "the situation", 1)
    text = replace_each(r"<!-- kept answers -->", text, lambda m: inline_script(read(kept_js).strip()),
                        "the kept answers", 1)
    write(out, compact_body(text))


# A value that needs no quotes: never one that could end the tag or be read
# as part of "/>".
BARE_VALUE = r'="([A-Za-z0-9_.:-]+)"'


def compact_body(text):
    """The page's body as the browser reads it, in fewer bytes.

    Outside its scripts and styles: no line ends between two tags (the body
    has no preformatted text, and every place where two tags meet is a flex
    or grid container, or between blocks), and attribute values that need
    none without quotes, but in a, link and script, whose markup the
    one-file step finds by its quotes."""
    head, sep, body = text.partition("<body>")
    if not sep:
        sys.exit("make_site.py: the page has no <body>")
    parts = re.split(r"(?s)(<script\b.*?</script>|<style\b.*?</style>|<pre\b.*?</pre>|<textarea\b.*?</textarea>)", body)

    def tag(match):
        t = match.group(0)
        return t if re.match(r"<(?:a|link|script)\b", t) else re.sub(BARE_VALUE, r"=\1", t)

    for i in range(0, len(parts), 2):
        parts[i] = re.sub(r"<[A-Za-z][^<>]*>", tag, parts[i].replace(">\n<", "><"))
    return head + sep + "".join(parts)


def inline_script(code):
    # Inside <script> only "</script" could end the element early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def one_file(site, module_js, out):
    page = read(os.path.join(site, "index.html"))

    def style(match):
        css = replace_each(r'url\("?([^")]+)"?\)', match.group(1),
                           lambda m: f'url("{data_url(site, m.group(1))}")', "the font")
        return "<style>" + css + "</style>"

    scripts = []

    def script(match):
        name = match.group(1)
        scripts.append(inline_script(read(module_js) if name == "torubaniku.js" else read(os.path.join(site, name))))
        return ""

    # What a page from the disk cannot load, or does not need: the early
    # fetch of the module's WebAssembly (it is inside now), the web app
    # manifest and the home screen icon.
    page = replace_each(r'<script>window.torubanikuWasm = [^\n]*</script>\n', page, "", "the early fetch", 1)
    page = replace_each(r'<link rel="(?:manifest|apple-touch-icon)"[^>]*>\n', page, "", "links")
    page = replace_each(r'<link rel="icon" href="([^"]+)"[^>]*>', page,
                        lambda m: f'<link rel="icon" href="{data_url(site, m.group(1))}">', "the icon", 1)
    page = replace_each(r"(?s)<style>(.*?)</style>", page, style, "the style sheet", 1)
    page = replace_each(r'<script src="([^"]+)" defer></script>\n', page, script, "the scripts")
    if "torubaniku.js" not in read(os.path.join(site, "index.html")):
        sys.exit("make_site.py: the page loads no torubaniku.js")
    page = replace_each(r"</body>", page, lambda m: "\n".join(scripts) + "\n</body>", "the body", 1)
    licence = read(os.path.join(site, "fonts", "OFL.txt"))
    page = replace_each(r'<a href="fonts/OFL.txt">', page, '<a href="#licence">', "the licence link", 1)
    page = replace_each(r"</footer>", page,
                        '<details id="licence">\n<summary>ライセンス (SIL Open Font License 1.1)</summary>\n'
                        f'<pre lang="en">{html.escape(licence, quote=False)}</pre>\n</details>\n</footer>',
                        "the footer", 1)
    write(out, page)


def main(argv):
    if len(argv) == 4 and argv[1] == "texts":
        texts(argv[2], argv[3])
    elif len(argv) == 7 and argv[1] == "bundle":
        bundle(*argv[2:])
    elif len(argv) == 10 and argv[1] == "page":
        page(*argv[2:])
    elif len(argv) == 4 and argv[1] == "words":
        words(argv[2], argv[3])
    elif len(argv) == 5 and argv[1] == "minify":
        esbuild(argv[2], argv[3], "--minify", "--charset=utf8", "--allow-overwrite", f"--outfile={argv[4]}")
    elif len(argv) >= 4 and argv[1] == "service-worker":
        service_worker(argv[2], argv[3], argv[4:])
    elif len(argv) == 5 and argv[1] == "one-file":
        one_file(argv[2], argv[3], argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
