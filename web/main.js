// The page's three windows: the main window, the phase portrait and the example, with the
// error box and the progress window. The numbers come from the engine in the workers.
"use strict";

const $ = (id) => document.getElementById(id);

// ---- The decimal separator: the browser's locale, by the desktop's rule (the engine applies
// it: exactly one byte gives that character, anything else the full stop).
function localeSeparator() {
  try {
    const part = new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === "decimal");
    return part ? part.value : "";
  } catch {
    return "";
  }
}
const separatorText = localeSeparator();

// ---- Windows: stacking, activation, moving by the caption.
let topZ = 10;
function bringToFront(win) {
  win.style.zIndex = String(++topZ);
  for (const w of document.querySelectorAll("#desk > .window")) w.classList.toggle("active", w === win);
}
function placeCentred(win) {
  const left = Math.max(0, Math.floor((window.innerWidth - win.offsetWidth) / 2));
  const top = Math.max(0, Math.floor((window.innerHeight - win.offsetHeight) / 2));
  win.style.left = left + "px";
  win.style.top = top + "px";
}
function makeMovable(win) {
  const caption = win.querySelector(".caption");
  caption.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest(".close-box")) return;
    const startX = event.clientX - win.offsetLeft;
    const startY = event.clientY - win.offsetTop;
    caption.setPointerCapture(event.pointerId);
    const move = (e) => {
      win.style.left = Math.max(-win.offsetWidth + 40, e.clientX - startX) + "px";
      win.style.top = Math.max(0, e.clientY - startY) + "px";
    };
    const up = () => {
      caption.removeEventListener("pointermove", move);
      caption.removeEventListener("pointerup", up);
      caption.removeEventListener("pointercancel", up);
    };
    caption.addEventListener("pointermove", move);
    caption.addEventListener("pointerup", up);
    caption.addEventListener("pointercancel", up);
    event.preventDefault();
  });
}
for (const win of document.querySelectorAll(".window")) {
  makeMovable(win);
  if (win.parentElement.id === "desk") win.addEventListener("pointerdown", () => bringToFront(win), true);
}

// ---- Lists: the room for the text is the desktop's whatever width this browser gives the
// scroll bar (none where it lays over the text): the padding at the right makes up the
// difference from the desktop's 14 px.
// difference from the desktop's 14 px. A list not shown yet is fitted when it shows.
const desktopScrollBarWidth = 14;
function fitListRoom(memo) {
  if (memo.dataset.fitted || memo.offsetWidth === 0) return;
  memo.dataset.fitted = "true";
  const style = getComputedStyle(memo);
  const frame = parseFloat(style.borderLeftWidth) + parseFloat(style.borderRightWidth);
  const bar = memo.offsetWidth - frame - memo.clientWidth;
  if (bar !== desktopScrollBarWidth) {
    memo.style.paddingRight = `${parseFloat(style.paddingRight) + desktopScrollBarWidth - bar}px`;
  }
  // The margin above the text stays blank whatever the scrolling, as on the desktop, where a
  // row scrolled up out of the text's room is not shown in the margin.
  const margin = document.createElement("div");
  margin.className = "memo-top-margin";
  margin.setAttribute("aria-hidden", "true");
  margin.style.left = `${memo.offsetLeft + parseFloat(style.borderLeftWidth)}px`;
  margin.style.top = `${memo.offsetTop + parseFloat(style.borderTopWidth)}px`;
  margin.style.width = `${memo.clientWidth}px`;
  margin.style.height = style.paddingTop;
  memo.after(margin);
}
document.querySelectorAll(".memo").forEach(fitListRoom);

// Each write appends one line at the empty last line, leaves the caret after it and
// scrolls to it. Lines that arrive within one frame are written together.
const pendingLines = new Map();
let linesFrame = 0;
function appendLine(memo, line) {
  pendingLines.set(memo, (pendingLines.get(memo) || "") + line.replace(/\r\n/g, "\n"));
  if (!linesFrame) linesFrame = requestAnimationFrame(flushLines);
}
function flushLines() {
  if (linesFrame) cancelAnimationFrame(linesFrame);
  linesFrame = 0;
  for (const [memo, text] of pendingLines) {
    const end = memo.value.length;
    memo.setRangeText(text, end, end, "end");
    memo.scrollTop = memo.scrollHeight;
  }
  pendingLines.clear();
}

// ---- The engine's workers. A cancelled run ends its worker; a fresh one takes its place.
let example = null;
function startWorker(onReady, { warmUp = false } = {}) {
  const worker = new Worker("engine-worker.js");
  worker.addEventListener("message", function ready(event) {
    if (event.data.type !== "ready") return;
    worker.removeEventListener("message", ready);
    if (onReady) onReady(event.data);
  });
  worker.postMessage({ type: "init", separator: separatorText, warmUp });
  return worker;
}

let goWorker = null;
let goReady = null;
function newGoWorker() {
  goReady = new Promise((resolve) => {
    goWorker = startWorker((data) => {
      if (example === null) fillExample(data.example);
      resolve();
    });
  });
}
newGoWorker();
let portraitWorker = startWorker(null, { warmUp: true });

// ---- Error box: caption "Quorvane", the stop icon, OK. Enter or Escape closes it.
const errorBox = $("errorbox");
let errorBoxClosed = null;
function showError(text) {
  $("errorbox-text").textContent = text;
  errorBox.showModal();
  placeCentred(errorBox);
  $("errorbox-ok").focus();
  return new Promise((resolve) => { errorBoxClosed = resolve; });
}
$("errorbox-ok").addEventListener("click", () => errorBox.close());
errorBox.addEventListener("close", () => {
  if (errorBoxClosed) errorBoxClosed();
  errorBoxClosed = null;
});

// ---- Go!
const memos = [$("memo1"), $("memo2"), $("memo3")];
const form1 = $("form1");
const form5 = $("form5");
const progress = $("progress");
let run = null;  // the Go! run under way

function clearLists() {
  pendingLines.clear();
  for (const memo of memos) memo.value = "";
}

// While a run goes on the windows take no input, as the desktop program's do.
function holdWindows(hold) {
  form1.inert = hold;
  form5.inert = hold;
}

function finishRun(error) {
  flushLines();
  const ended = run;
  run = null;
  if (progress.open) progress.close();
  holdWindows(false);
  if (ended.focus && ended.focus.isConnected) ended.focus.focus();
  document.body.dataset.state = "idle";
  if (error) showError(error).then(() => { if (ended.focus) ended.focus.focus(); });
}

function cancelRun() {
  if (!run) return;
  goWorker.terminate();
  newGoWorker();
  finishRun("");
}

function goClick() {
  if (run) return;
  clearLists();
  run = { focus: document.activeElement };
  document.body.dataset.state = "running";
  holdWindows(true);
  const eps = $("edit1").value;
  const hmin = $("edit2").value;
  goReady.then(() => {
    const worker = goWorker;
    worker.onmessage = (event) => {
      if (!run || worker !== goWorker) return;
      const m = event.data;
      if (m.type === "interval") {
        appendLine(memos[0], m.y);
        appendLine(memos[1], m.z);
        appendLine(memos[2], m.w);
      } else if (m.type === "progress") {
        $("progress-text").textContent = m.text;
        $("progress-bar").value = m.done;
        if (!progress.open) {
          progress.showModal();
          placeCentred(progress);
          $("progress-cancel").focus();
        }
      } else if (m.type === "end") {
        finishRun(m.error);
      }
    };
    // A worker that fails (out of memory, say) ends the run with its message, never leaving
    // the windows held.
    worker.onerror = (event) => {
      if (!run || worker !== goWorker) return;
      event.preventDefault();
      worker.terminate();
      newGoWorker();
      finishRun(event.message || "Unknown error");
    };
    worker.postMessage({ type: "go", eps, hmin });
  });
}
$("progress-cancel").addEventListener("click", cancelRun);
$("progress-close").addEventListener("click", cancelRun);
progress.addEventListener("cancel", (event) => { event.preventDefault(); cancelRun(); });

// ---- The main window's buttons, keys and tab order.
$("bitbtn1").addEventListener("click", goClick);
$("bitbtn5").addEventListener("click", clearLists);
$("bitbtn2").addEventListener("click", showPortrait);
$("bitbtn4").addEventListener("click", showExample);
$("bitbtn3").addEventListener("click", exitProgram);
$("form1-close").addEventListener("click", exitProgram);

const tabOrder = ["bitbtn1", "memo1", "memo2", "bitbtn2", "bitbtn3", "bitbtn4", "bitbtn5",
  "edit1", "edit2", "memo3"].map($);
tabOrder.forEach((control, index) => { control.tabIndex = index + 1; });
form1.addEventListener("keydown", (event) => {
  if (event.key === "Tab" && !event.ctrlKey && !event.altKey) {
    const at = tabOrder.indexOf(document.activeElement);
    const next = at < 0 ? 0 : (at + (event.shiftKey ? tabOrder.length - 1 : 1)) % tabOrder.length;
    tabOrder[next].focus();
    event.preventDefault();
  } else if (event.key === "Enter" && event.target.classList.contains("edit")) {
    // Go! is the default button: Enter in a box presses it.
    event.preventDefault();
    $("bitbtn1").click();
  }
});

function exitProgram() {
  cancelRun();
  goWorker.terminate();
  portraitWorker.terminate();
  form1.hidden = true;
  form5.hidden = true;
  $("ended").hidden = false;
  document.title = "Quorvane";
  window.close();  // closes a page the program's own link opened; otherwise the note stays
}

// ---- Phase portrait: a click draws, a double click draws and then closes the window.
const canvas = $("canvas5");
const context = canvas.getContext("2d", { alpha: false });
let portraitQueue = Promise.resolve();
let portraitShownOnce = false;
let pressedInside = false;

function blankPortrait() {
  context.fillStyle = getComputedStyle(form5).backgroundColor;
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function drawPortrait() {
  return new Promise((resolve) => {
    portraitWorker.onmessage = async (event) => {
      const m = event.data;
      if (m.type !== "portrait") return;
      // Only the pixels set are drawn: what is already on the canvas stays under them.
      const image = new ImageData(m.pixels, canvas.width, canvas.height);
      const bitmap = await createImageBitmap(image, { premultiplyAlpha: "none", colorSpaceConversion: "none" });
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      document.body.dataset.portrait = String(Number(document.body.dataset.portrait || 0) + 1);
      if (m.error) await showError(m.error);
      resolve();
    };
    portraitWorker.onerror = (event) => {
      event.preventDefault();
      portraitWorker.terminate();
      portraitWorker = startWorker(null, { warmUp: true });
      showError(event.message || "Unknown error").then(resolve);
    };
    portraitWorker.postMessage({ type: "portrait" });
  });
}
function queuePortrait(work) {
  if (work === drawPortrait) document.body.dataset.portraitRequests = String(Number(document.body.dataset.portraitRequests || 0) + 1);
  portraitQueue = portraitQueue.then(work);
  return portraitQueue;
}

canvas.addEventListener("mousedown", (event) => {
  if (event.button !== 0) return;
  if (event.detail >= 2) {
    // The second press of a double click: the first release has drawn already.
    pressedInside = false;
    queuePortrait(() => hidePortrait());
    return;
  }
  pressedInside = true;
});
window.addEventListener("mouseup", (event) => {
  if (event.button !== 0 || !pressedInside) return;
  pressedInside = false;
  if (event.target === canvas) queuePortrait(drawPortrait);
});

function hidePortrait() {
  form5.hidden = true;
  blankPortrait();  // hiding loses the picture
}
function showPortrait() {
  if (form5.hidden || !portraitShownOnce) {
    blankPortrait();
    form5.hidden = false;
    if (!portraitShownOnce) placeCentred(form5);
    portraitShownOnce = true;
  }
  bringToFront(form5);
}
$("form5-close").addEventListener("click", () => queuePortrait(() => hidePortrait()));

// ---- Example window: modal, its list filled once; Escape does not close it.
const form3 = $("form3");
let exampleShownOnce = false;
function fillExample(text) {
  // The ten lines replace the design line "Memo1"; its line break stays after them.
  example = text.replace(/\r\n/g, "\n");
  const memo = $("form3-memo1");
  memo.value = example + "\n";
  memo.setSelectionRange(example.length, example.length);
}
function showExample() {
  form3.showModal();
  fitListRoom($("form3-memo1"));
  if (!exampleShownOnce) {
    form3.style.left = "598px";
    form3.style.top = "195px";
    exampleShownOnce = true;
    $("form3-memo1").focus();
  }
}
$("form3-bitbtn1").addEventListener("click", () => form3.close());
$("form3-close").addEventListener("click", () => form3.close());
form3.addEventListener("cancel", (event) => event.preventDefault());
form3.addEventListener("keydown", (event) => { if (event.key === "Escape") event.preventDefault(); });
form3.addEventListener("keydown", (event) => {
  if (event.key !== "Tab") return;
  const order = [$("form3-memo1"), $("form3-bitbtn1")];
  const at = order.indexOf(document.activeElement);
  order[(at + 1) % 2].focus();
  event.preventDefault();
});

// ---- Start-up: the portrait window is shown first, the main window over it, focus on Go!.
showPortrait();
placeCentred(form1);
bringToFront(form1);
$("bitbtn1").focus();
document.body.dataset.state = "idle";
goReady.then(() => {
  document.body.dataset.ready = "true";
  document.body.dataset.readyAt = String(performance.now());
});

// Offline: every file of the site is kept on the first visit.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
