// The desktop program's own output, made by scripts/check-web.sh into build-web/reference/:
// `quorvane --table` rows and messages, and `quorvane --portrait`.
import fs from "node:fs";
import path from "node:path";
import { root } from "./paths.mjs";

export const referenceDir = process.env.QUORVANE_REFERENCE || path.join(root, "build-web/reference");

export function reference(name) {
  return fs.readFileSync(path.join(referenceDir, name), "utf8");
}

// The rows of `quorvane --table` as the three lists' lines: y(1)=..., z(1)=..., w(1)=...
export function tableLines(name) {
  const rows = reference(name).trim().split("\n").slice(1);
  const lists = { y: [], z: [], w: [] };
  for (const row of rows) {
    const [n, y, z, w] = row.split(";");
    lists.y.push(`y(${n})=${y}`);
    lists.z.push(`z(${n})=${z}`);
    lists.w.push(`w(${n})=${w}`);
  }
  return lists;
}

// The message a run ends with: the last line the desktop program's table wrote on standard
// error, without the program's name that starts every line there.
export function message(name) {
  return reference(name).trim().split("\n").pop().replace(/^quorvane: /, "");
}
