// The page's small helpers on the DOM: an element by its id, its text put
// (the element, or its id), a listener (on an element, or a click on the
// element of that id), a new element (its text and class, if given), and a
// file handed to the browser to save.
export const $ = (id) => document.getElementById(id);

export const putText = (el, text) => {
  el.textContent = text;
};
export const setText = (id, text) => putText($(id), text);
export const on = (target, type, fn) => target.addEventListener(type, fn);
export const onClick = (id, fn) => on($(id), "click", fn);

export function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

// The type of a file saved in Shift_JIS.
export const SHIFT_JIS_TEXT = "text/plain;charset=Shift_JIS";

export function download(bytes, type, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
