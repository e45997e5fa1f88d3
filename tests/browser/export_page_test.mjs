// Opens the web page boxindex exports in Debian's Chromium, headless, and uses it as a
// reader would: every file shown, the search box, sorting by size, a phone's width.
//
//   node export_page_test.mjs CASE.json PAGE.html OUT_DIR [LARGE.html]
//
// CASE.json names the files the page must show and what each search must leave; PAGE is
// the page of that catalogue. Screenshots go to OUT_DIR. LARGE, a page of many files, is
// opened and filtered and its times printed beside their goal (never a failure).
// Exits 0 when every check holds, 1 otherwise, 77 (skipped) when no browser can start.
import { readFileSync } from "node:fs";
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { pathToFileURL } from "node:url";

let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.log("skipped: playwright-core is not installed in tests/browser (npm ci there)");
  process.exit(77);
}

function onPath(names) {
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of names) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  return null;
}

const [casePath, pagePath, outDir, largePath] = process.argv.slice(2);
const expected = JSON.parse(readFileSync(casePath, "utf8"));
const executablePath = onPath(["chromium", "chromium-browser"]);
if (executablePath === null) {
  console.log("skipped: no chromium on PATH (Debian package chromium)");
  process.exit(77);
}

let failures = 0;
function check(holds, what, detail) {
  if (holds) {
    console.log("ok: " + what);
  } else {
    failures++;
    console.log("FAILED: " + what + (detail === undefined ? "" : "\n  " + JSON.stringify(detail)));
  }
}
// The same texts as often each, in any order.
function sameSet(a, b) {
  const x = [...a].sort();
  const y = [...b].sort();
  return x.length === y.length && x.every((text, i) => text === y[i]);
}

let browser;
try {
  browser = await chromium.launch({ executablePath, headless: true });
} catch (error) {
  console.log("skipped: chromium does not start: " + String(error.message).split("\n")[0]);
  process.exit(77);
}

try {
  const context = await browser.newContext({ viewport: { width: 1100, height: 600 } });
  // A loaded build machine can be slow to start and lay out a page: time limits far
  // past what the page needs, so that only a fault fails the test.
  context.setDefaultTimeout(120000);
  const page = await context.newPage();
  const pageUrl = pathToFileURL(pagePath).href;
  const consoleErrors = [];
  const outside = [];
  const dialogs = [];
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning")
      consoleErrors.push(message.type() + ": " + message.text());
  });
  page.on("pageerror", (error) => consoleErrors.push("page error: " + error.message));
  page.on("request", (request) => {
    if (request.url() !== pageUrl)
      outside.push(request.url());
  });
  page.on("dialog", async (dialog) => {
    dialogs.push(dialog.type() + ": " + dialog.message());
    await dialog.dismiss();
  });

  await page.goto(pageUrl, { waitUntil: "load" });
  const shownPaths = () => page.$$eval("tr.file:not([hidden]) .path", (cells) => cells.map((cell) => cell.textContent));

  check(sameSet(await shownPaths(), expected.files), "the page shows every file of the catalogue", {
    shown: await shownPaths(),
    expected: expected.files,
  });

  for (const search of expected.searches) {
    await page.fill("#search", search.query);
    const shown = await shownPaths();
    check(sameSet(shown, search.shows), "searching " + JSON.stringify(search.query) + " leaves " + search.shows.length + " rows", shown);
    if (search.opens !== undefined) {
      // The members of an archive unfold where a member's name was found, and only there.
      const open = await page.$$eval("tr.file:not([hidden])", (rows) =>
        rows.filter((row) => row.querySelector("details[open]") !== null).map((row) => row.querySelector(".path").textContent)
      );
      check(sameSet(open, search.opens), "searching " + JSON.stringify(search.query) + " unfolds the members of " + search.opens.length + " rows", open);
    }
  }
  await page.fill("#search", "");
  check((await shownPaths()).length === expected.files.length, "an empty search shows every file again");
  check((await page.$$("details[open]")).length === 0, "an empty search folds the members again");

  for (const text of expected.shown_as_text) {
    const cells = await page.$$eval("td.desc", (cells) => cells.map((cell) => cell.textContent));
    check(cells.includes(text), "the description " + JSON.stringify(text) + " shows as text", cells);
  }

  const sizesOfEachTable = () =>
    page.$$eval("section.volume", (sections) =>
      sections.map((section) => Array.from(section.querySelectorAll("tbody tr"), (row) => Number(row.dataset.size)))
    );
  const ordered = (lists, order) => lists.every((sizes) => sizes.every((size, i) => i === 0 || order(sizes[i - 1], size)));
  await page.click("th[data-key=size] button");
  check(ordered(await sizesOfEachTable(), (a, b) => a <= b), "sorting by size puts the smallest first", await sizesOfEachTable());
  await page.click("th[data-key=size] button");
  check(ordered(await sizesOfEachTable(), (a, b) => a >= b), "sorting by size again puts the largest first", await sizesOfEachTable());
  await page.click("th[data-key=name] button");
  await page.screenshot({ path: join(outDir, "export-page.png"), fullPage: true });

  // A phone's width: nothing sticks out sideways but the line art, which scrolls in its own box.
  await page.setViewportSize({ width: 375, height: 800 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  check(overflow <= 0, "at a phone's width the page needs no sideways scrolling", overflow);
  await page.screenshot({ path: join(outDir, "export-page-phone.png"), fullPage: true });

  check(dialogs.length === 0, "no script of a description ran", dialogs);
  check(consoleErrors.length === 0, "the page loads with no console error", consoleErrors);
  check(outside.length === 0, "the page asks for nothing outside its file", outside);
  await context.close();

  if (largePath !== undefined) {
    // Three runs each, as the machine's load sways a single one.
    const opened = [];
    const filtered = [];
    let rows = 0;
    for (let run = 0; run < 3; run++) {
      const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
      context.setDefaultTimeout(120000);
      const page = await context.newPage();
      const started = Date.now();
      await page.goto(pathToFileURL(largePath).href, { waitUntil: "load" });
      opened.push(Date.now() - started);
      rows = await page.$$eval("tr.file", (rows) => rows.length);
      filtered.push(
        await page.evaluate(() => {
          const search = document.getElementById("search");
          const start = performance.now();
          search.value = "file1234";
          search.dispatchEvent(new Event("input"));
          document.body.getBoundingClientRect(); // the new layout included
          return Math.round(performance.now() - start);
        })
      );
      await context.close();
    }
    const median = (figures) => [...figures].sort((a, b) => a - b)[1];
    console.log(
      `figure: a page of ${rows.toLocaleString("en")} files opened in ${opened.join(", ")} ms (median ${median(opened)}) ` +
        `and filtered in ${filtered.join(", ")} ms (median ${median(filtered)}); goal: each under 1,000 ms`
    );
  }
} catch (error) {
  failures++;
  console.log("FAILED: " + error.stack);
} finally {
  await browser.close();
}
console.log(failures === 0 ? "all checks hold" : failures + " checks failed");
process.exit(failures === 0 ? 0 : 1);
