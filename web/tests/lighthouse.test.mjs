// Lighthouse's accessibility and best practices on both pages, with the mobile and the desktop
// presets: every audit that counts passes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite } from "./harness.mjs";
import { lighthouseReport, failedAudits } from "./lighthouse-run.mjs";

let server;
before(async () => { server = await serveSite(); });
after(() => server?.close());

for (const [page, name] of [["", "the main page"], ["own.html", "the own-system page"]]) {
  for (const preset of ["mobile", "desktop"]) {
    test(`Lighthouse, ${name}, ${preset}: accessibility 100 and best practices 100`, async () => {
      const report = await lighthouseReport(server.url + page, preset);
      const scores = Object.fromEntries(Object.entries(report.categories).map(([id, c]) => [id, c.score]));
      assert.deepEqual({ scores, failed: failedAudits(report) },
        { scores: { "accessibility": 1, "best-practices": 1 }, failed: [] });
    });
  }
}
