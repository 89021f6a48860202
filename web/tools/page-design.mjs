// How the page writes the windows' design: the element ids of windows and controls, and the
// client area a sizeable window's outer size leaves inside the page's frame.
const windowIds = { Form1: "form1", Form3: "form3", Form5: "form5" };

// The main window's controls are named by their own names, the others' after their window's.
export function pageId(windowName, controlName) {
  const win = windowIds[windowName];
  if (!controlName) return win;
  return windowName === "Form1" ? controlName.toLowerCase() : `${win}-${controlName.toLowerCase()}`;
}

// The page's sizeable frame: 4 px at either side and at the bottom, 4 px and the 19 px caption
// at the top (style.css draws it so).
export function clientSize(win) {
  if (win.clientWidth) return { width: win.clientWidth, height: win.clientHeight };
  return { width: win.outerWidth - 8, height: win.outerHeight - 27 };
}
