// Lighthouse's accessibility and best-practices scores of the built page, with the mobile and
// the desktop presets, in Debian's Chromium (scripts/web.sh --build first):
//   cd web && node tools/lighthouse.mjs      prints one line per preset and category
import { serveSite } from "../tests/harness.mjs";
import { lighthouseScores } from "../tests/lighthouse-run.mjs";

const server = await serveSite();
try {
  for (const preset of ["mobile", "desktop"]) {
    const scores = await lighthouseScores(server.url, preset);
    for (const [category, score] of Object.entries(scores)) console.log(`${preset} ${category} ${score}`);
  }
} finally {
  server.close();
}
