// The service worker of both pages, and the offer of a new version. A new version installs
// beside the old one and waits (its worker does not skip waiting), so a page and the workers
// it starts always load the files of one version. An open page hears of it (the browser looks
// for one at each load; a page left open looks again every hour and when it is shown again)
// and offers «Доступна новая версия — обновить»; the button lets the new version take over,
// and then every page of the old one reloads whole into the new one, never mixing the two.
// Unasked, the new version takes over once no page of the old one is open.
"use strict";
(() => {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  const container = navigator.serviceWorker;
  // On the first visit the worker takes the page it was installed from, whose files are the
  // ones it keeps: nothing to reload then; any later change of worker is a new version.
  let controlled = Boolean(container.controller);
  let reloading = false;
  container.addEventListener("controllerchange", () => {
    if (!controlled) {
      controlled = true;
      return;
    }
    if (reloading) return;
    reloading = true;
    location.reload();
  });

  let offer = null;
  // A version installed while another serves the page waits: that is a new one. (The first
  // version, installed on the first visit, serves at once and is offered nowhere.)
  function showOffer(registration) {
    if (!container.controller) return;
    if (!offer) {
      offer = document.createElement("div");
      offer.className = "update-offer";
      offer.setAttribute("role", "status");
      const text = document.createElement("span");
      text.textContent = "Доступна новая версия — ";
      const button = document.createElement("button");
      button.type = "button";
      button.id = "update-now";
      button.textContent = "обновить";
      offer.append(text, button);
      document.body.append(offer);
      button.addEventListener("click", () => {
        button.disabled = true;
        // The waiting version takes over; "controllerchange" then reloads this page (and every
        // other page of the old version).
        if (registration.waiting) registration.waiting.postMessage("take-over");
        else location.reload();
      });
    }
    offer.hidden = false;
  }

  container.register("sw.js").then((registration) => {
    if (registration.waiting) showOffer(registration);
    registration.addEventListener("updatefound", () => {
      const incoming = registration.installing;
      incoming?.addEventListener("statechange", () => {
        if (incoming.state === "installed") showOffer(registration);
      });
    });
    const look = () => registration.update().catch(() => {});
    setInterval(look, 60 * 60 * 1000);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") look();
    });
  }).catch(() => {});
})();
