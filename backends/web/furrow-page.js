// The page around the game: the command line from the address's query, the saved data in
// IndexedDB before the game starts, sound after the first tap, and a small API for tests
// (window.furrow: status(), eval(lua), output).
//
//   index.html?autopilot&mode=Wheat&level=1   ->  furrow --autopilot --mode Wheat --level 1
"use strict";
(function () {
  const statusBox = document.getElementById("status");
  const output = [];
  let capture = null;

  function argumentsFromQuery(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    return args;
  }

  function line(text) {
    output.push(text);
    if (capture) capture.push(text);
    console.log(text);
  }

  const api = {
    output,
    ready: false,
    status() {
      if (!api.ready) return { loading: true };
      return JSON.parse(Module.ccall("furrow_web_status", "string", [], []));
    },
    // Runs Lua in the game's script console; returns what it printed, or throws its error.
    eval(code) {
      capture = [];
      const error = Module.ccall("furrow_web_eval", "string", ["string"], [code]);
      const printed = capture;
      capture = null;
      if (error) throw new Error(error);
      return printed.join("\n");
    },
  };
  window.furrow = api;

  // Browsers start sound only after a gesture on the page; some ask there for the motion sensor.
  let motionAsked = false;
  function resumeSound() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    if (!motionAsked && window.DeviceMotionEvent && typeof DeviceMotionEvent.requestPermission === "function") {
      motionAsked = true;
      DeviceMotionEvent.requestPermission().catch(() => {});
    }
  }
  for (const kind of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(kind, resumeSound, { capture: true, passive: true });

  const canvas = document.getElementById("canvas");
  window.Module = {
    arguments: argumentsFromQuery(window.location.search),
    canvas,
    print: line,
    printErr: line,
    preRun: [function () {
      // The data directory lives in IndexedDB; the game starts once it is loaded.
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("furrow-data");
      const load = () => FS.syncfs(true, function (error) {
        if (error) line("furrow: the saved game could not be read from the browser's storage: " + error);
        Module.removeRunDependency("furrow-data");
      });
      // One game at a time on the saved data, as on the desktop: every tab has its own copy in
      // memory, and the last one to save would overwrite the others' progress. A second tab waits
      // for the first to close, then loads what it saved (navigator.locks: secure pages only).
      if (!navigator.locks) return load();
      const waiting = setTimeout(() => {
        statusBox.textContent = "Furrow is open in another tab of this browser; close it to play here.";
      }, 500);
      navigator.locks.request("furrow-data", () => {
        clearTimeout(waiting);
        statusBox.textContent = "Loading Furrow...";
        load();
        return new Promise(() => {});  // held while this page lives
      });
    }],
    onRuntimeInitialized() {
      api.ready = true;
      statusBox.classList.add("gone");
      canvas.focus();
    },
    setStatus(text) {
      if (text) statusBox.textContent = text;
    },
    onAbort(what) {
      statusBox.classList.remove("gone");
      statusBox.textContent = "Furrow stopped: " + what;
    },
  };
  // A hidden tab may be ended without notice (phones do): what was saved goes to IndexedDB now.
  const saveNow = () => { if (api.ready) Module._furrow_web_sync_now(); };
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") saveNow(); });
  window.addEventListener("pagehide", saveNow);
  window.addEventListener("error", (e) => line("page error: " + e.message));
})();
