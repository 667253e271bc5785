// The three browser engines behind one small Page interface, so that every
// case of the browser test runs unchanged in each of them:
//
//   "chromium"  Debian's /usr/bin/chromium, headless, through puppeteer-core
//               over the DevTools protocol;
//   "firefox"   Debian's firefox-esr, headless, through puppeteer-core over
//               WebDriver BiDi;
//   "webkit"    WebKitGTK's MiniBrowser on a private Xvfb display, through
//               Debian's WebKitWebDriver and selenium-webdriver.
//
// Nothing here downloads a browser: each engine is the Debian one.
//
//   const engine = await launch(name, { ports, display });
//   engine.name                      "chromium", "firefox" or "webkit"
//   await engine.newPage({ width, height, fresh, dark })  -> Page
//   await engine.close()
//
// A Page lays the app out in a same-origin iframe of exactly width x height
// CSS px, in every engine: MiniBrowser's window cannot be narrower than
// 447 px, and with one way of laying out, a case sees the same thing in each
// engine. The top-level document is a small frame page that the test server
// itself serves (FRAME_PATH); a URL of another origin (file://) is opened at
// the top level instead, at the window's own size (width x height in
// Chromium and Firefox, at least 447 px wide in WebKit).
//
// Each page starts in a fresh browser context in Chromium and Firefox. In
// WebKit a page is a new window of one MiniBrowser session, so pages share
// storage and cache; `fresh: true` gives it a session of its own (about a
// second more).
//
// `dark: true` opens the page on a device set to dark, so that the page's
// `prefers-color-scheme: dark` applies: in Chromium by media emulation on
// that page; in Firefox in a second browser, started at the first dark page,
// whose preference ui.systemUsesDarkTheme says that the system is dark (a
// preference is the whole browser's); in WebKit in a session of its own whose
// MiniBrowser runs with --dark-mode (the GTK setting to prefer a dark theme).
//
// Page:
//   goto(url)                 loads url in the frame and waits for its load
//   goto(url, { wait: false })  starts loading url in the frame and returns
//                             at once (for a page whose load is held back)
//   reload()                  reloads the frame's document, waits for its load
//   evaluate(fn, ...args)     runs fn(...args) in the app's document (inside the
//                             frame) and returns its JSON-like result; an
//                             async fn is awaited
//   waitFor(fn, ...args)      repeats evaluate until fn returns a truthy value
//                             (10 s, then throws); returns that value
//   click(selector)           a real mouse click on the element, once its box
//                             has stood still for a frame
//   type(selector, text)      real key presses, one character after another
//   fill(selector, text)      sets the field's value at once, as a paste
//                             (for very long lines, where typing would be slow)
//   press(selector, key)      one key on the element: "Enter", "Tab",
//                             "Control+c", "Shift+Tab", "Escape"
//   setSize(width, height)    resizes the frame, as when a phone is turned
//   download(selector)        clicks selector and returns { name, bytes } of
//                             the file it saves (bytes a Buffer), caught in
//                             the page as the link's Blob
//   screenshot(file)          PNG of the frame (the width x height area; in
//                             WebKit the whole window, the frame at its top
//                             left, as its element screenshots come out shifted)
//   setOffline(on)            Chromium only: cuts or restores the network;
//                             the others throw an "unsupported" error
//   throttle({ kbps, latencyMs })  Chromium only: a slow line from now on
//   errors()                  uncaught errors and console errors seen so far
//                             (in WebKit only those after the load)
//   close()
"use strict";
const fs = require("fs");
const net = require("net");
const path = require("path");
const { spawn, spawnSync } = require("child_process");

const FRAME_PATH = "/_test/frame.html";

// The top-level page: one borderless iframe at the top left corner, and the
// functions the drivers call to load and reload it.
const FRAME_PAGE = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>frame</title><link rel="icon" href="data:,">
<style>html, body { margin: 0; padding: 0; overflow: hidden; background: #888; }
iframe { border: 0; display: block; background: #fff; }</style></head>
<body><iframe id="app" title="app"></iframe>
<script>
const app = document.getElementById("app");
function loaded() {
  return new Promise((resolve) => app.addEventListener("load", () => resolve(true), { once: true }));
}
window.__size = (w, h) => { app.style.width = w + "px"; app.style.height = h + "px"; return true; };
window.__load = (url) => { const p = loaded(); app.src = url; return p; };
window.__reload = () => { const p = loaded(); app.contentWindow.location.reload(); return p; };
</script></body></html>
`;

const TIMEOUT_MS = 10000;

// The processes started here (Xvfb, WebKitWebDriver), ended with this one
// even when it ends by an error.
const children = new Set();
function started(child) {
  children.add(child);
  child.once("exit", () => children.delete(child));
  return child;
}
process.once("exit", () => {
  for (const child of children) child.kill();
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The source run in the app's document for evaluate(fn, ...args).
const callSource = (fn, args) => `(${fn.toString()})(...${JSON.stringify(args)})`;

// A free TCP port on 127.0.0.1 from the range given, e.g. "18100-18199",
// never one this process has already handed out; with "0", one that the
// system picks.
const handedOut = new Set();
async function freePort(range) {
  if (range === "0") {
    return new Promise((resolve, reject) => {
      const s = net.createServer();
      s.once("error", reject);
      s.listen(0, "127.0.0.1", () => {
        const { port } = s.address();
        s.close(() => resolve(port));
      });
    });
  }
  const [low, high] = (range || "18100-18199").split("-").map(Number);
  for (let port = low; port <= high; ++port) {
    if (handedOut.has(port)) continue;
    handedOut.add(port);
    const free = await new Promise((resolve) => {
      const s = net.createServer();
      s.once("error", () => resolve(false));
      s.listen(port, "127.0.0.1", () => s.close(() => resolve(true)));
    });
    if (free) return port;
  }
  throw new Error(`no free port in ${range}`);
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  throw new Error(`${name} not found on PATH`);
}

// In-page capture of a saved file, for engines whose downloads the driver
// cannot hand over: the next link click with a download name is kept (its
// Blob read back) instead of saving.
function armDownload() {
  window.__saved = null;
  const click = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (!this.download) return click.call(this);
    HTMLAnchorElement.prototype.click = click;
    const name = this.download;
    window.__saved = fetch(this.href).then((r) => r.arrayBuffer()).then((buffer) => {
      let binary = "";
      for (const b of new Uint8Array(buffer)) binary += String.fromCharCode(b);
      window.__saved = { name, base64: btoa(binary) };
    });
    return undefined;
  };
  return true;
}
const takeDownload = () => (window.__saved && window.__saved.base64 ? window.__saved : null);

// Records uncaught errors in the app's document (WebKit, where the driver
// reports none).
function watchErrors() {
  if (window.__errors) return true;
  window.__errors = [];
  window.addEventListener("error", (e) => window.__errors.push(String(e.message)));
  window.addEventListener("unhandledrejection", (e) => window.__errors.push(String(e.reason)));
  return true;
}

// What every Page has on top of its driver's few primitives.
// Resolves once the element's box is the same in two frames running (2 s at
// most): a click is aimed at where it stands, and a page still laying
// itself out (a note appearing, the picture drawn again) would move it away
// between the aim and the press, as no thumb waits for.
function stableBox(selector) {
  const el = document.querySelector(selector);
  if (el === null) return true;
  const box = () => JSON.stringify(el.getBoundingClientRect());
  const until = performance.now() + 2000;
  return new Promise((resolve) => {
    let last = box();
    const next = () => requestAnimationFrame(() => {
      const now = box();
      if (now === last || performance.now() > until) resolve(true);
      else {
        last = now;
        next();
      }
    });
    next();
  });
}

class BasePage {
  async waitFor(fn, ...args) {
    const until = Date.now() + TIMEOUT_MS;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for ${fn.toString().slice(0, 200)}`);
      await sleep(20);
    }
  }

  async download(selector) {
    await this.evaluate(armDownload);
    await this.click(selector);
    const saved = await this.waitFor(takeDownload);
    return { name: saved.name, bytes: Buffer.from(saved.base64, "base64") };
  }

  // Set at once, as a paste: one input event.
  async fill(selector, text) {
    await this.evaluate((sel, t) => {
      const el = document.querySelector(sel);
      el.value = t;
      el.dispatchEvent(new Event("input", { bubbles: true }));
      return true;
    }, selector, text);
  }

  setOffline() {
    throw new Error(`unsupported: setOffline in ${this.engine}`);
  }

  throttle() {
    throw new Error(`unsupported: throttle in ${this.engine}`);
  }
}

// --- Chromium and Firefox: puppeteer-core ---------------------------------
//
// One driver for both: Chromium over the DevTools protocol (which the slow
// line and the cut network need), Firefox over WebDriver BiDi.

// Puppeteer's names of the keys: "Control+c" is Control held while c.
const puppeteerKeys = (key) => key.split("+");

class PuppeteerPage extends BasePage {
  static async open(engine, browser, origin, { width, height, dark }) {
    const self = new PuppeteerPage();
    self.engine = engine;
    self.origin = origin;
    self.context = await browser.createBrowserContext();
    // With two cases at a time, Firefox may refuse a new tab while another
    // case's context closes ("no such frame", its window discarded): the
    // same request again gets one.
    for (let attempt = 1; ; ++attempt) {
      try {
        self.page = await self.context.newPage();
        break;
      } catch (e) {
        if (attempt === 3 || !/no such frame|DiscardedBrowsingContext/.test(String(e))) throw e;
        await sleep(100);
      }
    }
    self.pageErrors = [];
    self.page.on("pageerror", (e) => self.pageErrors.push(String(e)));
    self.page.on("console", (m) => {
      if (m.type() === "error") self.pageErrors.push(m.text());
    });
    self.size = { width, height };
    await self.page.setViewport({ width, height });
    if (dark && engine === "chromium") await self.page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
    await self.frameDocument();
    return self;
  }

  // Loads the frame page at the top and takes its iframe as the document.
  async frameDocument() {
    this.top = false;
    await this.page.goto(this.origin + FRAME_PATH);
    await this.page.evaluate((w, h) => window.__size(w, h), this.size.width, this.size.height);
    this.frame = await (await this.page.$("#app")).contentFrame();
  }

  async goto(url, { wait = true } = {}) {
    if (!url.startsWith(this.origin + "/")) {
      this.top = true;
      await this.page.goto(url);
      this.frame = this.page.mainFrame();
      return;
    }
    if (this.top) await this.frameDocument();
    if (wait) await this.page.evaluate((u) => window.__load(u), url);
    else await this.page.evaluate((u) => Boolean(window.__load(u)), url);
  }

  async reload() {
    if (this.top) await this.page.reload();
    else await this.page.evaluate(() => window.__reload());
  }

  evaluate(fn, ...args) {
    return this.frame.evaluate(callSource(fn, args));
  }

  async click(selector) {
    await this.evaluate(stableBox, selector);
    return this.frame.click(selector);
  }

  type(selector, text) {
    return this.frame.type(selector, text);
  }

  async press(selector, key) {
    await this.frame.focus(selector);
    const keys = puppeteerKeys(key);
    for (const k of keys.slice(0, -1)) await this.page.keyboard.down(k);
    await this.page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse()) await this.page.keyboard.up(k);
  }

  async setSize(width, height) {
    this.size = { width, height };
    await this.page.setViewport({ width, height });
    if (!this.top) await this.page.evaluate((w, h) => window.__size(w, h), width, height);
  }

  async screenshot(file) {
    if (this.top) await this.page.screenshot({ path: file });
    else await (await this.page.$("#app")).screenshot({ path: file });
  }

  // Chromium only: cuts or restores the network, the page's service worker's
  // fetches too.
  setOffline(on) {
    return this.engine === "chromium" ? this.page.setOfflineMode(on) : super.setOffline();
  }

  // Chromium only: a slow line for every later load of this page.
  throttle({ kbps, latencyMs }) {
    if (this.engine !== "chromium") return super.throttle();
    const bytesPerSecond = (kbps * 1000) / 8;
    return this.page.emulateNetworkConditions({ download: bytesPerSecond, upload: bytesPerSecond, latency: latencyMs });
  }

  errors() {
    return this.pageErrors.slice();
  }

  close() {
    return this.context.close();
  }
}

async function launchPuppeteer(engine, options) {
  const puppeteer = require("puppeteer-core");
  const firefox = async (prefs) => puppeteer.launch({
    browser: "firefox", executablePath: findOnPath("firefox-esr"), headless: true,
    debuggingPort: await freePort(options.ports), extraPrefsFirefox: prefs,
  });
  const browser = await (engine === "chromium"
    // As root (a container), Chromium starts only without its sandbox.
    ? puppeteer.launch({ browser: "chrome", executablePath: findOnPath("chromium"), headless: true, args: ["--no-sandbox"] })
    : firefox({}));
  // Firefox's dark browser, started once, at the first dark page.
  let darkBrowser = null;
  const browserFor = (dark) => {
    if (!dark || engine === "chromium") return browser;
    if (darkBrowser === null) darkBrowser = firefox({ "ui.systemUsesDarkTheme": 1 });
    return darkBrowser;
  };
  return {
    newPage: async (origin, size) => PuppeteerPage.open(engine, await browserFor(size.dark), origin, size),
    close: async () => {
      if (darkBrowser !== null) await (await darkBrowser).close();
      await browser.close();
    },
  };
}

// --- WebKit: WebKitWebDriver and MiniBrowser on Xvfb -----------------------

function miniBrowser() {
  const r = spawnSync("dpkg", ["-L", "libwebkit2gtk-4.1-0"], { encoding: "utf8" });
  const found = (r.stdout || "").split("\n").find((f) => f.endsWith("/MiniBrowser"));
  if (!found) throw new Error("no MiniBrowser in libwebkit2gtk-4.1-0");
  return found;
}

// Starts Xvfb on a display it picks itself; resolves to [process, ":N"].
// One that exits or names no display within TIMEOUT_MS is ended, and the
// error carries the end of what it wrote to its standard error.
function startXvfbOnce() {
  return new Promise((resolve, reject) => {
    const x = started(spawn(findOnPath("Xvfb"), ["-displayfd", "3", "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                          { stdio: ["ignore", "ignore", "pipe", "pipe"] }));
    let out = "";
    let err = "";
    const fail = (why) => {
      clearTimeout(timer);
      x.kill();
      reject(new Error(`Xvfb ${why}${err.trim() === "" ? "" : `: ${err.trim().slice(-1000)}`}`));
    };
    const timer = setTimeout(() => fail(`named no display in ${TIMEOUT_MS / 1000} s`), TIMEOUT_MS);
    x.once("error", (e) => fail(String(e)));
    x.once("exit", (code, signal) => fail(`exited with ${code === null ? signal : code}`));
    x.stdio[2].on("data", (d) => {
      err = (err + d).slice(-4000);
    });
    x.stdio[3].on("data", (d) => {
      out += d;
      if (out.includes("\n")) {
        clearTimeout(timer);
        resolve([x, ":" + out.trim()]);
      }
    });
  });
}

// Xvfb, a second and a third time if it fails to start: the error of each
// try is kept in the last one's.
async function startXvfb() {
  const errors = [];
  for (let attempt = 1; attempt <= 3; ++attempt) {
    try {
      return await startXvfbOnce();
    } catch (e) {
      errors.push(`try ${attempt}: ${e.message}`);
      await sleep(500);
    }
  }
  throw new Error(`Xvfb did not start: ${errors.join("; ")}`);
}

async function waitForPort(port) {
  const until = Date.now() + TIMEOUT_MS;
  for (;;) {
    const open = await new Promise((resolve) => {
      const s = net.connect(port, "127.0.0.1", () => s.end(() => resolve(true)));
      s.once("error", () => resolve(false));
    });
    if (open) return;
    if (Date.now() > until) throw new Error(`nothing listens on ${port}`);
    await sleep(50);
  }
}

const seleniumKey = (Key, key) => {
  const names = { Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Control: Key.CONTROL, Shift: Key.SHIFT,
                  Backspace: Key.BACK_SPACE };
  const parts = key.split("+").map((k) => names[k] || k);
  return parts.length === 1 ? parts[0] : Key.chord(...parts);
};

class WebKitPage extends BasePage {
  static async open(webkit, origin, { width, height, fresh, dark }) {
    const self = new WebKitPage();
    self.engine = "webkit";
    self.origin = origin;
    self.webkit = webkit;
    self.own = fresh || dark ? await webkit.session({ dark }) : null;
    self.driver = self.own || (await webkit.shared());
    if (!self.own) {
      try {
        await self.driver.switchTo().newWindow("window");
      } catch {
        // The shared MiniBrowser has gone (it can crash under load): the
        // pages after it get a new one rather than all failing.
        self.driver = await webkit.shared(true);
        await self.driver.switchTo().newWindow("window");
      }
    }
    self.handle = await self.driver.getWindowHandle();
    self.size = { width, height };
    await self.fitWindow();
    await self.frameDocument();
    self.top = false;
    return self;
  }

  // Loads the frame page at the top and steps into its iframe.
  async frameDocument() {
    await this.driver.get(this.origin + FRAME_PATH);
    await this.driver.executeScript("return window.__size(arguments[0], arguments[1])", this.size.width,
                                    this.size.height);
    await this.enterFrame();
  }

  async enterFrame() {
    const { By } = webkitSelenium();
    await this.driver.switchTo().frame(await this.driver.findElement(By.id("app")));
  }

  // The window a little larger than the frame (never under MiniBrowser's
  // least width).
  fitWindow() {
    const { width, height } = this.size;
    return this.driver.manage().window().setRect({ x: 0, y: 0, width: Math.max(width, 500) + 20, height: height + 120 });
  }

  async topScript(source, ...args) {
    await this.driver.switchTo().defaultContent();
    try {
      return await this.driver.executeScript(source, ...args);
    } finally {
      if (!this.top) await this.enterFrame();
    }
  }

  async goto(url, { wait = true } = {}) {
    const top = !url.startsWith(this.origin + "/");
    if (top) {
      this.top = true;
      await this.driver.switchTo().defaultContent();
      await this.driver.get(url);
    } else {
      if (this.top) {
        this.top = false;
        await this.frameDocument();
      }
      await this.topScript(wait ? "return window.__load(arguments[0])" : "return Boolean(window.__load(arguments[0]))", url);
    }
    if (wait) await this.evaluate(watchErrors);
  }

  async reload() {
    if (this.top) await this.driver.navigate().refresh();
    else await this.topScript("return window.__reload()");
    await this.evaluate(watchErrors);
  }

  evaluate(fn, ...args) {
    return this.driver.executeScript(`return ${callSource(fn, args)};`);
  }

  async element(selector) {
    const { By } = webkitSelenium();
    return this.driver.findElement(By.css(selector));
  }

  async click(selector) {
    await this.evaluate(stableBox, selector);
    await (await this.element(selector)).click();
  }

  async type(selector, text) {
    const el = await this.element(selector);
    for (const ch of text) await el.sendKeys(ch);
  }

  async press(selector, key) {
    const { Key } = webkitSelenium();
    await (await this.element(selector)).sendKeys(seleniumKey(Key, key));
  }

  async setSize(width, height) {
    this.size = { width, height };
    await this.fitWindow();
    if (!this.top) await this.topScript("return window.__size(arguments[0], arguments[1])", width, height);
  }

  async screenshot(file) {
    await this.driver.switchTo().defaultContent();
    const png = await this.driver.takeScreenshot();
    fs.writeFileSync(file, Buffer.from(png, "base64"));
    if (!this.top) await this.enterFrame();
  }

  async errors() {
    try {
      return (await this.evaluate(() => window.__errors || [])) || [];
    } catch {
      return [];
    }
  }

  async close() {
    if (this.own) {
      await this.own.quit();
    } else {
      await this.driver.close();
      const handles = await this.driver.getAllWindowHandles();
      await this.driver.switchTo().window(handles[0]);
    }
  }
}

const webkitSelenium = () => require("selenium-webdriver");

// One WebKitWebDriver, which holds one session at a time, and its session:
// a MiniBrowser of its own with its own ephemeral storage (dark: one that
// prefers a dark theme, which its pages see as a dark device).
async function webkitSession(display, ports, { dark } = {}) {
  const { Builder } = webkitSelenium();
  const port = await freePort(ports);
  const driverProcess = started(spawn(findOnPath("WebKitWebDriver"), [`--port=${port}`, "--host=local"],
                                      { env: { ...process.env, DISPLAY: display }, stdio: "ignore" }));
  try {
    await waitForPort(port);
    const capabilities = {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary: miniBrowser(), args: ["--automation", ...(dark ? ["--dark-mode"] : [])] },
    };
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities)
      .build();
    const quit = driver.quit.bind(driver);
    driver.quit = async () => {
      await quit().catch(() => {});
      driverProcess.kill();
    };
    return driver;
  } catch (e) {
    driverProcess.kill();
    throw e;
  }
}

async function launchWebKit(options) {
  const [xvfb, display] = await startXvfb();
  let shared = null;
  const webkit = {
    session: (o) => webkitSession(display, options.ports, o),
    // One session for the ordinary pages, each page a window of it; its first
    // window stays open so that the session lives on between pages. (A
    // background tab would take no screenshot.)
    shared: async (renew) => {
      if (renew && shared !== null) {
        await shared.quit();
        shared = null;
      }
      if (shared === null) shared = await webkitSession(display, options.ports);
      return shared;
    },
  };
  return {
    newPage: (origin, size) => WebKitPage.open(webkit, origin, size),
    close: async () => {
      if (shared !== null) await shared.quit();
      xvfb.kill();
    },
  };
}

// --- the one entry point ----------------------------------------------------

const ENGINES = {
  chromium: (options) => launchPuppeteer("chromium", options),
  firefox: (options) => launchPuppeteer("firefox", options),
  webkit: launchWebKit,
};

// options: { origin: "http://127.0.0.1:PORT" (the test server, which must
// serve FRAME_PAGE at FRAME_PATH), ports: "18100-18199" }
async function launch(engine, options) {
  if (!ENGINES[engine]) throw new Error(`unknown engine ${engine}`);
  const launched = await ENGINES[engine](options);
  return {
    name: engine,
    newPage: ({ width, height, fresh, dark } = {}) => launched.newPage(options.origin,
      { width: width || 390, height: height || 844, fresh, dark }),
    close: launched.close,
  };
}

module.exports = { launch, freePort, FRAME_PATH, FRAME_PAGE, ENGINES: Object.keys(ENGINES) };
