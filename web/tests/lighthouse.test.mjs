// Lighthouse's accessibility and best practices, with the mobile and the desktop presets: every
// audit that counts passes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite } from "./harness.mjs";
import { lighthouseReport, failedAudits } from "./lighthouse-run.mjs";

let server;
before(async () => { server = await serveSite(); });
after(() => server?.close());

for (const preset of ["mobile", "desktop"]) {
  test(`Lighthouse, ${preset}: accessibility 100 and best practices 100`, async () => {
    const report = await lighthouseReport(server.url, preset);
    const scores = Object.fromEntries(Object.entries(report.categories).map(([id, c]) => [id, c.score]));
    assert.deepEqual({ scores, failed: failedAudits(report) },
      { scores: { "accessibility": 1, "best-practices": 1 }, failed: [] });
  });
}
