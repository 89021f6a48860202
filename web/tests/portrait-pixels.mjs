// The page's portrait against the desktop program's picture.
import fs from "node:fs";
import path from "node:path";
import { referenceDir } from "./reference.mjs";

// The portrait canvas's pixels against the reference picture, in the page: the count of
// differing pixels and the count of drawn (non-background) pixels.
export async function compareWithReference(page) {
  const png = fs.readFileSync(path.join(referenceDir, "portrait.png")).toString("base64");
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob(),
      { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const reference = new OffscreenCanvas(630, 423).getContext("2d");
    reference.drawImage(image, 0, 0);
    const want = reference.getImageData(0, 0, 630, 423).data;
    const have = document.getElementById("canvas5").getContext("2d").getImageData(0, 0, 630, 423).data;
    let differing = 0;
    let drawn = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) differing++;
      if (have[i] !== want[0] || have[i + 1] !== want[1] || have[i + 2] !== want[2]) drawn++;
    }
    return { differing, drawn };
  }, png);
}
