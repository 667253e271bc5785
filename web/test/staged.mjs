// A module of the page as the web build staged it beside the texts module it
// makes (texts.js, from console/texts.txt), for the unit tests of modules
// that show the page's own words: build/web/web/page-modules, next to the
// site (TBK_SITE_DIR, default build/web/web/site). Build the page first.
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const siteDir = path.resolve(process.env.TBK_SITE_DIR || path.join(root, "build/web/web/site"));

export const importStaged = (name) => import(pathToFileURL(path.join(siteDir, "..", "page-modules", name)).href);
