// The page's two small helpers on the DOM: an element by its id, and a file
// handed to the browser to save.
export const $ = (id) => document.getElementById(id);

export function download(bytes, type, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
