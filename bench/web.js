// The page's size and speed (bench/web): the gzipped size of what a first visit downloads, the
// time from the page's start to its first drawn menu in headless Chromium, and the frame time of
// an 8 x 8 board dropping its boxes in the page. Figures, never pass or fail of a test.
//
//   node bench/web.js BUILD_WEB_DIR [RUNS]
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require(path.join(__dirname, "../tests/web/node_modules/playwright-core"));

const folder = path.resolve(process.argv[2] || "build/web");
const runs = Number(process.argv[3] || 7);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(folder, name)), { level: 9 }).length;
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;

const scripts = new Map();
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  if (url.pathname.startsWith("/scripts/")) {
    res.writeHead(200, { "Content-Type": "text/plain" });
    return res.end(scripts.get(url.pathname.slice(9)) || "");
  }
  const file = path.join(folder, url.pathname === "/" ? "index.html" : url.pathname.slice(1));
  if (!file.startsWith(folder) || !fs.existsSync(file)) { res.writeHead(404); return res.end(); }
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});

async function main() {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.LETTRAIL_CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"],
  });
  const view = { viewport: { width: 390, height: 844 } };
  const code = gz("lettrail.wasm") + gz("lettrail.js");
  console.log(`| wasm + js, gzipped | ${kb(code)} (wasm ${kb(gz("lettrail.wasm"))}, js ${kb(gz("lettrail.js"))}) | <= 1.5 MB |`);
  console.log(`| data file, gzipped | ${kb(gz("lettrail.data"))} (${kb(fs.statSync(path.join(folder, "lettrail.data")).size)} unpacked) | - |`);

  // A first visit each time: a new profile, nothing cached, no offline copy.
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(view);
    const page = await context.newPage();
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => document.documentElement.dataset.firstFrame, null, { timeout: 30000 });
    loads.push(await page.evaluate(() => Number(document.documentElement.dataset.firstFrame)));
    await context.close();
  }
  console.log(`| page start to the first drawn menu | ${median(loads).toFixed(0)} ms median of ${runs} (slowest ${Math.max(...loads).toFixed(0)} ms) | <= 1 s |`);

  // The first packaged 8 x 8 level (island 22, level 1), started from the menu with a tap.
  const context = await browser.newContext(view);
  const page = await context.newPage();
  scripts.set("setup.sim", "pref int consent 3\npref int currentIslandNoTR 22\n" +
              "pref int currentLevelIndexTR 0\npref int currentLevelNoTR 1\nscene Main\nwait 0.5\n");
  await page.goto(`${origin}/index.html?script=/scripts/setup.sim&data-dir=/data`);
  await page.waitForFunction(() => Number(document.documentElement.dataset.saves || 0) > 0, null, { timeout: 30000 });
  await page.goto(`${origin}/index.html?scene=Main&frame-times`);
  await page.waitForFunction(() => document.documentElement.dataset.firstFrame, null, { timeout: 30000 });
  await page.waitForTimeout(1500);
  await page.evaluate(() => { Module.lettrailFrameTimes.length = 0; });
  await page.mouse.click(195, 465);
  await page.waitForTimeout(3000);
  const frames = await page.evaluate(() => Module.lettrailFrameTimes.slice(1));
  // What was timed, to look at: the board as it stands after those 3 s.
  await page.screenshot({ path: path.join(process.env.HOME || "/tmp", "bench-board.png") });
  console.log(`| 8 x 8 board dropping, a frame | ${median(frames).toFixed(2)} ms median of ${frames.length} frames in 3 s (slowest ${Math.max(...frames).toFixed(1)} ms) | - |`);
  await browser.close();
  server.close();
}

main().catch((e) => { console.error(e); process.exit(2); });
