// Pictures of the page in headless Chromium: by default the README's, the main window after Go!
// with the phase portrait window behind it. Build first (scripts/web.sh --build), then:
//   cd web && node tools/screenshot.mjs [OUT.png] [CLIENT.png]   (default ../docs/screenshots/web.png)
//   node tools/screenshot.mjs OUT.png --size 390x844 --phone --dark --then help|example|portrait
// --size the window in CSS pixels, --phone a touch screen at 3 device pixels per CSS pixel, --dark
// the dark colour scheme, --then what is done after Go!: the help, the example window, or a
// click in the portrait; --full the whole page rather than the screen.
import path from "node:path";
import { serveSite, launch, openPage } from "../tests/harness.mjs";
import { root } from "../tests/paths.mjs";

const args = process.argv.slice(2);
const flag = (name) => args.includes(name);
const option = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : undefined);
const files = args.filter((a, i) => !a.startsWith("--") && !(i > 0 && ["--size", "--then"].includes(args[i - 1])));
const out = files[0] || path.join(root, "docs/screenshots/web.png");
const [width, height] = (option("--size") || "760x520").split("x").map(Number);
const phone = flag("--phone");

const server = await serveSite();
const browser = await launch();
try {
  const { page } = await openPage(browser, server.url, {
    viewport: { width, height },
    ...(phone ? { deviceScaleFactor: 3, isMobile: true, hasTouch: true } : {}),
    ...(flag("--dark") ? { colorScheme: "dark" } : {}),
  });
  await page.click("#bitbtn1");
  await page.waitForSelector("body[data-state='idle']");
  const then = option("--then");
  if (then === "help") {
    await page.keyboard.press("F1");
    await page.locator("#help").waitFor();
  } else if (then === "example") {
    await page.click("#bitbtn4");
    await page.locator("#form3").waitFor();
  } else if (then === "portrait") {
    await page.click("#bitbtn2");
    await page.click("#canvas5");
    await page.waitForSelector("body[data-portrait='1']");
  }
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: out, fullPage: flag("--full") });
  if (files[1]) await page.locator("#form1 .client").screenshot({ path: files[1] });
  console.log(`Wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
