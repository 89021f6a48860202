// The own-system engine in WebAssembly under Node, as the page's worker calls it: one system's
// run with its own settings (the reference solution for the digits included), timed whole.
// Usage, after a build (scripts/web.sh --build):
//   node bench/own-engine-speed.mjs [RUNS] [FILE] [SITE]   (FILE data/systems/lorenz.txt)
import fs from "node:fs";
import path from "node:path";
import { root, site as builtSite } from "../tests/paths.mjs";
import { loadEngine } from "../tests/load-engine.mjs";

const runs = Number(process.argv[2] ?? 5);
const file = path.resolve(process.argv[3] ?? path.join(root, "data/systems/lorenz.txt"));
const site = path.resolve(process.argv[4] ?? builtSite);
const engine = await loadEngine(site);
engine.setSeparator(",");
const text = fs.readFileSync(file, "utf8");
const boxes = engine.checkOwnText(text).boxes;
const times = [];
let passes = 0;
for (let i = 0; i <= runs; ++i) {
  const start = performance.now();
  const result = engine.solveOwn(text, boxes, false, () => {}, () => {}, () => 0, () => {});
  if (result.error) throw new Error(`the run stopped: ${JSON.stringify(result.error)}`);
  if (i > 0) times.push(performance.now() - start);  // the first warms the engine up
  passes = result.passes;
}
times.sort((a, b) => a - b);
console.log(`${path.basename(file)} under Node ${process.version}: ${passes} passes, ` +
  `median of ${runs} ${times[Math.floor(runs / 2)].toFixed(0)} ms, fastest ${times[0].toFixed(0)} ms`);
