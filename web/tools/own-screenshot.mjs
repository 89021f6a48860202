// Pictures of the own-system page after Решить, in headless Chromium. Build first
// (scripts/web.sh --build), then:
//   cd web && node tools/own-screenshot.mjs OUT_PREFIX [WIDTHxHEIGHT ...] [--dark] [--prove] [--example=FILE]
// writes OUT_PREFIX-WIDTHxHEIGHT-table.png, -curves.png, -phase.png, -error.png, -step.png and
// -help.png for each size (default 390x844 and 1280x800; a width under 500 is shown as a phone;
// --dark: the dark theme; --prove: with «Доказать цифры»; --example=lorenz.txt: that example
// solved, else the first text).
import { serveSite, launch } from "../tests/harness.mjs";

const args = process.argv.slice(2);
const dark = args.includes("--dark");
const prove = args.includes("--prove");
const example = (args.find((a) => a.startsWith("--example=")) || "").slice("--example=".length);
const [prefix = "/tmp/own", ...sizes] = args.filter((a) => !a.startsWith("--"));
const server = await serveSite();
const browser = await launch();
try {
  for (const size of sizes.length ? sizes : ["390x844", "1280x800"]) {
    const [width, height] = size.split("x").map(Number);
    const phone = width < 500;
    const context = await browser.newContext({ locale: "ru-RU", viewport: { width, height },
      deviceScaleFactor: phone ? 2 : 1, isMobile: phone, hasTouch: phone, colorScheme: dark ? "dark" : "light" });
    const page = await context.newPage();
    page.on("pageerror", (e) => console.error(String(e)));
    await page.goto(server.url + "own.html");
    await page.waitForSelector("body[data-ready='true']");
    if (example) {
      await page.selectOption("#examples", `systems/${example}`);
      await page.waitForFunction((name) => document.getElementById("editor").value.includes("'") &&
        document.body.dataset.textRead === "true", example);
    }
    if (prove) await page.check("#prove");
    await page.getByRole("button", { name: "Решить" }).click();
    await page.waitForSelector("body[data-state='idle']");
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: `${prefix}-${size}-table.png`, fullPage: true });
    for (const [tab, name] of [["Графики от x", "curves"], ["Фазовая плоскость", "phase"],
      ["Погрешность", "error"], ["Шаг", "step"]]) {
      await page.getByRole("tab", { name: tab }).click();
      await page.getByRole("tab", { name: tab }).scrollIntoViewIfNeeded();
      await page.screenshot({ path: `${prefix}-${size}-${name}.png`, fullPage: true });
    }
    await page.keyboard.press("F1");
    await page.waitForSelector("#help[open]");
    await page.screenshot({ path: `${prefix}-${size}-help.png` });
    await page.keyboard.press("Escape");
    console.log(`${size}: ${await page.evaluate(() => [document.body.dataset.lastRunMs, document.documentElement.scrollWidth])}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
