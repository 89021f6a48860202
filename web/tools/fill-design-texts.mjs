// Writes the input boxes' design texts and the progress window's title, the shown layer's, into the built page, so that the
// page shows them from its first paint: node fill-design-texts.mjs SITE_DIR
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const site = process.argv[2];
const require = createRequire(import.meta.url);
const QuorvaneEngine = require(path.resolve(site, "engine.js"));
const engine = await QuorvaneEngine({ wasmBinary: fs.readFileSync(path.join(site, "engine.wasm")) });
const escape = (text) => text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
const file = path.join(site, "index.html");
const page = fs.readFileSync(file, "utf8")
  .replace("@DEFAULT_EPS_TEXT@", escape(engine.defaultEpsText))
  .replace("@DEFAULT_HMIN_TEXT@", escape(engine.defaultHMinText))
  .replace("@PROGRESS_CAPTION@", escape(engine.progressCaption))
  .replace("@OWN_WINDOW_TITLE@", escape(engine.ownTexts().OwnWindowTitle));
if (/@[A-Z_]+@/.test(page)) throw new Error("index.html: a design text is left unfilled");
fs.writeFileSync(file, page);
