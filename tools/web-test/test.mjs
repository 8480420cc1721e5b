// The web build in a real browser: Debian's Chromium, headless, on a phone-sized
// touch screen, against build/web served from loopback. It loads the page, waits
// for the first frame, plays the first level (the screw-sort lesson) by taps to
// the win, reloads and checks the progress was kept, and checks a screenshot is
// the game filling the screen. Prints "N passed, N failed"; exit 1 on a failure.
//
//   node tools/web-test/test.mjs [build/web] [--shot FILE]
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const shotAt = args.indexOf('--shot');
const shotFile = shotAt >= 0 ? args.splice(shotAt, 2)[1] : null;
const root = path.resolve(args[0] || 'build/web');
const browserPath = process.env.KELVO_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ` (${detail})` : ''}`);
  return ok;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png' };
// A plain static server: no special headers, as any host would serve the folder.
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(root, url === '/' ? 'index.html' : url);
  if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end('not found');
    return;
  }
  res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvo-web-test-'));
const browser = await puppeteer.launch({
  executablePath: browserPath,
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
    '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-proxy-server'],
});
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const errors = [];

async function openGame(page, label) {
  const t0 = Date.now();
  await page.goto(base, { waitUntil: 'load', timeout: 120000 });
  const first = await page.waitForFunction(() => window.kelvoFirstFrameAt || window.kelvoFailed, { timeout: 120000 })
    .then((h) => h.jsonValue()).catch(() => null);
  const failedText = await page.evaluate(() => window.kelvoFailed || '');
  check(typeof first === 'number' && !failedText, `${label}: the game draws its first frame`,
    failedText || (typeof first === 'number' ? `${Math.round(first)} ms after navigation, ${Date.now() - t0} ms in all` : 'timed out'));
  return typeof first === 'number' ? first : null;
}
const probe = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._kelvo_web_probe())));

try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport(PHONE);
  const firstFrameMs = await openGame(page, 'first visit');
  const warning = await page.evaluate(() => window.kelvoWarning || '');
  check(!warning, 'the page keeps its storage', warning);

  // The lesson's level by taps: the probe says where a player would tap; the
  // taps are touches on the screen, the consent's answer a mouse click.
  let state = await probe(page);
  const startLevel = state.level;
  let won = false, taps = 0;
  const until = Date.now() + 90000;
  while (Date.now() < until && !won) {
    state = await probe(page);
    if (state.front === 'win' || state.level > startLevel) { won = true; break; }
    if (state.consent) {
      await page.mouse.click(state.consent.x, state.consent.y);
    } else if (state.tap && state.tap.at) {
      await page.touchscreen.tap(state.tap.at.x, state.tap.at.y);
      taps++;
    }
    await sleep(400);
  }
  check(won, 'the screw-sort lesson is won by taps', `${taps} taps, level ${startLevel} -> ${state.level}, in front: ${state.front || 'nothing'}`);
  // The win's own save, then the copy to IndexedDB, before the page goes.
  await sleep(2500);
  if (shotFile) {
    await page.screenshot({ path: shotFile });
    console.log(`screenshot ${shotFile}`);
  }

  // A screenshot at phone size is the game: many colours, and not a small canvas boxed in the page's colour.
  const shot = await page.screenshot({ encoding: 'base64' });
  const look = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let page = 0, n = 0;
    const edge = { top: new Set(), bottom: new Set(), left: new Set(), right: new Set() };
    for (let y = 0; y < c.height; y += 3) {
      for (let x = 0; x < c.width; x += 3) {
        const i = (y * c.width + x) * 4, key = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
        colours.add(key);
        n++;
        if (Math.abs(d[i] - 9) < 4 && Math.abs(d[i + 1] - 10) < 4 && Math.abs(d[i + 2] - 18) < 4) page++;
        if (y < c.height * 0.04) edge.top.add(key);
        if (y > c.height * 0.96) edge.bottom.add(key);
        if (x < c.width * 0.04) edge.left.add(key);
        if (x > c.width * 0.96) edge.right.add(key);
      }
    }
    return { w: c.width, h: c.height, colours: colours.size, pageShare: page / n,
      edges: [edge.top.size, edge.bottom.size, edge.left.size, edge.right.size] };
  }, shot);
  check(look.w === PHONE.width * PHONE.deviceScaleFactor && look.h === PHONE.height * PHONE.deviceScaleFactor,
    'the screenshot is at the phone\'s pixel ratio', `${look.w}x${look.h}`);
  check(look.colours > 200 && look.pageShare < 0.25 && look.edges.every((e) => e > 1),
    'the screenshot is the game filling the screen',
    `${look.colours} colours, ${(100 * look.pageShare).toFixed(1)}% page colour, edge colours ${look.edges.join('/')}`);

  // Reload: the level won before is kept.
  await page.reload({ waitUntil: 'load' });
  await openGame(page, 'after reload');
  let after = await probe(page);
  for (let i = 0; i < 20 && !after.level; i++) { await sleep(250); after = await probe(page); }
  check(after.level > startLevel, 'the progress is kept across a reload', `level ${after.level}, was ${startLevel}`);
  check(errors.length === 0, 'no script errors', errors.slice(0, 3).join(' | '));
  if (firstFrameMs !== null) console.log(`load to first frame: ${Math.round(firstFrameMs)} ms`);
} catch (e) {
  check(false, 'the browser test ran to its end', String(e && e.stack || e));
} finally {
  await browser.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
