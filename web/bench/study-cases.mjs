// The convergence study's cases one after another in WebAssembly under Node, each timed, as a
// worker of the page runs them (the reference computed once first): where the study's time goes.
// Usage, after a build: node bench/study-cases.mjs [FILE]   (FILE data/systems/builtin.txt)
import fs from "node:fs";
import path from "node:path";
import { root, site as builtSite } from "../tests/paths.mjs";
import { loadEngine } from "../tests/load-engine.mjs";

const file = path.resolve(process.argv[2] ?? path.join(root, "data/systems/builtin.txt"));
const site = path.resolve(process.env.SITE ?? builtSite);
const engine = await loadEngine(site);
engine.setSeparator(",");
const text = fs.readFileSync(file, "utf8");
const boxes = engine.checkOwnText(text).boxes;
let start = performance.now();
engine.runStudyCase(text, boxes, 0);
const first = performance.now() - start;
const times = [];
for (let i = 0; i < engine.studyCaseCount(); ++i) {
  start = performance.now();
  const r = engine.runStudyCase(text, boxes, i);
  times.push([performance.now() - start, i, r.passes]);
}
const total = times.reduce((sum, [ms]) => sum + ms, 0);
times.sort((a, b) => b[0] - a[0]);
console.log(`${path.basename(file)}: reference and case 0 ${first.toFixed(0)} ms; ${times.length} cases ` +
  `${total.toFixed(0)} ms in all; the longest: ` +
  times.slice(0, 5).map(([ms, i, p]) => `case ${i} ${ms.toFixed(0)} ms (${p} passes)`).join(", "));
