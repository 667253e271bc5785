// Just enough of a page's DOM for a module's own wiring under node: elements
// with their words, classes, attributes, focus and events, a document that
// makes them and finds them by id, and a window for the resize event. What a
// browser lays out (scrolling, sizes) is plain numbers here.
class FakeElement {
  constructor(tag, doc) {
    this.own = "";
    Object.assign(this, { tag, doc, children: [], attributes: new Map(), listeners: new Map(),
                          className: "", hidden: false, disabled: false, value: "", scrollTop: 0, scrollHeight: 0,
                          clientHeight: 0, selectionStart: 0, selectionEnd: 0 });
  }
  // As in a browser, setting the words replaces what is in the element.
  get textContent() { return this.own + this.children.map((c) => c.textContent).join(""); }
  set textContent(v) { this.own = String(v); this.children = []; }
  get id() { return this.attributes.get("id") ?? ""; }
  set id(v) { this.setAttribute("id", v); }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  removeAttribute(name) { this.attributes.delete(name); }
  appendChild(child) { this.children.push(child); return child; }
  addEventListener(type, fn) { this.listeners.set(type, [...(this.listeners.get(type) || []), fn]); }
  dispatch(type, fields = {}) {
    const event = { type, defaultPrevented: false, preventDefault() { this.defaultPrevented = true; }, ...fields };
    for (const fn of this.listeners.get(type) || []) fn(event);
    return event;
  }
  focus() { this.doc.activeElement = this; }
  select() { this.selectionStart = 0; this.selectionEnd = this.value.length; }
  scrollIntoView() {}
  set innerHTML(v) { this.textContent = v; }
  after(node) { this.doc.placedAfter.push([this, node]); }
}

export function fakeDom() {
  const made = [];
  const classes = new Set();
  const doc = {
    activeElement: null,
    placedAfter: [],
    documentElement: { classList: { toggle: (name, on) => (on ? classes.add(name) : classes.delete(name)), has: (n) => classes.has(n) } },
    createElement(tag) {
      const e = new FakeElement(tag, doc);
      made.push(e);
      return e;
    },
    getElementById(id) {
      const seen = (e) => e.id === id || e.children.some(seen);
      const walk = (list) => {
        for (const e of list) {
          if (e.id === id) return e;
          const inner = walk(e.children);
          if (inner) return inner;
        }
        return null;
      };
      return walk(made.filter(seen));
    },
  };
  const win = new FakeElement("window", doc);
  return { document: doc, window: win, element: (tag = "div") => doc.createElement(tag) };
}
