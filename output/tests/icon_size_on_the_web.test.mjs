// The published button in headless Chromium: its icon keeps the size it was given, however small the button.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../../site/tests/support/browser.mjs';

const HOST = process.env.ADORIO_HOST;
const SHOTS = process.env.ADORIO_SCREENSHOTS;

let dir;
let browser;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'adorio-icon-size-'));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// Bounds and icon size as a project holds them; 24 by 24 is the least the designer resizes to.
const CASES = [
  { name: 'smallest', bounds: '20,20,44,44', icon: 24, label: 'Likes' },
  { name: 'icon larger than the box', bounds: '20,20,44,44', icon: 40, label: 'Likes' },
  { name: 'narrow with a long label', bounds: '20,20,80,60', icon: 24, label: 'A label far longer than the box' },
  { name: 'the usual size', bounds: '20,20,220,60', icon: 24, label: 'Likes' },
];

for (const c of CASES) {
  test(`the icon keeps its size: ${c.name}`, async () => {
    const folder = join(dir, c.name.replaceAll(' ', '-'));
    const project = `${folder}.prj`;
    execFileSync(HOST, ['new', project]);
    execFileSync(HOST, ['add', project, `Bounds=${c.bounds}`, `IconSize=${c.icon}`, `LikesText=${c.label}`]);
    execFileSync(HOST, ['publish', project, folder]);
    const page = await browser.newPage();
    await page.goto(pathToFileURL(join(folder, 'index.html')).href);
    const icon = await page.locator('#Adorio1 .icon').boundingBox();
    const svg = await page.locator('#Adorio1 .icon svg').boundingBox();
    if (SHOTS && c.name === 'smallest') {
      await page.setViewportSize({ width: 120, height: 80 });
      await page.screenshot({ path: join(SHOTS, 'icon-24x24-on-the-web.png'), clip: { x: 0, y: 0, width: 120, height: 80 } });
    }
    await page.close();
    assert.equal(icon.width, c.icon);
    assert.equal(icon.height, c.icon);
    assert.ok(svg.width > 0 && svg.height > 0, `the heart is drawn: ${JSON.stringify(svg)}`);
  });
}
