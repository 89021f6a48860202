// The engine's speed in WebAssembly under Node: the portrait's call (x = 0 ... 500, accuracy and
// minimum step 0.001, 264,973 passes, each point drawn) timed whole, as the page's worker runs
// it. Usage, after a build (scripts/web.sh --build): node bench/engine-speed.mjs [RUNS]
import { site as builtSite } from "../tests/paths.mjs";
import { loadEngine } from "../tests/load-engine.mjs";

const site = process.env.SITE ?? builtSite;

const PortraitPasses = 264973;  // pinned from the x87 unit by the golden tests
const runs = Number(process.argv[2] ?? 7);
const engine = await loadEngine(site);
engine.warmUp();
const times = [];
for (let i = 0; i < runs; ++i) {
  const start = performance.now();
  const { error } = engine.portrait();
  times.push(performance.now() - start);
  if (error) throw new Error(`the portrait stopped: ${error}`);
}
times.sort((a, b) => a - b);
const show = (ms) => `${ms.toFixed(0)} ms, ${((ms * 1e3) / PortraitPasses).toFixed(2)} µs a pass`;
console.log(`portrait call under Node ${process.version}, ${runs} runs`);
console.log(`  fastest  ${show(times[0])}`);
console.log(`  median   ${show(times[Math.floor(runs / 2)])}`);
