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

// ---- Windows: stacking, activation, moving by the caption. The windows of the desk lie at
// places of their own while the screen is wide enough for them; on a narrower one (style.css)
// they stand one below the other, where they do not move.
const deskWindows = [...document.querySelectorAll("#desk > .window")];
const stacked = () => getComputedStyle(deskWindows[0]).position !== "absolute";
const viewWidth = () => document.documentElement.clientWidth;
const viewHeight = () => document.documentElement.clientHeight;

// Only the window in front takes the focus by Tab: the controls of the others, which it may
// cover, are out of the tab order, which is otherwise the document's.
const focusable = (win) => win.querySelectorAll(".client button, .client input, .client textarea, .client canvas");
let activeWindow = null;
function bringToFront(win) {
  win.style.zIndex = String(++topZ);
  if (activeWindow === win) return;
  activeWindow = win;
  for (const w of deskWindows) {
    w.classList.toggle("active", w === win);
    for (const control of focusable(w)) control.tabIndex = w === win ? 0 : -1;
  }
}
let topZ = 10;
function placeCentred(win) {
  const left = Math.max(0, Math.floor((viewWidth() - win.offsetWidth) / 2));
  const top = Math.max(0, Math.floor((viewHeight() - win.offsetHeight) / 2));
  win.style.left = left + "px";
  win.style.top = top + "px";
}
// A dialog at a place of its own, moved just as far as it takes to lie wholly on the screen
// (its caption first, when the screen is smaller than the dialog).
function placeInView(win, left, top) {
  win.style.left = Math.max(0, Math.min(left, viewWidth() - win.offsetWidth)) + "px";
  win.style.top = Math.max(0, Math.min(top, viewHeight() - win.offsetHeight)) + "px";
}
function makeMovable(win) {
  const caption = win.querySelector(".caption");
  caption.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || event.target.closest("button")) return;
    if (win.parentElement.id === "desk" && stacked()) return;
    const startX = event.clientX - win.offsetLeft;
    const startY = event.clientY - win.offsetTop;
    caption.setPointerCapture(event.pointerId);
    // A dialog stays wholly on the screen; a window keeps a piece of its caption on it.
    const move = win.tagName === "DIALOG"
      ? (e) => placeInView(win, e.clientX - startX, e.clientY - startY)
      : (e) => {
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
  if (win.parentElement.id === "desk") {
    win.addEventListener("pointerdown", () => bringToFront(win), true);
    win.addEventListener("focusin", () => bringToFront(win));
  }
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
  memo.after(margin);
  placeTopMargin(memo);
}
function placeTopMargin(memo) {
  const margin = memo.nextElementSibling;
  if (!margin || !margin.classList.contains("memo-top-margin") || memo.offsetWidth === 0) return;
  const style = getComputedStyle(memo);
  margin.style.left = `${memo.offsetLeft + parseFloat(style.borderLeftWidth)}px`;
  margin.style.top = `${memo.offsetTop + parseFloat(style.borderTopWidth)}px`;
  margin.style.width = `${memo.clientWidth}px`;
  margin.style.height = style.paddingTop;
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
let firstReady = true;
function newGoWorker() {
  goReady = new Promise((resolve) => {
    goWorker = startWorker((data) => {
      if (firstReady) {
        firstReady = false;
        fillExample(data.example);
        fillHelp(data.help);
        writeDefaultsWith(data.separator);
      }
      resolve();
    });
  });
}

// The boxes' design texts are written with a comma; the page reads numbers with its locale's
// separator (as quorvane --table does), so a box still holding its design text is given it
// with that separator.
function writeDefaultsWith(separator) {
  for (const box of [$("edit1"), $("edit2")]) {
    if (box.value === box.defaultValue) box.value = box.defaultValue.replaceAll(",", separator);
  }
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
  placeInView(errorBox, errorBox.offsetLeft, errorBox.offsetTop);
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
          placeInView(progress, progress.offsetLeft, progress.offsetTop);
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
$("bitbtn2").addEventListener("click", portraitClick);
$("bitbtn4").addEventListener("click", showExample);
$("bitbtn3").addEventListener("click", exitProgram);
$("form1-close").addEventListener("click", exitProgram);

// The tab order is the document's: Go!, the y and z lists, Портрет, Выход, Помошь, Очистить,
// the two boxes and the w list, as on the desktop.
form1.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && event.target.classList.contains("edit")) {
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
  $("intro").hidden = true;
  $("ended").hidden = false;
  document.title = "Quorvane";
  window.close();  // closes a page the program's own link opened; otherwise the note stays
}

// ---- Phase portrait: a click draws, a double click draws and then closes the window.
const canvas = $("canvas5");
const context = canvas.getContext("2d", { alpha: false, willReadFrequently: true });
let portraitQueue = Promise.resolve();
let portraitShownOnce = false;
let pressedInside = false;

function blankPortrait() {
  context.fillStyle = getComputedStyle(canvas.parentElement).backgroundColor;
  context.fillRect(0, 0, canvas.width, canvas.height);
}

// The picture shows as it is computed: the pixels that arrive are written into a copy of what
// the canvas shows, which is put on the canvas once every animation frame, and once more at
// the end. Only the pixels set change: what was on the canvas stays under them.
function drawPortrait() {
  return new Promise((resolve) => {
    const image = context.getImageData(0, 0, canvas.width, canvas.height);
    const words = new Uint32Array(image.data.buffer);
    let frame = 0;
    let frames = 0;
    const show = () => {
      frame = 0;
      context.putImageData(image, 0, 0);
      if (++frames === 1) document.body.dataset.portraitFirstFrameAt = String(performance.now());
    };
    portraitWorker.onmessage = async (event) => {
      const m = event.data;
      if (m.type === "pixels") {
        const pairs = m.pairs;
        for (let i = 0; i < pairs.length; i += 2) words[pairs[i]] = pairs[i + 1];
        if (!frame) frame = requestAnimationFrame(show);
        return;
      }
      if (m.type !== "portrait") return;
      if (frame) cancelAnimationFrame(frame);
      show();
      document.body.dataset.portraitFrames = String(frames);
      document.body.dataset.portrait = String(Number(document.body.dataset.portrait || 0) + 1);
      if (m.error) await showError(m.error);
      resolve();
    };
    portraitWorker.onerror = (event) => {
      event.preventDefault();
      if (frame) cancelAnimationFrame(frame);
      portraitWorker.terminate();
      portraitWorker = startWorker(null, { warmUp: true });
      showError(event.message || "Unknown error").then(resolve);
    };
    portraitWorker.postMessage({ type: "portrait" });
  });
}
function queuePortrait(work) {
  if (work === drawPortrait) document.body.dataset.portraitClickAt = String(performance.now());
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
  const hadFocus = form5.contains(document.activeElement);
  form5.hidden = true;
  blankPortrait();  // hiding loses the picture
  // The main window becomes the active one again, with its focus where it was.
  bringToFront(form1);
  if (hadFocus) (lastFocus.get(form1) || $("bitbtn1")).focus();
}
// Enter or Space on the focused portrait draws as a click does; Escape closes it, as the
// desktop's close keys do.
canvas.addEventListener("keydown", (event) => {
  if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    if (!event.repeat) queuePortrait(drawPortrait);
  } else if (event.key === "Escape") {
    event.preventDefault();
    queuePortrait(() => hidePortrait());
  }
});
function showPortrait() {
  if (form5.hidden || !portraitShownOnce) {
    blankPortrait();
    form5.hidden = false;
    portraitShownOnce = true;
  }
  bringToFront(form5);
}
// Портрет activates the portrait window, as the desktop's Show does.
function portraitClick() {
  showPortrait();
  canvas.focus({ preventScroll: !stacked() });
  // A window taller than the screen (a phone held sideways) shows its caption, its close box.
  if (stacked()) form5.scrollIntoView({ block: form5.offsetHeight > window.innerHeight ? "start" : "nearest" });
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
// Its design place the first time, moved onto the screen if the screen is smaller; then where
// it was left, again moved onto the screen if that has become smaller.
function showExample() {
  form3.showModal();
  fitListRoom($("form3-memo1"));
  if (!exampleShownOnce) {
    placeInView(form3, Number(form3.dataset.left), Number(form3.dataset.top));
    exampleShownOnce = true;
    $("form3-memo1").focus();
  } else {
    placeInView(form3, form3.offsetLeft, form3.offsetTop);
  }
}
$("form3-bitbtn1").addEventListener("click", () => form3.close());
$("form3-close").addEventListener("click", () => form3.close());
form3.addEventListener("cancel", (event) => event.preventDefault());
form3.addEventListener("keydown", (event) => { if (event.key === "Escape") event.preventDefault(); });

// ---- Help: F1 anywhere, the "?" of each window's caption and the link under the windows.
// The page is the desktop's, from the engine, with the page's separator.
const help = $("help");
let helpReturn = null;
// The desktop's link to its own-system window leads to the page's own-system page here.
function fillHelp(html) {
  $("help-page").innerHTML = html;
  for (const link of $("help-page").querySelectorAll('a[href="quorvane:own-system"]')) link.href = "own.html";
}
function showHelp() {
  if (help.open) { $("help-page").focus(); return; }
  helpReturn = document.activeElement;
  goReady.then(() => {
    if (help.open) return;
    help.showModal();
    placeCentred(help);
    placeInView(help, help.offsetLeft, help.offsetTop);
    $("help-page").scrollTop = 0;
    $("help-page").focus();
  });
}
help.addEventListener("close", () => {
  if (helpReturn && helpReturn.isConnected && !helpReturn.closest("[inert]")) helpReturn.focus();
  helpReturn = null;
});
$("help-close").addEventListener("click", () => help.close());
for (const box of document.querySelectorAll(".help-box")) box.addEventListener("click", showHelp);
$("intro-help").addEventListener("click", (event) => { event.preventDefault(); showHelp(); });
document.addEventListener("keydown", (event) => {
  if (event.key !== "F1" || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  event.preventDefault();
  if (!run) showHelp();
});

// ---- The focus each window of the desk had last, for when it is active again.
const lastFocus = new Map();
document.addEventListener("focusin", (event) => {
  const win = event.target.closest("#desk > .window");
  if (win) lastFocus.set(win, event.target);
});

// ---- A smaller screen (a turned phone, a zoom) keeps every dialog on it and the line under
// the windows under them.
function placeIntro() {
  const intro = $("intro");
  if (stacked()) return;
  const shown = deskWindows.filter((w) => !w.hidden);
  const bottom = Math.max(...shown.map((w) => w.offsetTop + w.offsetHeight));
  intro.style.left = Math.max(0, Math.floor((viewWidth() - intro.offsetWidth) / 2)) + "px";
  intro.style.top = (bottom + 8) + "px";
}
// The windows get their places of their own the first time the screen is wide enough for them.
let placedWide = false;
function placeWindows() {
  if (placedWide || stacked()) return;
  placedWide = true;
  placeCentred(form5);
  placeCentred(form1);
  placeIntro();
}
window.addEventListener("resize", () => {
  placeWindows();
  for (const dialog of document.querySelectorAll("dialog[open]")) placeInView(dialog, dialog.offsetLeft, dialog.offsetTop);
  document.querySelectorAll(".memo").forEach(placeTopMargin);
});

// ---- Start-up: the portrait window is shown first, the main window over it, focus on Go!,
// the line about the page under them.
showPortrait();
bringToFront(form1);
placeWindows();
$("bitbtn1").focus({ preventScroll: true });
document.body.dataset.state = "idle";
goReady.then(() => {
  document.body.dataset.ready = "true";
  document.body.dataset.readyAt = String(performance.now());
});
