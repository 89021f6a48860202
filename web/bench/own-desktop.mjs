// The own-system page against the desktop command line on the same system, side by side in one
// run (figures, not tests): Решить with the system's own settings to the table written, against
// `quorvane --system FILE --errors`; with --study, the page's convergence study on
// navigator.hardwareConcurrency workers against `quorvane --system FILE --study` (the first
// study after its tab opens printed apart, the median of the later ones compared). Build the site
// (scripts/web.sh --build) and the desktop program (build/src/app/Quorvane) first, then:
//   cd web && node bench/own-desktop.mjs [RUNS] [--system FILE] [--study] [--site DIR]
// FILE is data/systems/lorenz.txt by default; the times are medians of RUNS (5), the page's and
// the command line's runs alternating.
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { serveSite, launch } from "../tests/harness.mjs";
import { root } from "../tests/paths.mjs";

const args = process.argv.slice(2);
const option = (name, otherwise) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : otherwise;
};
const runs = Number(args.find((a, i) => /^\d+$/.test(a) && !args[i - 1]?.startsWith("--")) || 5);
const system = path.resolve(option("--system", path.join(root, "data/systems/lorenz.txt")));
const siteDir = option("--site");
const withStudy = args.includes("--study");
const desktop = process.env.QUORVANE ?? path.join(root, "build/src/app/Quorvane");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The whole process, as a student at the command line waits for it.
function timeDesktop(extra) {
  const start = performance.now();
  execFileSync(desktop, ["--system", system, ...extra], { stdio: ["ignore", "ignore", "inherit"] });
  return performance.now() - start;
}

// From the click to the page idle again (the table written or the study drawn).
function clickToIdle(page, button) {
  return page.evaluate((id) => new Promise((resolve) => {
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (document.body.dataset.state !== "idle") return;
      observer.disconnect();
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { attributes: true, attributeFilter: ["data-state"] });
    document.getElementById(id).click();
  }), button);
}

const server = await serveSite(siteDir ? path.resolve(siteDir) : undefined);
const browser = await launch();
try {
  const context = await browser.newContext({ locale: "ru-RU", viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(server.url + "own.html");
  await page.waitForSelector("body[data-ready='true']");
  await page.getByRole("textbox", { name: "Текст системы" }).fill(fs.readFileSync(system, "utf8"));
  const name = path.basename(system);

  // One run of each first: the browser optimises the engine's code as it runs.
  await clickToIdle(page, "solve");
  timeDesktop(["--errors"]);
  const onPage = [], atDesktop = [];
  for (let run = 0; run < runs; run++) {
    onPage.push(await clickToIdle(page, "solve"));
    atDesktop.push(timeDesktop(["--errors"]));
  }
  const [p, d] = [median(onPage), median(atDesktop)];
  console.log(`${name}: Решить ${p.toFixed(0)} ms on the page, quorvane --errors ${d.toFixed(0)} ms: ` +
    `${(p / d).toFixed(2)}x (medians of ${runs})`);

  if (withStudy) {
    await page.getByRole("tab", { name: "Сходимость" }).click();
    const cores = await page.evaluate(() => navigator.hardwareConcurrency);
    // The first study two seconds after the tab opens, as a student who reads it first waits
    // for it; then the later ones, alternating with the command line's.
    await page.waitForTimeout(2000);
    await clickToIdle(page, "study");
    const first = await page.evaluate(() => Number(document.body.dataset.lastStudyMs));
    console.log(`${name}: the first study ${(first / 1000).toFixed(2)} s on the page (${cores} workers)`);
    const studyPage = [], studyDesktop = [];
    for (let run = 0; run < runs; run++) {
      await clickToIdle(page, "study");
      studyPage.push(await page.evaluate(() => Number(document.body.dataset.lastStudyMs)));
      studyDesktop.push(timeDesktop(["--study"]));
    }
    const [sp, sd] = [median(studyPage), median(studyDesktop)];
    console.log(`${name}: the study ${(sp / 1000).toFixed(2)} s on the page (${cores} workers), ` +
      `quorvane --study ${(sd / 1000).toFixed(2)} s: ${(sp / sd).toFixed(2)}x (medians of ${runs})`);
  }
  await context.close();
} finally {
  await browser.close();
  server.close();
}
