// The engine off the page's thread. One worker runs the Go! runs, another the portrait's
// clicks; a run is cancelled by ending its worker, so the engine never has to look for it.
"use strict";
importScripts("engine.js");

const engineReady = QuorvaneEngine();

function goRun(engine, eps, hmin) {
  const error = engine.go(eps, hmin,
    (n, y, z, w) => postMessage({ type: "interval", n, y, z, w }),
    () => performance.now(),
    (text, done) => postMessage({ type: "progress", done, text }));
  postMessage({ type: "end", error });
}

// The portrait as it is computed: the pixels set since the last message about every frame
// (16 ms), then the end with the error box's text, if any.
function portrait(engine) {
  const error = engine.portraitDrawing((pairs) => {
    const copy = pairs.slice();
    postMessage({ type: "pixels", pairs: copy }, [copy.buffer]);
  }, () => performance.now(), 16);
  postMessage({ type: "portrait", error });
}

onmessage = async (event) => {
  const engine = await engineReady;
  const message = event.data;
  switch (message.type) {
    case "init": {
      const separator = engine.setSeparator(message.separator);
      postMessage({ type: "ready", separator, example: engine.exampleText(), help: engine.helpPage() });
      if (message.warmUp) engine.warmUp();
      break;
    }
    case "go":
      goRun(engine, message.eps, message.hmin);
      break;
    case "portrait":
      portrait(engine);
      break;
  }
};
