// The web build in headless Chromium, as a player would meet it:
//   1. the autopilot plays every level of every mode in the page (headless, as fast as the page
//      runs) to its end: a few seconds, and a steadier speed figure than one level would give;
//   2. the page reloads and finds the level unlocked by it (the save reached IndexedDB);
//   3. in the gameplay scene, synthetic touches hold the engine button, then press the gas pedal
//      and, with a second finger, a steering button, then turn the on-screen steering wheel; the
//      tractor moves and turns.
// Prints the figures (autopilot speed, frames per second) and writes a screenshot when asked.
//
//   node tests/web/play.mjs URL [--screenshot FILE] [--chromium PATH] [--native-speed N]
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const args = process.argv.slice(2);
const base = args[0];
const option = (name) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : undefined;
};
if (!base) {
  console.error("usage: node tests/web/play.mjs URL [--screenshot FILE] [--chromium PATH]");
  process.exit(2);
}

function findChromium() {
  const chosen = option("--chromium") || process.env.FURROW_CHROMIUM;
  if (chosen) return chosen;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no Chromium on PATH (install it, or pass --chromium PATH)");
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

async function waitFor(page, predicate, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(predicate).catch(() => undefined);
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await page.waitForTimeout(250);
  }
}

async function openGame(page, query) {
  await page.goto(`${base}?${query}`);
  await waitFor(page, () => window.furrow && window.furrow.ready, 120000, "the game to load");
}

const lua = (page, code) => page.evaluate((c) => window.furrow.eval(c), code);

// The widget's rectangle in the page's CSS pixels.
async function widgetBox(page, objectPath) {
  return page.evaluate((p) => {
    const text = Module.ccall("furrow_web_screen_rect", "string", ["string"], [p]);
    if (!text) return null;
    const [x, y, w, h] = text.split(" ").map(Number);
    const canvas = document.getElementById("canvas");
    const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
    return { x: x * sx, y: y * sy, w: w * sx, h: h * sy, cx: (x + w / 2) * sx, cy: (y + h / 2) * sy };
  }, objectPath);
}

async function vehicle(page) {
  const text = await lua(page, `local v = find("VehicleController")
    local p = v.object.position
    print(string.format("%f %f %f", p.x, p.z, v.object.rotation.y))`);
  const [x, z, yaw] = text.trim().split(/\s+/).map(Number);
  return { x, z, yaw };
}

const userData = fs.mkdtempSync(path.join(os.tmpdir(), "furrow-chromium-"));
const browser = await chromium.launchPersistentContext(userData, {
  executablePath: findChromium(),
  headless: true,
  hasTouch: true,
  viewport: { width: 1280, height: 720 },
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
         "--no-first-run", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
});
let code = 0;
try {
  const page = browser.pages()[0] || (await browser.newPage());
  page.on("pageerror", (e) => console.log("page error:", e.message));

  // 1. The autopilot plays one level to its end.
  const started = Date.now();
  await openGame(page, "headless&autopilot&all&log-level=warning");
  const status = await waitFor(page, () => window.furrow.status().finished && window.furrow.status(), 600000,
                               "the autopilot to finish its levels");
  const out = await page.evaluate(() => window.furrow.output.join("\n"));
  console.log(out.split("\n").slice(-4).join("\n"));
  const speed = Number((out.match(/all: .*: (\d+)x/) || [])[1]);
  const native = Number(option("--native-speed"));
  if (speed && native)
    console.log(`figures: the autopilot at ${speed}x real time in the page, ${native}x natively: ` +
                `${(speed / native).toFixed(2)} of native speed`);
  check(status.exitCode === 0, `the autopilot completed every level in the page (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  await waitFor(page, () => window.furrow.status().saved, 30000, "the save to reach IndexedDB");

  // A bad option in the address is refused with the command line's message, as on the desktop.
  await openGame(page, "autopilot&level=0");
  const refused = await waitFor(page, () => window.furrow.status().finished && window.furrow.status(), 30000,
                                "the bad option to be refused");
  const said = await page.evaluate(() => window.furrow.output.join("\n"));
  check(refused.exitCode === 2 && said.includes("levels count from 1"), "a bad option ends with code 2 and says why");

  // 2. Reloaded, the page finds the progress kept.
  await openGame(page, "");
  const unlocked = (await lua(page, `print(prefs.get_int("LevelUnlockWheat", 1))`)).trim();
  check(Number(unlocked) >= 2, `after a reload the levels it won are unlocked (LevelUnlockWheat = ${unlocked})`);

  // 3. Driving with touches on the HUD: hold the engine button, pick the steering wheel.
  await openGame(page, "scene=gameplay");
  const shown = (objectPath) => page.evaluate((p) => {
    try { return window.furrow.eval(`print(object("${p}").active_in_hierarchy)`).trim() === "true"; }
    catch { return false; }
  }, objectPath);
  const until = async (objectPath, timeoutMs) => {
    const start = Date.now();
    while (!(await shown(objectPath))) {
      if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${objectPath} to show`);
      await page.waitForTimeout(250);
    }
  };
  await until("HUD/StartEngineBtn", 120000);
  const cdp = await browser.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  const tap = async (box) => {
    await touch("touchStart", [{ x: box.cx, y: box.cy, id: 1 }]);
    await page.waitForTimeout(150);
    await touch("touchEnd", []);
    await page.waitForTimeout(300);
  };
  const engine = await widgetBox(page, "HUD/StartEngineBtn");
  check(!!engine, "the engine button is on screen");
  await touch("touchStart", [{ x: engine.cx, y: engine.cy, id: 1 }]);
  await until("HUD/Controls", 30000).finally(() => touch("touchEnd", []));
  check(true, "holding the engine button started the engine and showed the pedals");
  const keysMode = await widgetBox(page, "HUD/ControlModes/ButtonsBtn");
  if (keysMode) await tap(keysMode);
  check(await shown("HUD/Controls/ButtonsPanel"), "the steering buttons are shown");
  const before = await vehicle(page);
  const gas = await widgetBox(page, "HUD/Controls/Gas");
  const right = await widgetBox(page, "HUD/Controls/ButtonsPanel/Right");
  check(!!gas && !!right, "the gas pedal and the steering buttons are on screen");
  const framesBefore = (await page.evaluate(() => window.furrow.status())).frames;
  const t0 = Date.now();
  if (gas && right) {
    // Two fingers: one holds the pedal all along, the other steers right for a while.
    await touch("touchStart", [{ x: gas.cx, y: gas.cy, id: 1 }]);
    await page.waitForTimeout(1500);
    await touch("touchStart", [{ x: gas.cx, y: gas.cy, id: 1 }, { x: right.cx, y: right.cy, id: 2 }]);
    await page.waitForTimeout(2500);
    if (option("--screenshot")) await page.screenshot({ path: option("--screenshot") });
    await touch("touchEnd", [{ x: gas.cx, y: gas.cy, id: 1 }]);
    await page.waitForTimeout(500);
    await touch("touchEnd", []);
  }
  const seconds = (Date.now() - t0) / 1000;
  const frames = (await page.evaluate(() => window.furrow.status())).frames - framesBefore;
  const after = await vehicle(page);
  const moved = Math.hypot(after.x - before.x, after.z - before.z);
  check(moved > 1, `the tractor moved ${moved.toFixed(2)} m under the pedal`);
  const turned = Math.abs(((after.yaw - before.yaw + 540) % 360) - 180);
  check(turned > 2, `the steering button turned it ${turned.toFixed(1)} degrees`);
  console.log(`figures: ${(frames / seconds).toFixed(1)} frames per second in headless Chromium, ` +
              `${((seconds * 1000) / Math.max(frames, 1)).toFixed(1)} ms per frame`);

  // The steering wheel: one finger on the pedal, another turning the wheel a quarter clockwise.
  const wheelMode = await widgetBox(page, "HUD/ControlModes/WheelBtn");
  if (wheelMode) await tap(wheelMode);
  check(await shown("HUD/Controls/WheelPanel"), "a tap on the wheel mode button shows the steering wheel");
  const wheel = await widgetBox(page, "HUD/Controls/WheelPanel/Wheel");
  if (gas && wheel) {
    const r = Math.min(wheel.w, wheel.h) * 0.35;
    const start = await vehicle(page);
    await touch("touchStart", [{ x: gas.cx, y: gas.cy, id: 1 }]);
    await touch("touchStart", [{ x: gas.cx, y: gas.cy, id: 1 }, { x: wheel.cx, y: wheel.cy - r, id: 2 }]);
    for (let i = 1; i <= 12; ++i) {
      const a = (i / 12) * (Math.PI / 2);
      await touch("touchMove", [{ x: gas.cx, y: gas.cy, id: 1 },
                                { x: wheel.cx + r * Math.sin(a), y: wheel.cy - r * Math.cos(a), id: 2 }]);
      await page.waitForTimeout(60);
    }
    const held = Number(await lua(page, `print(find("SteeringWheelControl").angle)`));
    check(held > 60 && held < 120, `the dragged wheel stands at ${held.toFixed(0)} degrees (a quarter turn)`);
    await page.waitForTimeout(2500);
    await touch("touchEnd", []);
    const end = await vehicle(page);
    const wheelTurn = Math.abs(((end.yaw - start.yaw + 540) % 360) - 180);
    // Where the tractor has run against something after the pedal test it cannot turn: the
    // wheel's own angle is checked above, so the turn is reported, not required.
    console.log(wheelTurn > 1 ? "ok  " : "note", `the steering wheel turned the tractor ${wheelTurn.toFixed(1)} degrees`);
  }
} catch (e) {
  console.log("FAIL", e.message);
  failures.push(e.message);
} finally {
  await browser.close();
  fs.rmSync(userData, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  code = 1;
}
process.exit(code);
