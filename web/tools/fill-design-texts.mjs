// Writes the shown layer's design into the built page, so that the page shows it from its first
// paint: node fill-design-texts.mjs SITE_DIR VERSION
// - the three windows' design (src/lab/WindowDesigns.h): in index.html and the manifest each
//   @Form.field@ (caption, left, top, clientWidth, clientHeight) and @Form.Control@ (that
//   control's text); in style.css, in place of its marker, each window's client size and each
//   control's rectangle;
// - the progress window's and the help's captions, the portrait's tooltip, the version and the
//   own-system page's title for the link to it.
import fs from "node:fs";
import path from "node:path";
import { pageId, clientSize } from "./page-design.mjs";
import { loadEngine } from "../tests/load-engine.mjs";

const site = process.argv[2];
const version = process.argv[3];
if (!version) throw new Error("usage: node fill-design-texts.mjs SITE_DIR VERSION");
const engine = await loadEngine(site);
const escape = (text) => text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
const rem = (px) => (px === 0 ? "0" : `${px / 16}rem`);

const tokens = {
  PROGRESS_CAPTION: engine.progressCaption,
  HELP_CAPTION: engine.helpCaption,
  PORTRAIT_HINT: engine.portraitHint,
  VERSION: version,
  OWN_WINDOW_TITLE: engine.ownTexts().OwnWindowTitle,
};
const rules = [];
for (const win of engine.windowDesigns()) {
  const client = clientSize(win);
  Object.assign(tokens, {
    [`${win.name}.caption`]: win.caption, [`${win.name}.left`]: String(win.left),
    [`${win.name}.top`]: String(win.top), [`${win.name}.clientWidth`]: String(client.width),
    [`${win.name}.clientHeight`]: String(client.height),
  });
  rules.push(`#${pageId(win.name)} .client { width: ${rem(client.width)}; height: ${rem(client.height)}; }`);
  for (const control of win.controls) {
    if (control.text !== undefined) tokens[`${win.name}.${control.name}`] = control.text.replace(/\r\n/g, "\n");
    rules.push(`#${pageId(win.name, control.name)} { left: ${rem(control.left)}; top: ${rem(control.top)}; ` +
      `width: ${rem(control.width)}; height: ${rem(control.height)}; }`);
  }
}

function fill(name, text) {
  const filled = text.replace(/@([A-Za-z0-9_.]+)@/g, (whole, key) => {
    if (!(key in tokens)) throw new Error(`${name}: no design value for ${whole}`);
    return escape(tokens[key]);
  });
  fs.writeFileSync(path.join(site, name), filled);
}
const read = (name) => fs.readFileSync(path.join(site, name), "utf8");
fill("index.html", read("index.html"));
fill("manifest.webmanifest", read("manifest.webmanifest"));
const marker = "/* @WINDOW_DESIGNS@ */";
const style = read("style.css");
if (!style.includes(marker)) throw new Error(`style.css: no ${marker}`);
fs.writeFileSync(path.join(site, "style.css"), style.replace(marker, rules.join("\n")));
