// The README's picture of the page: the main window after Go!, the phase portrait window
// behind it, in headless Chromium. Build first (scripts/web.sh --build), then:
//   cd web && node tools/screenshot.mjs [OUT.png]   (default ../docs/screenshots/web.png)
import path from "node:path";
import { serveSite, launch, openPage } from "../tests/harness.mjs";
import { root } from "../tests/paths.mjs";

const out = process.argv[2] || path.join(root, "docs/screenshots/web.png");
const server = await serveSite();
const browser = await launch();
try {
  const { page } = await openPage(browser, server.url, { viewport: { width: 760, height: 520 } });
  await page.click("#bitbtn1");
  await page.waitForSelector("body[data-state='idle']");
  await page.evaluate(() => document.fonts.ready);
  await page.screenshot({ path: out });
  if (process.argv[3]) await page.locator("#form1 .client").screenshot({ path: process.argv[3] });
  console.log(`Wrote ${out}`);
} finally {
  await browser.close();
  server.close();
}
