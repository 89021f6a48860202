// Measures the page in headless Chromium (figures, not tests): load to first paint and to Go!
// usable, a default Go! click to its 303 lines, a portrait click to its first and to all its
// pixels, and the site's size. Build first (scripts/web.sh --build), then: cd web && node bench/measure.mjs [RUNS]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { serveSite, launch, openPage } from "../tests/harness.mjs";
import { site } from "../tests/paths.mjs";

const runs = Number(process.argv[2] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(0)} ms`;

// Time from a click to the page's mark (an attribute of body reaching a value).
function clickToMark(page, selector, attribute, value) {
  return page.evaluate(([selector, attribute, value]) => new Promise((resolve) => {
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (document.body.getAttribute(attribute) !== value) return;
      observer.disconnect();
      const written = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => resolve([written, performance.now() - start]), 0));
    });
    observer.observe(document.body, { attributes: true, attributeFilter: [attribute] });
    const target = document.querySelector(selector);
    if (target.tagName === "CANVAS") {
      const at = { clientX: target.getBoundingClientRect().left + 600, clientY: target.getBoundingClientRect().top + 20, button: 0 };
      target.dispatchEvent(new MouseEvent("mousedown", { ...at, bubbles: true, detail: 1 }));
      target.dispatchEvent(new MouseEvent("mouseup", { ...at, bubbles: true, detail: 1 }));
    } else {
      target.click();
    }
  }), [selector, attribute, value]);
}

const server = await serveSite();
const browser = await launch();
const figures = { paint: [], ready: [], go: [], goFrame: [], portrait: [], portraitFrame: [], portraitFirst: [] };
try {
  for (let run = 0; run < runs; run++) {
    const { page, context } = await openPage(browser, server.url);
    const paint = await page.evaluate(() =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN);
    figures.paint.push(paint);
    figures.ready.push(Number(await page.evaluate(() => document.body.dataset.readyAt)));
    await page.waitForTimeout(300);  // the portrait's worker ready too
    const [go, goFrame] = await clickToMark(page, "#bitbtn1", "data-state", "idle");
    const lines = await page.evaluate(() =>
      ["memo1", "memo2", "memo3"].map((id) => document.getElementById(id).value.split("\n").length - 1)
        .reduce((a, b) => a + b));
    if (lines !== 303) throw new Error(`Go! wrote ${lines} lines`);
    figures.go.push(go);
    figures.goFrame.push(goFrame);
    const [portrait, portraitFrame] = await clickToMark(page, "#canvas5", "data-portrait", "1");
    figures.portrait.push(portrait);
    figures.portraitFrame.push(portraitFrame);
    figures.portraitFirst.push(await page.evaluate(() =>
      Number(document.body.dataset.portraitFirstFrameAt) - Number(document.body.dataset.portraitClickAt)));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

console.log(`Chromium headless, ${runs} fresh pages, medians (min … max):`);
const show = (label, values) =>
  console.log(`  ${label.padEnd(44)} ${ms(median(values)).padStart(8)}   (${ms(Math.min(...values))} … ${ms(Math.max(...values))})`);
show("load to first paint", figures.paint);
show("load to Go! usable (engine ready)", figures.ready);
show("default Go! click to 303 lines written", figures.go);
show("default Go! click to the next frame", figures.goFrame);
show("portrait click to its first pixels shown", figures.portraitFirst);
show("portrait click to all pixels drawn", figures.portrait);
show("portrait click to the next frame", figures.portraitFrame);

// The site's size: every file as served, gzip -9 and brotli (what a host would send).
const groups = new Map();
const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
  entry.isDirectory() ? walk(path.join(dir, entry.name)) : [path.join(dir, entry.name)]);
for (const file of walk(site)) {
  const ext = path.extname(file);
  const group = ext === ".wasm" ? "wasm" : ext === ".js" ? "JavaScript" : ext === ".woff2" ? "fonts"
    : [".html", ".css"].includes(ext) ? "HTML, CSS" : "pictures, manifest, licences";
  const bytes = fs.readFileSync(file);
  const sizes = groups.get(group) || [0, 0, 0];
  sizes[0] += bytes.length;
  sizes[1] += zlib.gzipSync(bytes, { level: 9 }).length;
  sizes[2] += zlib.brotliCompressSync(bytes).length;
  groups.set(group, sizes);
}
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log("\nSite (build-web/site)                        raw        gzip      brotli");
let total = [0, 0, 0];
for (const [group, sizes] of groups) {
  console.log(`  ${group.padEnd(38)} ${sizes.map((n) => kb(n).padStart(10)).join(" ")}`);
  total = total.map((n, i) => n + sizes[i]);
}
console.log(`  ${"whole site".padEnd(38)} ${total.map((n) => kb(n).padStart(10)).join(" ")}`);
