// Two versions of the site published one after the other: while a page of the first is open,
// that page, a Go! worker started anew after Отмена, and any other page opened meanwhile all
// get the first version's files; the second takes over once no page of the first is open.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { golden } from "./golden.mjs";
import { serveSite, launch } from "./harness.mjs";
import { site } from "./paths.mjs";

// Publishes version "second" over the folder: another engine worker (a line added) and a
// service worker with another version, as a new build would give.
function publishSecond(dir) {
  fs.appendFileSync(path.join(dir, "engine-worker.js"), "\n// the second version\n");
  const sw = path.join(dir, "sw.js");
  fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/const VERSION = "[^"]*";/, 'const VERSION = "second";'));
}

// Which version of the engine worker the page's service worker serves it.
const workerVersion = (page) => page.evaluate(async () =>
  ((await (await fetch("engine-worker.js")).text()).includes("the second version") ? "second" : "first"));

// The service worker of the second version, as the browser runs it.
async function secondWorker(context) {
  for (;;) {
    for (const worker of context.serviceWorkers()) {
      if (await worker.evaluate(() => VERSION).catch(() => "") === "second") return worker;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const controlled = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve));
  }
});

test("a new version takes over only when no page of the old one is open", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorvane-site-"));
  fs.cpSync(site, dir, { recursive: true });
  const server = await serveSite(dir);
  const browser = await launch();
  try {
    const context = await browser.newContext({ locale: "ru-RU" });
    const first = await context.newPage();
    await first.goto(server.url);
    await first.waitForSelector("body[data-ready='true']");
    await controlled(first);
    assert.equal(await workerVersion(first), "first");

    publishSecond(dir);
    // The open page looks for an update (as a browser does now and then): the second version
    // installs and waits.
    await first.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const incoming = registration.installing || registration.waiting;
      if (incoming && incoming.state !== "installed") {
        await new Promise((resolve) => incoming.addEventListener("statechange", () => {
          if (incoming.state === "installed") resolve();
        }));
      }
    });
    assert.equal(await first.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration()).waiting)), true);

    // The old page's new Go! worker after Отмена is the old one's, and still runs.
    await first.fill("#edit1", "1");
    await first.fill("#edit2", "0");
    await first.click("#bitbtn1");
    await first.getByRole("dialog", { name: "Расчёт" }).waitFor();
    await first.getByRole("button", { name: "Отмена" }).click();
    await first.waitForSelector("body[data-state='idle']");
    assert.equal(await workerVersion(first), "first");
    await first.fill("#edit1", "0,000001");
    await first.fill("#edit2", "0,001");
    await first.click("#bitbtn1");
    await first.waitForSelector("body[data-state='idle']");
    assert.equal((await first.inputValue("#memo1")).split("\n")[0], `y(1)=${golden("go.row.1").split(";")[1]}`);

    // A second page opened meanwhile is of the first version too.
    const another = await context.newPage();
    await another.goto(server.url);
    await another.waitForSelector("body[data-ready='true']");
    assert.equal(await workerVersion(another), "first");

    // No page of the first version open: the second becomes active and serves the next page.
    await first.close();
    await another.close();
    const second = await secondWorker(context);
    while (!(await second.evaluate(() => self.registration.active?.state === "activated" && !self.registration.waiting))) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const next = await context.newPage();
    await next.goto(server.url);
    await next.waitForSelector("body[data-ready='true']");
    assert.equal(await workerVersion(next), "second");
    await context.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
