// Measures the own-system page in headless Chromium (figures, not tests): a Решить click on the
// built-in system at the defaults (101 points) to its table written, and to the next frame
// painted, with the table shown and with the curves shown. Build first (scripts/web.sh
// --build), then: cd web && node bench/own-speed.mjs [RUNS]; with --study, also the built-in
// system's convergence study at the defaults on navigator.hardwareConcurrency workers.
import { serveSite, launch } from "../tests/harness.mjs";

const runs = Number(process.argv.slice(2).find((a) => /^\d+$/.test(a)) || 9);
const withStudy = process.argv.includes("--study");
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// From the click to the run's end written, and to the frame after it.
function clickToIdle(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (document.body.dataset.state !== "idle") return;
      observer.disconnect();
      const written = performance.now() - start;
      requestAnimationFrame(() => setTimeout(() => resolve([written, performance.now() - start]), 0));
    });
    observer.observe(document.body, { attributes: true, attributeFilter: ["data-state"] });
    document.getElementById("solve").click();
  }));
}

const server = await serveSite();
const browser = await launch();
try {
  for (const [tab, width, height] of [["Таблица", 1280, 800], ["Графики от x", 1280, 800], ["Таблица", 390, 844]]) {
    const context = await browser.newContext({ locale: "ru-RU", viewport: { width, height } });
    const page = await context.newPage();
    await page.goto(server.url + "own.html");
    await page.waitForSelector("body[data-ready='true']");
    await page.getByRole("tab", { name: tab }).click();
    const written = [], painted = [];
    for (let run = 0; run < runs; run++) {
      const [w, p] = await clickToIdle(page);
      written.push(w);
      painted.push(p);
    }
    console.log(`${tab}, ${width}x${height}: Решить to the table written ${median(written).toFixed(0)} ms, ` +
      `to the frame painted ${median(painted).toFixed(0)} ms (median of ${runs}; first ${painted[0].toFixed(0)} ms, ` +
      `slowest ${Math.max(...painted).toFixed(0)} ms)`);
    await context.close();
  }
  if (withStudy) {
    const context = await browser.newContext({ locale: "ru-RU", viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    await page.goto(server.url + "own.html");
    await page.waitForSelector("body[data-ready='true']");
    await page.getByRole("tab", { name: "Сходимость" }).click();
    const cores = await page.evaluate(() => navigator.hardwareConcurrency);
    await page.getByRole("button", { name: "Исследовать сходимость" }).click();
    await page.waitForSelector("body[data-state='idle']", { timeout: 600000 });
    const ms = await page.evaluate(() => Number(document.body.dataset.lastStudyMs));
    console.log(`Study of the built-in system on ${cores} workers: ${(ms / 1000).toFixed(1)} s`);
    await page.screenshot({ path: "/tmp/own-study.png", fullPage: true });
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
