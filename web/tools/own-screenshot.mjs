// Pictures of the own-system page after Решить, in headless Chromium. Build first
// (scripts/web.sh --build), then:
//   cd web && node tools/own-screenshot.mjs OUT_PREFIX [WIDTHxHEIGHT ...]
// writes OUT_PREFIX-WIDTHxHEIGHT-table.png, -curves.png and -phase.png for each size
// (default 390x844 and 1280x800; a width under 500 is shown as a phone).
import { serveSite, launch } from "../tests/harness.mjs";

const [prefix = "/tmp/own", ...sizes] = process.argv.slice(2);
const server = await serveSite();
const browser = await launch();
try {
  for (const size of sizes.length ? sizes : ["390x844", "1280x800"]) {
    const [width, height] = size.split("x").map(Number);
    const phone = width < 500;
    const context = await browser.newContext({ locale: "ru-RU", viewport: { width, height },
      deviceScaleFactor: phone ? 2 : 1, isMobile: phone, hasTouch: phone });
    const page = await context.newPage();
    page.on("pageerror", (e) => console.error(String(e)));
    await page.goto(server.url + "own.html");
    await page.waitForSelector("body[data-ready='true']");
    await page.getByRole("button", { name: "Решить" }).click();
    await page.waitForSelector("body[data-state='idle']");
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${prefix}-${size}-table.png`, fullPage: true });
    for (const [tab, name] of [["Графики от x", "curves"], ["Фазовая плоскость", "phase"]]) {
      await page.getByRole("tab", { name: tab }).click();
      await page.getByRole("tab", { name: tab }).scrollIntoViewIfNeeded();
      await page.screenshot({ path: `${prefix}-${size}-${name}.png`, fullPage: true });
    }
    console.log(`${size}: ${await page.evaluate(() => [document.body.dataset.lastRunMs, document.documentElement.scrollWidth])}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
