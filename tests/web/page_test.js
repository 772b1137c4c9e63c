// The page's tests, in headless Chromium (Debian's, driven by playwright-core): the page loads
// and draws the menu; taps on the canvas (a finger and the mouse) and the browser's back gesture
// drive the game as they drive the window; a first level played by a script (the simulator's
// commands, named in the URL) ends with the level won, and its picture shows the boxes in a neat
// grid with the selected ones in the selection colour; the progress survives a reload; a failing
// save and a failing or silent server are one log line each and the game plays on; the Turkish
// island names are cased by the browser as ICU cases them on the desktop; a second visit needs
// no network.
//
//   node tests/web/page_test.js BUILD_WEB_DIR [NATIVE_LETTRAIL_SIM]
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { decode } = require("./png.js");

const folder = path.resolve(process.argv[2] || "build/web");
const nativeSim = process.argv[3] || "";
const BOARD = "Canvas/gameArea/board/spawnarea";
const SELECTED = [182, 72, 63];  // LetterControl::kSelected
const VIEW = { width: 390, height: 844 };

// --- a server for the page, its scripts and two faulty API servers -----------------------------
const scripts = new Map();
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname.startsWith("/fault500/")) {
    res.writeHead(500, { "Content-Type": "text/plain" });
    return res.end("broken");
  }
  if (url.pathname.startsWith("/silent/")) return;  // never answers
  if (url.pathname.startsWith("/moved/")) {
    res.writeHead(302, { Location: `/fault500${url.pathname}` });
    return res.end();
  }
  if (url.pathname.startsWith("/huge/")) {  // over the 1 MB cap of an ordinary answer
    res.writeHead(200, { "Content-Type": "application/json" });
    return res.end("[" + "0,".repeat(600000) + "0]");
  }
  if (url.pathname.startsWith("/scripts/")) {
    const text = scripts.get(url.pathname.slice(9));
    if (text === undefined) { res.writeHead(404); return res.end(); }
    res.writeHead(200, { "Content-Type": "text/plain; charset=utf-8" });
    return res.end(text);
  }
  // /broken/: the page with its .wasm missing, as a half-copied folder would serve it.
  let name = url.pathname === "/" ? "index.html" : url.pathname.slice(1);
  if (name.startsWith("broken/")) {
    name = name.slice(7);
    if (name.endsWith(".wasm")) { res.writeHead(404); return res.end(); }
  }
  if (name === "") name = "index.html";
  const file = path.join(folder, name);
  if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    return res.end();
  }
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml" };
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                       "Cache-Control": "no-cache" });
  fs.createReadStream(file).pipe(res);
});

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}
const near = (px, want, tolerance = 24) => px.every((v, i) => Math.abs(v - want[i]) <= tolerance);
const whitish = (px) => px.every((v) => v > 225);

async function started(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame ||
                             document.getElementById("message").textContent, null,
                             { timeout: 30000 });
  return page.evaluate(() => ({ firstFrame: Number(document.documentElement.dataset.firstFrame),
                                message: document.getElementById("message").textContent }));
}
const output = (page) => page.evaluate(() => document.getElementById("output").textContent);
const logOf = (page) => page.evaluate(() => document.getElementById("log").textContent);
const jsonLines = async (page) => (await output(page)).split("\n").filter((l) => l.startsWith("{"))
  .map((l) => JSON.parse(l));
const picture = async (page) => decode(await page.screenshot());

// Where a point of the 1080 x 1920 canvas lands on the page: the UI is letterboxed into it.
function onPage(x, y) {
  const scale = Math.min(VIEW.width / 1080, VIEW.height / 1920);
  return [(VIEW.width - 1080 * scale) / 2 + x * scale, (VIEW.height - 1920 * scale) / 2 + y * scale];
}

async function main() {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.LETTRAIL_CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           "--autoplay-policy=user-gesture-required"],
  });
  const fresh = () => browser.newContext({ viewport: VIEW, hasTouch: true });

  // The first level as the game lays it out (a script's run): its words and where its boxes are
  // drawn once they have dropped.
  scripts.set("probe.sim", "scene Main\nwait 1\npress GameButtonManager.startGame\nwait 4\nlevel\nboard\n");
  let probe, boxes;
  {
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html?script=/scripts/probe.sim`);
    const [level, board] = await jsonLines(page);
    probe = level;
    boxes = board.boxes;
    await context.close();
  }
  const words = probe.level.levelarea.lettrails;
  // A row of boxes, left to right: the bottom one (0) or the one above it (1).
  const rowOf = (k) => {
    const ys = [...new Set(boxes.map((b) => b.screen[1]))].sort((a, b) => b - a);
    return boxes.filter((b) => Math.abs(b.screen[1] - ys[k]) < 1).sort((a, b) => a.screen[0] - b.screen[0]);
  };
  const middleOf = (b) => onPage(b.screen[0] + b.screen[2] / 2, b.screen[1] + b.screen[3] / 2);
  const faceOf = (b) => onPage(b.screen[0] + 0.17 * b.screen[2], b.screen[1] + 0.17 * b.screen[3]);

  // 1. The page loads and draws the language menu.
  {
    const context = await fresh();
    const page = await context.newPage();
    const load = await started(page, `${origin}/index.html`);
    check(!load.message && load.firstFrame > 0, `the menu is drawn (first frame ${Math.round(load.firstFrame)} ms after the page began)`);
    await page.waitForTimeout(500);
    const menu = await picture(page);
    let background = 0, buttons = 0;
    const colours = new Set();
    for (let y = 0; y < menu.height; y += 4) {
      for (let x = 0; x < menu.width; x += 4) {
        const px = menu.at(x, y);
        colours.add(px.join());
        if (near(px, [36, 95, 130], 30)) background++;
        if (near(px, [71, 149, 208], 20)) buttons++;
      }
    }
    check(colours.size > 200, `the picture is not blank (${colours.size} colours)`);
    check(background > 3000 && buttons > 300, `the menu's blue sky and its four blue language keys (${background}, ${buttons})`);

    // 2. A finger picks Turkish; a tap behind the consent panel does nothing; the mouse answers
    // it; the play key starts a level; the back gesture leaves it.
    await page.touchscreen.tap(195, 409);
    await page.waitForTimeout(1500);
    const consent = await picture(page);
    await page.touchscreen.tap(195, 640);  // behind the panel, where nothing is a key
    await page.waitForTimeout(500);
    check(near((await picture(page)).at(95, 493), consent.at(95, 493), 4) &&
          near(consent.at(95, 493), [60, 180, 110], 60), "the consent question is up, and a tap behind it changes nothing");
    await page.mouse.click(133, 493);
    await page.waitForTimeout(1500);
    const menuTr = await picture(page);
    check(near(menuTr.at(130, 465), [60, 180, 100], 60), "the Turkish menu with its green play key");
    await page.mouse.click(195, 465);
    await page.waitForTimeout(4000);
    const level = await picture(page);
    const bottom = rowOf(0), above = rowOf(1);
    const [bx, by] = faceOf(bottom[1]);
    check(whitish(level.at(bx, by)), "a tap on play starts the first level: its boxes have dropped");
    // A drag of the mouse through two boxes selects them as a finger would.
    const [ax, ay] = middleOf(bottom[0]), [cx, cy] = middleOf(bottom[1]);
    await page.mouse.move(ax, ay);
    await page.mouse.down();
    await page.mouse.move((ax + cx) / 2, ay, { steps: 3 });
    await page.mouse.move(cx, cy, { steps: 3 });
    await page.waitForTimeout(300);
    const dragging = await picture(page);
    check(near(dragging.at(...faceOf(bottom[0])), SELECTED) &&
          near(dragging.at(...faceOf(bottom[1])), SELECTED) &&
          whitish(dragging.at(...faceOf(bottom[2]))), "a mouse drag paints the two boxes it crossed, and only those");
    await page.mouse.up();
    await page.waitForTimeout(300);
    // And a finger's drag through the row above.
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const [px, py] = middleOf(above[0]), [qx, qy] = middleOf(above[1]);
    await touch("touchStart", [{ x: px, y: py }]);
    for (let i = 1; i <= 4; i++) await touch("touchMove", [{ x: px + ((qx - px) * i) / 4, y: py }]);
    await page.waitForTimeout(300);
    const fingered = await picture(page);
    check(near(fingered.at(...faceOf(above[0])), SELECTED) && near(fingered.at(...faceOf(above[1])), SELECTED) &&
          whitish(fingered.at(...faceOf(above[2]))) && whitish(fingered.at(...faceOf(bottom[0]))),
          "a finger's drag paints the boxes it crossed, the mouse's selection gone");
    await touch("touchEnd", []);
    await page.waitForTimeout(300);
    await page.mouse.up();
    await page.goBack();
    await page.waitForTimeout(1500);
    check(!whitish((await picture(page)).at(bx, by)), "the back gesture leaves the level");
    await context.close();
  }

  // Typing into a field of the game (the save panel's e-mail) through the page's keyboard field:
  // letters beyond ASCII arrive, and each Backspace takes one letter away, none typed twice.
  {
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html?scene=Main`);
    await page.mouse.click(95, 493);  // the consent question
    await page.waitForTimeout(800);
    await page.mouse.click(195, 710);  // the save key
    await page.waitForTimeout(1000);
    await page.mouse.click(195, 448);  // "save my game"
    await page.waitForTimeout(1000);
    await page.mouse.click(195, 414);  // the e-mail field
    await page.waitForTimeout(500);
    const clip = { x: 70, y: 400, width: 250, height: 28 };
    const field = async () => decode(await page.screenshot({ clip }));
    const differing = (a, b) => {
      let n = 0;
      for (let y = 0; y < a.height; y++) for (let x = 0; x < a.width; x++) {
        if (!near(a.at(x, y), b.at(x, y), 40)) n++;
      }
      return n;
    };
    const empty = await field();
    await page.keyboard.type("ayşe@ö", { delay: 20 });
    await page.waitForTimeout(300);
    const typed = await field();
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    for (let i = 0; i < 5; i++) await page.keyboard.press("Backspace");
    await page.waitForTimeout(300);
    const left = await field();  // "a"
    await page.keyboard.press("Backspace");
    await page.waitForTimeout(300);
    const erased = await field();
    const counts = [typed, left, erased].map((f) => differing(empty, f));
    check(focused === "keyboard" && counts[0] > 150 && counts[1] > 20 && counts[1] < counts[0] &&
          counts[2] < 20, `typing shows in the field, five Backspaces leave one letter and a sixth clears it (${counts.join(" / ")} pixels changed)`);
    await context.close();
  }

  // A page that cannot start says so in words.
  {
    const context = await fresh();
    const page = await context.newPage();
    const load = await started(page, `${origin}/broken/index.html`);
    check(/cannot|could not|stopped/.test(load.message), `a missing file shows a message: "${load.message.slice(0, 80)}…"`);
    await context.close();
  }

  // 3. A first level played by script, and its picture.
  const context = await fresh();
  const page = await context.newPage();
  scripts.set("select.sim", "scene Main\nwait 1\npress GameButtonManager.startGame\nwait 4\n" +
              `pointer down ${BOARD}/00\npointer enter ${BOARD}/01\n`);
  await started(page, `${origin}/index.html?script=/scripts/select.sim`);
  await page.waitForTimeout(300);
  const shot = await picture(page);
  let grid = true, selection = true;
  const rows = new Map(), columns = new Map();
  for (const b of boxes) {
    const [x, y, w, h] = b.screen;
    const face = shot.at(...onPage(x + 0.17 * w, y + 0.17 * h));
    if (b.name === "00" || b.name === "01") selection = selection && near(face, SELECTED);
    else grid = grid && whitish(face);
    rows.set(b.name[0], [...(rows.get(b.name[0]) || []), y]);
    columns.set(b.name[1], [...(columns.get(b.name[1]) || []), x]);
  }
  const lined = (m) => [...m.values()].every((v) => Math.max(...v) - Math.min(...v) < 2);
  check(grid && lined(rows) && lined(columns), `the ${probe.level.row} x ${probe.level.column} boxes stand drawn in a neat grid`);
  check(selection, "the two selected boxes are drawn in the selection colour");

  const traces = words.map((w) => `trace ${w.mapList.map((n) => `${BOARD}/${n}`).join(" ")}\nwait 2\n`);
  scripts.set("play.sim", "pref int diamonds 640\nscene Main\nwait 1\npress GameButtonManager.startGame\nwait 4\n" +
              traces.join("") + "wait 6\nstate\n");
  await started(page, `${origin}/index.html?script=/scripts/play.sim&data-dir=/data`);
  const [played] = await jsonLines(page);
  check(played.currentLevelNo === 2, `the script plays level 1 through (now at level ${played.currentLevelNo})`);
  await page.waitForFunction(() => Number(document.documentElement.dataset.saves || 0) > 0);

  // 4. A reload keeps the progress and the diamonds.
  scripts.set("after.sim", "scene Main\nwait 1\nstate\n");
  await started(page, `${origin}/index.html?script=/scripts/after.sim&data-dir=/data`);
  const [after] = await jsonLines(page);
  check(after.currentLevelNo === 2 && after.diamonds === played.diamonds && played.diamonds >= 640,
        `a reload keeps level ${after.currentLevelNo} and ${after.diamonds} diamonds`);
  await context.close();

  // 5. Saves that fail (a full quota) are one line, and the game plays on.
  {
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html?fail-saves&scene=Main`);
    await page.mouse.click(133, 493);  // answers the consent question: another change to save
    await page.waitForTimeout(1500);
    const lines = (await logOf(page)).split("\n").filter((l) => l.startsWith("BrowserStorage: cannot save"));
    const failed = await page.evaluate(() => Number(document.documentElement.dataset.failedSaves || 0));
    check(lines.length === 1 && lines[0].includes("QuotaExceededError") && failed >= 2,
          `failing saves (${failed}) are one log line: ${lines[0] || "none"}`);
    check(near((await picture(page)).at(130, 465), [60, 180, 100], 60), "and the game plays on");
    await context.close();
  }

  // 6. A server that fails, one that never answers (the basics' 5 s time-out), one that sends
  // the game elsewhere (never followed) and one whose answer is over the cap.
  for (const [route, want] of [["fault500", "ERR:HTTP 500"], ["silent", "ERR:Timeout was reached"],
                               ["moved", "ERR:the server answered with a redirect"],
                               ["huge", "ERR:the answer is larger than 1048576 bytes"]]) {
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html?scene=Main&server=${origin}/${route}`);
    const began = Date.now();
    const seen = await page.waitForFunction((w) => document.getElementById("log").textContent.includes(w),
                                            want, { timeout: 12000 }).then(() => true, () => false);
    check(seen, `${route}: "${want}" after ${((Date.now() - began) / 1000).toFixed(1)} s`);
    await context.close();
  }

  // Plain http to another machine is never sent: the page says why it cannot start.
  {
    const context = await fresh();
    const page = await context.newPage();
    const load = await started(page, `${origin}/index.html?server=http://example.com`);
    check(/https/.test(load.message), `a plain-http server elsewhere is refused: "${load.message}"`);
    await context.close();
  }

  // 7. Turkish casing of every island's name, as the desktop's ICU gives it.
  {
    let script = "";
    for (let n = 1; n <= 25; n++) {
      script += `pref int currentIslandNoTR ${n}\nscene Main\nwait 0.2\nget Canvas/mainMenu/islandNameText\n`;
    }
    scripts.set("islands.sim", script);
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html?script=/scripts/islands.sim`);
    const names = (await jsonLines(page)).map((l) => l.text);
    check(names.length === 25 && names.every((n) => / Adası$/.test(n)), `25 island names, each "… Adası" (${names.slice(0, 3).join(", ")}, …)`);
    if (nativeSim && fs.existsSync(nativeSim)) {
      const native = execFileSync(nativeSim, [], { input: script }).toString().split("\n")
        .filter((l) => l.startsWith("{")).map((l) => JSON.parse(l).text);
      const differ = names.filter((n, i) => n !== native[i]);
      check(differ.length === 0, `the browser's casing matches ICU's on the desktop${differ.length ? ": " + differ.join(", ") : ""}`);
    } else {
      console.log("skip the desktop comparison: no native lettrail-sim (build the default preset)");
    }
    await context.close();
  }

  // The page and lettrail-server on one origin (scripts/web --serve --server): the game asks the
  // server for its basics and the level files' versions, and takes what is new.
  const serverExe = ["default", "test"].map((b) => path.join(folder, `../${b}/lettrail-server`))
    .find((f) => fs.existsSync(f));
  if (serverExe) {
    const { spawn } = require("child_process");
    const serve = spawn("python3", [path.join(folder, "../../scripts/web-serve"), folder, "--port", "0",
                                    "--server", serverExe, "--levels", path.join(folder, "../../assets")],
                        { stdio: ["ignore", "pipe", "inherit"] });
    const url = await new Promise((resolve) => {
      let text = "";
      serve.stdout.on("data", (d) => {
        text += d;
        const m = text.match(/at (http:\/\/127\.0\.0\.1:\d+\/\S+)/);
        if (m) resolve(m[1]);
      });
      setTimeout(() => resolve(null), 10000);
    });
    const context = await fresh();
    const page = await context.newPage();
    let seen = false;
    if (url) {
      await started(page, `${url}&scene=Main`);
      seen = await page.waitForFunction(() => document.getElementById("log").textContent.includes("Game Data is updated"),
                                        null, { timeout: 10000 }).then(() => true, () => false);
    }
    check(seen, `the game talks to lettrail-server on the page's own origin (${url})`);
    await context.close();
    serve.kill("SIGTERM");
  } else {
    console.log("skip the page's own server: no lettrail-server (build the default preset)");
  }

  // 8. A second visit works without a network: the page's offline copy.
  {
    const context = await fresh();
    const page = await context.newPage();
    await started(page, `${origin}/index.html`);
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      for (let i = 0; i < 100; i++) {
        const names = await caches.keys();
        for (const n of names) {
          if (await (await caches.open(n)).match("lettrail.data")) return true;
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      return false;
    });
    await context.setOffline(true);
    const again = await started(page, `${origin}/index.html`);
    check(cached && !again.message && again.firstFrame > 0, "a second visit draws the menu with the network off");
    await context.close();
  }

  await browser.close();
  server.close();
  console.log(failures ? `web: ${failures} page check(s) failed` : "web: every page check passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
