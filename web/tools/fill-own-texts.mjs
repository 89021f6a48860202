// Writes the own-system page's texts, the shown layer's, into the built page, so that the page
// shows them from its first paint, and lists the example systems:
//   node fill-own-texts.mjs SITE_DIR   (the examples in SITE_DIR/systems/*.txt)
import fs from "node:fs";
import path from "node:path";
import { loadEngine } from "../tests/load-engine.mjs";

const site = process.argv[2];
const engine = await loadEngine(site);
const texts = engine.ownTexts();
// The help is opened at the own-system section: the page the engine gives must have it.
if (!engine.helpPage().includes(`id="${texts.HelpOwnSystemSection}"`)) {
  throw new Error(`the help has no section ${texts.HelpOwnSystemSection}`);
}
const escape = (text) => text.replace(/&/g, "&amp;").replace(/"/g, "&quot;").replace(/</g, "&lt;");
// Each example by its name, as the desktop's menu Примеры shows it (its first line), else its file's.
const exampleName = (f) => engine.ownExampleName(fs.readFileSync(path.join(site, "systems", f), "utf8")) || f;
const examples = fs.readdirSync(path.join(site, "systems")).filter((f) => f.endsWith(".txt")).sort()
  .map((f) => `<option value="systems/${escape(f)}">${escape(exampleName(f))}</option>`).join("");
const file = path.join(site, "own.html");
const page = fs.readFileSync(file, "utf8")
  .replace("@EXAMPLE_OPTIONS@", examples)
  .replace(/@(\w+)@/g, (all, name) => {
    if (typeof texts[name] !== "string") throw new Error(`own.html: no text ${name}`);
    return escape(texts[name]);
  });
fs.writeFileSync(file, page);
