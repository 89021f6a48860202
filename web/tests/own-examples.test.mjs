// The own-system page's list of examples names each as the desktop's menu Примеры does: by the
// example's first line (OwnExampleName), not by its file's name.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { root, site } from "./paths.mjs";
import { loadEngine } from "./load-engine.mjs";

const engine = await loadEngine(site);

test("every shipped example is offered by its Russian name", () => {
  const page = fs.readFileSync(path.join(site, "own.html"), "utf8");
  const offered = [...page.matchAll(/<option value="systems\/([^"]+)">([^<]*)<\/option>/g)]
    .map(([, file, label]) => [file, label.replace(/&amp;/g, "&").replace(/&quot;/g, '"').replace(/&lt;/g, "<")]);
  const shipped = fs.readdirSync(path.join(root, "data/systems")).filter((f) => f.endsWith(".txt")).sort();
  assert.deepEqual(offered.map(([file]) => file), shipped);
  for (const [file, label] of offered) {
    const name = engine.ownExampleName(fs.readFileSync(path.join(root, "data/systems", file), "utf8"));
    assert.equal(label, name, file);
    assert.match(label, /[А-Яа-яЁё]/, file);
  }
});
