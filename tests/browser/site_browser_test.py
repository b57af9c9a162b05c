#!/usr/bin/env python3
"""The HTML site in a real browser and as HTML5.

  site_browser_test.py search --source DIR --work DIR
      The search script (read from src/export/site/search_script.cpp) on the
      hand-written pages of tests/browser/search_site/ and an index this
      script writes.
  site_browser_test.py site --source DIR --work DIR --program SCRIVEL
      Runs Scrivel on tests/browser/fixture/ and checks the site it writes:
      search from the home page to a procedure and on to its source line,
      every page free of console errors and dialogs, every link and "#L"
      anchor resolving, every page parsing as HTML5 without an error; the
      frame: the sidebar, no page wider than a 390 or 1,280 px window, print
      media, both themes' contrast from the rendered colours, the theme
      toggle, titles, the footer, no empty heading.

Headless chromium through chromium-driver (python3-selenium); html5lib
checks the markup. Exits 77 (CTest's skip) with the reason when one of
them is missing, or when the program writes no site.
"""

import argparse
import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

SKIP = 77

# Records every dialog a page opens instead of opening it: a script that a
# comment smuggled in shows up here.
DIALOG_HOOK = """
(function () {
  var calls = [];
  Object.defineProperty(window, "__scrivelDialogs", { value: calls });
  ["alert", "confirm", "prompt", "print"].forEach(function (name) {
    window[name] = function () { calls.push(name + "(" + Array.prototype.join.call(arguments, ",") + ")"); };
  });
})();
"""

CHROMIUM_FLAGS = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
]

EXTERNAL_SCHEMES = ("http:", "https:", "mailto:")


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


class Failures:
    def __init__(self):
        self.lines = []

    def add(self, line):
        self.lines.append(line)
        print("FAIL: " + line)

    def check(self, condition, line):
        if not condition:
            self.add(line)
        return condition


# --- the browser ----------------------------------------------------------------


def find_browser():
    missing = []
    try:
        import selenium  # noqa: F401
    except ImportError:
        missing.append("python3-selenium")
    try:
        import html5lib  # noqa: F401
    except ImportError:
        missing.append("python3-html5lib")
    chromium = next(
        (p for p in ("/usr/lib/chromium/chromium", shutil.which("chromium") or "") if p and os.access(p, os.X_OK)),
        None,
    )
    if chromium is None:
        missing.append("chromium")
    driver = shutil.which("chromedriver") or (
        "/usr/bin/chromedriver" if os.access("/usr/bin/chromedriver", os.X_OK) else None
    )
    if driver is None:
        missing.append("chromium-driver")
    if missing:
        skip("needs " + ", ".join(missing) + " (scripts/install-deps installs them)")
    return chromium, driver


class Browser:
    def __init__(self, chromium, driver, profile):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in CHROMIUM_FLAGS:
            options.add_argument(flag)
        options.add_argument("--user-data-dir=" + str(profile))
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(executable_path=driver), options=options)
        self.driver.set_page_load_timeout(30)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": DIALOG_HOOK})

    def quit(self):
        self.driver.quit()

    def open(self, path):
        self.driver.get(path.resolve().as_uri())
        self.wait_loaded()

    def wait_loaded(self):
        for _ in range(200):
            if self.driver.execute_script("return document.readyState") == "complete":
                return
            time.sleep(0.05)

    def problems(self):
        """Console errors and dialogs since the last call, for the page shown."""
        found = []
        for entry in self.driver.get_log("browser"):
            if entry.get("level") == "SEVERE":
                found.append("console: " + entry.get("message", ""))
        dialogs = self.driver.execute_script("return window.__scrivelDialogs || []")
        found += ["dialog: " + d for d in dialogs]
        return found

    def wait_for(self, condition, what, timeout=5.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def results(self):
        """(shown name, href) of each search result."""
        return self.driver.execute_script(
            """
            var panel = document.getElementById("site-search-results");
            if (!panel || panel.hidden) return [];
            return Array.prototype.map.call(panel.querySelectorAll("li a"), function (a) {
              var name = a.querySelector(".site-search-name");
              return [name ? name.textContent : a.textContent, a.href];
            });
            """
        )

    def result_parts(self):
        """[name, kind, declaration of a member or "", href] of each result."""
        return self.driver.execute_script(
            """
            var panel = document.getElementById("site-search-results");
            return Array.prototype.map.call(panel.querySelectorAll("li a"), function (a) {
              function text(c) { var e = a.querySelector("." + c); return e ? e.textContent : ""; }
              return [text("site-search-name"), text("site-search-kind"), text("site-search-in"), a.href];
            });
            """
        )

    def open_address(self, address):
        self.driver.get(address)
        self.wait_loaded()

    def type_search(self, text):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys

        box = self.driver.find_element(By.ID, "site-search")
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        box.send_keys(text)
        return box


# --- the site as files ------------------------------------------------------------


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = []
        self.refs = []  # (attribute, value, tag)
        self.handlers = []
        self.scripts = []  # (src or None, inline text)
        self.text = []  # what the page shows, scripts left out
        self._script = None

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            value = value or ""
            if name == "id" or (tag == "a" and name == "name"):
                self.ids.append(value)
            if name in ("href", "src", "action", "formaction", "poster", "data"):
                self.refs.append((name, value, tag))
            if name.startswith("on"):
                self.handlers.append(tag + " " + name)
        if tag == "script":
            self._script = [dict(attrs).get("src"), ""]

    def handle_data(self, data):
        if self._script is not None:
            self._script[1] += data
        else:
            self.text.append(data)

    def handle_endtag(self, tag):
        if tag == "script" and self._script is not None:
            self.scripts.append(tuple(self._script))
            self._script = None


def parse_pages(site):
    pages = {}
    for path in sorted(site.rglob("*.html")):
        parser = PageParser()
        parser.feed(path.read_text(encoding="utf-8", errors="replace"))
        parser.close()
        pages[path.resolve()] = parser
    return pages


def check_links(site, pages, failures):
    """Every link, script and stylesheet of every page names a file of the
    site, every fragment an element of its page; nothing names the network or
    a script address, and no element carries an event handler."""
    root = site.resolve()
    links = anchors = 0
    for page, parsed in pages.items():
        shown = page.relative_to(root).as_posix()
        ids = set(parsed.ids)
        for duplicate in sorted({i for i in parsed.ids if parsed.ids.count(i) > 1}):
            failures.add(f"{shown}: id {duplicate!r} appears more than once")
        for handler in parsed.handlers:
            failures.add(f"{shown}: event handler attribute {handler}")
        for src, text in parsed.scripts:
            if src is None and "alert(" in text:
                failures.add(f"{shown}: inline script carries a comment's text: {text[:80]!r}")
        for attribute, value, tag in parsed.refs:
            address = re.sub(r"[\t\n\r]", "", value).strip()
            scheme = re.match(r"^([A-Za-z][A-Za-z0-9+.-]*):", address)
            if scheme:
                if address.lower().startswith(EXTERNAL_SCHEMES) and attribute == "href" and tag == "a":
                    continue  # a link the author wrote; the page loads nothing from it
                failures.add(f"{shown}: <{tag} {attribute}={value!r}> names a scheme")
                continue
            if address == "":
                continue
            links += 1
            target_text, _, fragment = address.partition("#")
            target_text = target_text.split("?", 1)[0]
            if target_text == "":
                target = page
            else:
                target = Path(os.path.normpath(page.parent / urllib.parse.unquote(target_text)))
            if os.path.commonpath([str(root), str(target)]) != str(root):
                failures.add(f"{shown}: {value!r} leaves the site")
                continue
            if not target.is_file():
                failures.add(f"{shown}: {value!r} names no file of the site")
                continue
            if fragment:
                anchors += 1
                fragment = urllib.parse.unquote(fragment)
                target_ids = ids if target == page else set(pages[target].ids) if target in pages else set()
                if fragment not in target_ids:
                    failures.add(f"{shown}: {value!r}: no element with id {fragment!r}")
    return links, anchors


def check_html5(site, failures):
    import html5lib

    count = 0
    for path in sorted(site.rglob("*.html")):
        count += 1
        parser = html5lib.HTMLParser(strict=False, namespaceHTMLElements=False)
        parser.parse(path.read_bytes(), transport_encoding="utf-8")
        shown = path.relative_to(site).as_posix()
        for position, code, data in parser.errors:
            failures.add(f"{shown}:{position[0]}:{position[1]}: not valid HTML5: {code} {data or ''}")
    return count


def check_every_page_in_browser(browser, site, failures):
    for path in sorted(site.rglob("*.html")):
        browser.open(path)
        for problem in browser.problems():
            failures.add(f"{path.relative_to(site).as_posix()}: {problem}")


# --- the search script on hand-written pages --------------------------------------


def search_script_text(source):
    text = (source / "src/export/site/search_script.cpp").read_text(encoding="utf-8")
    start = text.index('R"search_js(') + len('R"search_js(')
    return text[start : text.index(')search_js"', start)]


# Entries of the hand-written search site: (name, kind, module, page,
# summary) for items; (name, kind, the item's name, summary) for members.
SEARCH_ITEMS = [
    ("Greek", "module", "", "items/gamma.html", "Letters."),
    ("Gamma", "structure", "Greek", "items/gamma.html", "Holds the alpha channel value."),
    ("Halpha", "constant", "", "items/halpha.html", "Not a letter."),
    ("AlphaBeta", "procedure", "Greek", "items/alphabeta.html", "Two letters."),
    ("#ALPHA", "constant", "", "items/constants.html#ALPHA", "The constant."),
    ("Alpha", "procedure", "", "items/alpha.html", "The first letter."),
    ("<img src=x onerror=alert(1)>", "macro", "Evil", "items/evil.html", "<script>alert(2)</script> & more"),
    ("NetworkClient", "procedure", "", "items/network.html", "Connects."),
    ("Client", "procedure", "Network", "items/network.html", ""),
    ("OpenLink", "procedure", "", "items/network.html", "Opens a client of the network."),
    ("Space", "procedure", "", "items/space.html", ""),
    ("Enumeration #SPACE", "enumeration", "", "items/keys.html", "Keys."),
    ("raylib", "import", "", "items/raylib.html", ""),
]
SEARCH_MEMBERS = [
    ("channel", "field", "Gamma", "Its level."),
    ("#SPACE", "enumeration member", "Enumeration #SPACE", ""),
    ("#KEY_SPACE", "enumeration member", "Enumeration #SPACE", "The space bar."),
    ("InitWindow", "import function", "raylib", "Opens the window."),
    ("<b onclick=alert(3)>", "field", "Gamma", "<i>x</i>"),
]
FILLERS = 130


def search_index_script(items, members):
    """search-index.js in the site's form: kinds and modules by place."""
    kinds, modules, places = [], [""], {}

    def place(table, text):
        if text not in table:
            table.append(text)
        return table.index(text)

    rows = []
    for name, kind, module, page, summary in items:
        places.setdefault(name, len(rows))
        row = [name, place(kinds, kind), place(modules, module), page]
        rows.append(row + [summary] if summary else row)
    member_rows = []
    for name, kind, parent, summary in members:
        row = [name, place(kinds, kind), places[parent]]
        member_rows.append(row + [summary] if summary else row)
    index = {"root": "", "kinds": kinds, "modules": modules, "items": rows, "members": member_rows}
    return "window.SCRIVEL_SEARCH = " + json.dumps(index) + ";\n"


def write_search_site(source, work):
    site = work / "search_site"
    if site.exists():
        shutil.rmtree(site)
    shutil.copytree(source / "tests/browser/search_site", site)
    (site / "search.js").write_text(search_script_text(source), encoding="utf-8")
    fillers = [(f"Filler{i:03}", "variable", "Fill", f"items/fillers.html#F{i}", "") for i in range(FILLERS)]
    (site / "search-index.js").write_text(search_index_script(SEARCH_ITEMS + fillers, SEARCH_MEMBERS), encoding="utf-8")
    return site


def run_search(args, failures):
    chromium, driver = find_browser()
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys

    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    site = write_search_site(Path(args.source), work)

    pages = parse_pages(site)
    check_links(site, pages, failures)
    check_html5(site, failures)

    with tempfile.TemporaryDirectory(dir=work) as profile:
        browser = Browser(chromium, driver, profile)
        try:
            deep = site / "a/b/deep.html"
            browser.open(deep)
            d = browser.driver
            # "/" from the page focuses the box.
            d.find_element(By.TAG_NAME, "body").send_keys("/")
            failures.check(
                d.execute_script("return document.activeElement.id") == "site-search", '"/" did not focus the search box'
            )

            def shown_for(query):
                browser.type_search(query)
                browser.wait_for(
                    lambda: d.execute_script("return !document.getElementById('site-search-results').hidden"),
                    "results for " + repr(query),
                )
                return [n for n, _ in browser.results()]

            def expect(query, names, why):
                shown = shown_for(query)
                failures.check(shown == names, f"search {query!r} ({why}): shown {shown}, expected {names}")

            def expect_first(query, name, why):
                shown = shown_for(query)
                failures.check(shown[:1] == [name], f"search {query!r} ({why}): shown {shown}, expected {name} first")

            expect(
                "alpha",
                ["Alpha", "#ALPHA", "Greek::AlphaBeta", "Halpha", "Greek::Gamma"],
                "exact names, then prefix, then substring, then summary words",
            )
            hrefs = [h for _, h in browser.results()]
            expected = [(site / u).resolve().as_uri() for u in ("items/alpha.html", "items/constants.html")]
            expected[1] += "#ALPHA"
            failures.check(hrefs[:2] == expected, f"links from a/b/deep.html: {hrefs[:2]}, expected {expected}")
            for query, names, why in [
                ("ALPHABETA", ["Greek::AlphaBeta"], "case ignored"),
                ("greek::", ["Greek", "Greek::Gamma", "Greek::AlphaBeta", "Greek::Gamma\\channel", "Greek::Gamma\\<b onclick=alert(3)>"],
                 "the module, then its declarations, shorter qualified name first, then members"),
                ("channel val", ["Greek::Gamma"], "words of the summary"),
                ("gamma level", ["Greek::Gamma\\channel"], "a word of the name and one of the summary"),
                ("network client", ["NetworkClient", "Network::Client", "OpenLink"],
                 "two words: a name of both, a module and a name, then a summary of both"),
                ("client network", ["NetworkClient", "Network::Client", "OpenLink"], "words in any order"),
                ("space", ["Space", "#SPACE", "Enumeration #SPACE", "#KEY_SPACE"], "declarations before members of the same rank"),
                ("kind:constant alpha", ["#ALPHA", "Halpha"], "a kind's name"),
                ("alpha kind:procedures", ["Alpha", "Greek::AlphaBeta"], "a kind's plural, after the words"),
                ("kind:enum space", ["#SPACE", "Enumeration #SPACE", "#KEY_SPACE"], "the start of kinds' names"),
                ("nothing-like-it", [], "no match"),
                ("kind:nothing alpha", [], "a kind the index has not"),
            ]:
                expect(query, names, why)
            failures.check(
                "No match" in d.find_element(By.ID, "site-search-results").text, 'no match does not say "No match"'
            )
            # Parentheses, "#", "_", blanks and case count for nothing.
            for query, name in [
                ("AlphaBeta()", "Greek::AlphaBeta"),
                ("alpha_beta", "Greek::AlphaBeta"),
                ("Alpha Beta", "Greek::AlphaBeta"),
                ("Greek::AlphaBeta", "Greek::AlphaBeta"),
                ("#key_space", "#KEY_SPACE"),
                ("key space", "#KEY_SPACE"),
                ("KEYSPACE", "#KEY_SPACE"),
                ("InitWindow()", "InitWindow"),
                ("gamma\\channel", "Greek::Gamma\\channel"),
            ]:
                expect_first(query, name, "normalised")
            # Each result says its kind and, for a member, its declaration;
            # an import's function leads to the import's page.
            shown_for("initwindow")
            first = browser.result_parts()[0]
            failures.check(
                first[:3] == ["InitWindow", "import function", "in raylib"]
                and first[3] == (site / "items/raylib.html").resolve().as_uri(),
                f"an import function shown as {first}",
            )
            shown_for("Client")
            parts = browser.result_parts()
            failures.check(parts[0][:2] == ["Network::Client", "procedure"], f"a module's procedure shown as {parts[0]}")

            # More than fit: 20 and "(n more)".
            browser.type_search("filler")
            browser.wait_for(lambda: browser.results(), "filler results")
            failures.check(len(browser.results()) == 20, f"{len(browser.results())} results shown for {FILLERS}, not 20")
            more = d.find_elements(By.CSS_SELECTOR, "#site-search-results .site-search-more a")
            if failures.check(more, 'no "(n more)" under 20 results of many'):
                failures.check(more[0].text == f"({FILLERS - 20} more)", f"the more link says {more[0].text!r}")
                failures.check(
                    more[0].get_attribute("href") == (site / "search.html").resolve().as_uri() + "?q=filler",
                    f"the more link leads to {more[0].get_attribute('href')}",
                )
            browser.type_search("alpha")
            browser.wait_for(lambda: browser.results(), "alpha results")
            failures.check(
                not d.find_elements(By.CSS_SELECTOR, "#site-search-results .site-search-more"),
                '"(n more)" under results that all fit',
            )

            # Texts of the index are text, never markup.
            for query, texts in [
                ("onerror", ["Evil::<img src=x onerror=alert(1)>", "<script>alert(2)</script> & more"]),
                ("onclick", ["Greek::Gamma\\<b onclick=alert(3)>", "<i>x</i>"]),
            ]:
                browser.type_search(query)
                browser.wait_for(lambda: browser.results(), "hostile results")
                panel = d.find_element(By.ID, "site-search-results")
                failures.check(
                    d.execute_script("return arguments[0].querySelectorAll('img,script,b,i').length", panel) == 0,
                    "an index text became markup",
                )
                failures.check(all(t in panel.text for t in texts), f"index texts not shown as written: {panel.text!r}")

            for problem in browser.problems():
                failures.add("a/b/deep.html: " + problem)

            # Escape clears; arrows choose; Enter opens.
            box = browser.type_search("alpha")
            box.send_keys(Keys.ESCAPE)
            failures.check(box.get_attribute("value") == "", "Escape left the query")
            failures.check(browser.results() == [], "Escape left the results")
            box = browser.type_search("alpha")
            browser.wait_for(lambda: browser.results(), "alpha results")
            box.send_keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_DOWN, Keys.ARROW_UP)
            box.send_keys(Keys.ENTER)
            browser.wait_for(lambda: d.current_url.endswith("#ALPHA"), "the second result's page")
            browser.wait_loaded()
            failures.check(
                d.current_url == (site / "items/constants.html").resolve().as_uri() + "#ALPHA",
                f"arrows and Enter opened {d.current_url}",
            )
            for problem in browser.problems():
                failures.add("items/constants.html: " + problem)

            # From the root, Enter opens the first result.
            browser.open(site / "index.html")
            box = browser.type_search("halpha")
            browser.wait_for(lambda: browser.results(), "halpha results")
            box.send_keys(Keys.ENTER)
            browser.wait_for(lambda: d.current_url.endswith("halpha.html"), "the first result's page")

            # The results page: from "(n more)", every match a page at a time.
            browser.open(site / "a/b/deep.html")
            browser.type_search("filler")
            browser.wait_for(lambda: browser.results(), "filler results")
            d.find_element(By.CSS_SELECTOR, "#site-search-results .site-search-more a").click()
            browser.wait_for(lambda: "search.html" in d.current_url, "the results page")
            browser.wait_loaded()
            check_results_page(browser, failures, "?q=filler", FILLERS, [f"Fill::Filler{i:03}" for i in range(100)])
            page_links = d.find_elements(By.CSS_SELECTOR, "#site-search-page .site-search-pages a")
            if failures.check([a.text for a in page_links] == [f"Next ({FILLERS - 100} more)"], "no Next link"):
                page_links[0].click()
                browser.wait_for(lambda: "from=100" in d.current_url, "the next results")
                browser.wait_loaded()
                check_results_page(browser, failures, "next", FILLERS, [f"Fill::Filler{i:03}" for i in range(100, FILLERS)])
            # The select keeps a kind; the query's own "kind:" too.
            select = d.find_element(By.ID, "site-search-kind")
            from selenium.webdriver.support.ui import Select

            Select(select).select_by_value("constant")
            browser.wait_for(lambda: "kind=constant" in d.current_url, "the kind chosen")
            browser.wait_loaded()
            check_results_page(browser, failures, "kind constant", 0, [])
            failures.check(
                Select(d.find_element(By.ID, "site-search-kind")).first_selected_option.text == "constant",
                "the results page forgot its kind",
            )
            browser.open_address((site / "search.html").resolve().as_uri() + "?q=alpha&kind=procedure")
            check_results_page(browser, failures, "kind procedure", 2, ["Alpha", "Greek::AlphaBeta"])
            browser.open_address((site / "search.html").resolve().as_uri() + "?q=kind%3Aconstant+alpha")
            check_results_page(browser, failures, "kind: in q", 2, ["#ALPHA", "Halpha"])
            browser.open_address(
                (site / "search.html").resolve().as_uri() + "?q=%3Cimg%20src%3Dx%20onerror%3Dalert(4)%3E&kind=%3Cb%3E"
            )
            failures.check(
                d.execute_script("return document.querySelectorAll('main img, main b').length") == 0,
                "the results page made markup of its address",
            )
            for problem in browser.problems():
                failures.add("search.html: " + problem)

            # "/" typed into another field stays there.
            browser.open(site / "index.html")
            other = d.find_element(By.ID, "other-field")
            other.click()
            other.send_keys("a/b")
            failures.check(other.get_attribute("value") == "a/b", '"/" was taken from another field')
            failures.check(d.execute_script("return document.activeElement.id") == "other-field", '"/" moved the focus')
            for problem in browser.problems():
                failures.add("index.html: " + problem)

            check_every_page_in_browser(browser, site, failures)
        finally:
            browser.quit()


def check_results_page(browser, failures, what, total, names):
    """The results page shows total matches and names, in order."""
    d = browser.driver
    count = d.execute_script(
        "var p = document.querySelector('#site-search-page .site-search-count'); return p ? p.textContent : ''"
    )
    said = "No match" if total == 0 else f"{total} match" + ("es" if total != 1 else "")
    failures.check(count.startswith(said), f"results page ({what}) says {count!r}, not {said!r}")
    shown = d.execute_script(
        "return Array.prototype.map.call(document.querySelectorAll('#site-search-page .site-search-name'),"
        " function (e) { return e.textContent; })"
    )
    failures.check(shown == names, f"results page ({what}) shows {shown}, expected {names}")
# --- the frame of every page -------------------------------------------------------

# The effective colours of an element: its text colour and the first opaque
# background of it or an ancestor, as [r, g, b] lists.
COLOURS = """
function rgb(text) {
  var m = text.match(/rgba?\\(([^)]*)\\)/);
  if (!m) return null;
  var p = m[1].split(/[ ,\\/]+/).filter(function (x) { return x; }).map(Number);
  return { c: p.slice(0, 3), a: p.length > 3 ? p[3] : 1 };
}
function colours(element) {
  var fore = rgb(getComputedStyle(element).color).c;
  for (var e = element; e; e = e.parentElement) {
    var back = rgb(getComputedStyle(e).backgroundColor);
    if (back && back.a >= 0.99) return [fore, back.c];
  }
  return [fore, [255, 255, 255]];
}
"""


def luminance(colour):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(fore, back):
    a, b = sorted((luminance(fore), luminance(back)), reverse=True)
    return (a + 0.05) / (b + 0.05)


def set_viewport(browser, width, height=900, media=""):
    d = browser.driver
    d.execute_cdp_cmd(
        "Emulation.setDeviceMetricsOverride",
        {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500},
    )
    d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": media})


def set_theme(browser, theme):
    """Sets the remembered theme ("" for the system's) for the next page."""
    browser.driver.execute_script(
        "if (arguments[0]) localStorage.setItem('scrivel-theme', arguments[0]);"
        " else localStorage.removeItem('scrivel-theme');",
        theme,
    )


def check_every_page_fits(browser, site, failures):
    """No page scrolls sideways at 390 or 1,280 px, and no heading stands
    over nothing."""
    d = browser.driver
    pages = sorted(site.rglob("*.html"))
    for width in (390, 1280):
        set_viewport(browser, width)
        widest = (0, "")
        for path in pages:
            shown = path.relative_to(site).as_posix()
            browser.open(path)
            page = d.execute_script("return document.documentElement.scrollWidth")
            widest = max(widest, (page, shown))
            failures.check(page <= width, f"{shown}: {page} px wide in a {width} px window")
            if width == 390:
                empty = d.execute_script(
                    """
                    return Array.prototype.filter.call(document.querySelectorAll("main h2, main h3"), function (h) {
                      var next = h.nextElementSibling;
                      return !next || (/^H[1-6]$/.test(next.tagName) && next.tagName <= h.tagName);
                    }).map(function (h) { return h.textContent; });
                    """
                )
                failures.check(not empty, f"{shown}: headings over nothing: {empty}")
                failures.check("None." not in d.find_element("tag name", "body").text, f'{shown}: says "None."')
        print(f"widest page at {width} px: {widest[0]} px ({widest[1]})")
    set_viewport(browser, 1280)


def check_sidebar(browser, site, failures):
    from selenium.webdriver.common.by import By

    d = browser.driver
    item = site / "procedures/Harbour.NextTideAfterTheGivenMinuteForTheHarbour.html"
    set_viewport(browser, 1280)
    browser.open(item)
    side = d.find_element(By.CSS_SELECTOR, "nav.site-side")
    failures.check(side.is_displayed(), "the sidebar is hidden on a wide screen")
    groups = d.execute_script(
        """
        var out = [];
        Array.prototype.forEach.call(arguments[0].children, function (e) {
          if (e.className === "side-kind") out.push([e.textContent]);
          else if (e.tagName === "UL" && out.length)
            out[out.length - 1].push.apply(out[out.length - 1],
              Array.prototype.map.call(e.querySelectorAll("a"), function (a) { return a.textContent; }));
        });
        return out;
        """,
        side,
    )
    expected = [
        ["Procedures", "Clamp", "NextTideAfterTheGivenMinuteForTheHarbour", "OffsetOf"],
        ["Constants", "#MaxOffset"],
    ]
    failures.check(groups == expected, f"item sidebar: {groups}, expected {expected}")
    current = side.find_elements(By.CSS_SELECTOR, "a[aria-current=page]")
    failures.check(
        len(current) == 1 and current[0].get_attribute("href") == item.resolve().as_uri(),
        f"item sidebar marks {[c.get_attribute('href') for c in current]}, not the page itself",
    )
    failures.check(
        d.title == "NextTideAfterTheGivenMinuteForTheHarbour \u2014 Harbour \u2014 Tide Tables",
        f"item page titled {d.title!r}",
    )

    # Other pages: the modules by name, the top level, the kinds' indexes.
    browser.open(site / "index.html")
    side = d.find_element(By.CSS_SELECTOR, "nav.site-side")
    names = [a.text for a in side.find_elements(By.TAG_NAME, "a")]
    failures.check(
        names[:4] == ["Modules", "Almanac", "Harbour", "Top level"] and "Procedures" in names,
        f"home sidebar: {names}",
    )
    home = [a.text for a in d.find_elements(By.CSS_SELECTOR, "main ul.entries a")]
    failures.check(home[:2] == ["Almanac", "Harbour"], f"home page modules: {home}")
    bar = [a.text for a in d.find_elements(By.CSS_SELECTOR, "nav.site-nav a")]
    for kind in ("Procedures", "Constants", "Structures", "Include files"):
        failures.check(kind in bar, f"the top bar does not link the {kind} index: {bar}")
    failures.check("Interfaces" not in bar, f"the top bar links an index of a kind the project lacks: {bar}")
    failures.check(d.title == "Tide Tables", f"home page titled {d.title!r}")
    footer = d.find_element(By.CSS_SELECTOR, "footer.site-foot").text
    failures.check(
        "Tide Tables" in footer and "2.5-beta" in footer and "2023-11-14" in footer,
        f"footer without the project, its version or the run's day: {footer!r}",
    )

    browser.open(site / "include-files.html")
    first = d.find_element(By.CSS_SELECTOR, "main table tr:nth-child(2) a")
    failures.check(first.text == "main.pb", f"the first source listed is {first.text!r}, not the main file")

    # A narrow screen folds the sidebar behind its switch.
    set_viewport(browser, 390)
    browser.open(item)
    side = d.find_element(By.CSS_SELECTOR, "nav.site-side")
    failures.check(not side.is_displayed(), "the sidebar is not folded on a narrow screen")
    d.find_element(By.CSS_SELECTOR, "label.site-side-label").click()
    failures.check(side.is_displayed(), "the sidebar does not unfold from its switch")
    set_viewport(browser, 1280)


def check_print(browser, site, failures):
    from selenium.webdriver.common.by import By

    d = browser.driver
    for width in (390, 1280):
        set_viewport(browser, width, media="print")
        browser.open(site / "procedures/Harbour.NextTideAfterTheGivenMinuteForTheHarbour.html")
        for selector in ("nav.site-nav", "nav.site-side", "#site-search", "#site-theme"):
            shown = [e for e in d.find_elements(By.CSS_SELECTOR, selector) if e.is_displayed()]
            failures.check(not shown, f"printed at {width} px: {selector} is shown")
        signature = d.find_element(By.CSS_SELECTOR, "pre.signature")
        clipped = d.execute_script("return arguments[0].scrollWidth - arguments[0].clientWidth", signature)
        failures.check(clipped <= 0, f"printed at {width} px: the signature is clipped by {clipped} px")
        lines = signature.text.split("\n")
        failures.check(
            len(lines) >= 4 and lines[1].strip().startswith("StartMinute.l"),
            f"the long signature is not one parameter a line: {lines}",
        )
    set_viewport(browser, 1280)


def check_themes(browser, site, fixture, failures):
    """Each theme's text, links, code and targeted source line at 4.5:1 or
    more, read from the colours the browser renders; the toggle switches and
    remembers."""
    from selenium.webdriver.common.by import By

    d = browser.driver
    target = declaration_line(fixture / "src/main.pb", r"\s*Procedure\.l\s+PrintTable\b")
    comment = declaration_line(fixture / "src/main.pb", r"; <script>")
    seen = {}
    for theme in ("light", "dark"):
        browser.open(site / "index.html")
        set_theme(browser, theme)
        ratios = []

        def measure(what, element):
            fore, back = d.execute_script(COLOURS + "return colours(arguments[0]);", element)
            ratio = contrast(fore, back)
            ratios.append((ratio, what))
            failures.check(ratio >= 4.5, f"{theme}: {what} at {ratio:.2f}:1 ({fore} on {back})")

        browser.open(site / "procedures/PrintTable.html")
        failures.check(
            d.execute_script("return document.documentElement.getAttribute('data-theme')") == theme,
            f"the remembered theme {theme} is not applied",
        )
        for what, selector in (
            ("body text", "main p:not(.facts)"),
            ("muted text", "main p.facts"),
            ("link", "main a"),
            ("code", "pre.signature code"),
            ("footer", "footer.site-foot"),
            ("sidebar link", "nav.site-side a"),
        ):
            measure(what, d.find_element(By.CSS_SELECTOR, selector))
        for line in (target, comment):
            browser.open(site / "source/main.pb.html")
            d.get(d.current_url + f"#L{line}")
            element = d.find_element(By.ID, f"L{line}")
            failures.check(d.execute_script("return arguments[0].matches(':target')", element), f"#L{line} not targeted")
            measure(f"targeted line {line}", element)
            for span in element.find_elements(By.CSS_SELECTOR, "span, a"):
                measure(f"targeted line {line} .{span.get_attribute('class') or span.tag_name}", span)
        seen[theme] = d.execute_script("return getComputedStyle(document.body).backgroundColor")
        worst = min(ratios)
        print(f"{theme} theme: lowest contrast {worst[0]:.2f}:1 ({worst[1]})")
    failures.check(seen["light"] != seen["dark"], f"both themes render the same background {seen}")

    # The toggle: shown once the page is read, from the system's choice to
    # dark, to light and back, remembered from page to page.
    browser.open(site / "index.html")
    set_theme(browser, "")
    browser.open(site / "index.html")
    button = d.find_element(By.ID, "site-theme")
    failures.check(button.is_displayed(), "the theme toggle is not shown")
    states = []
    for _ in range(3):
        button.click()
        states.append(d.execute_script("return document.documentElement.getAttribute('data-theme')"))
    failures.check(states == ["dark", "light", None], f"the toggle went through {states}")
    button.click()
    browser.open(site / "coverage.html")
    failures.check(
        d.execute_script("return document.documentElement.getAttribute('data-theme')") == "dark",
        "the toggle's choice is not remembered on the next page",
    )
    set_theme(browser, "")


# --- the site Scrivel writes --------------------------------------------------------


def write_fixture(source, work):
    fixture = work / "fixture"
    if fixture.exists():
        shutil.rmtree(fixture)
    shutil.copytree(source / "tests/browser/fixture", fixture)
    project = fixture / "project.ini"
    text = project.read_text(encoding="latin-1")
    text = text.replace("Filename = src/main.pb", "Filename = " + str(fixture / "src/main.pb"))
    text = text.replace("PathOutput = site", "PathOutput = " + str(fixture / "site"))
    project.write_text(text, encoding="latin-1")
    return fixture


def declaration_line(path, pattern):
    for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), start=1):
        if re.match(pattern, line):
            return number
    raise AssertionError(f"{pattern!r} not in {path}")


def run_site(args, failures):
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    fixture = write_fixture(Path(args.source), work)
    run = subprocess.run(
        [str(Path(args.program).resolve()), str(fixture / "project.ini")],
        cwd=fixture,
        capture_output=True,
        text=True,
        timeout=120,
        env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"),
    )
    site = fixture / "site"
    if not (site / "index.html").is_file():
        if run.returncode != 0:
            failures.add(f"scrivel exited {run.returncode}: {run.stderr.strip()}")
            return
        skip("the program wrote no site (no site/index.html): the HTML export is not built in yet")
    failures.check(run.returncode == 0, f"scrivel exited {run.returncode}: {run.stderr.strip()}")
    chromium, driver = find_browser()
    from selenium.webdriver.common.by import By

    pages = parse_pages(site)
    links, anchors = check_links(site, pages, failures)
    count = check_html5(site, failures)
    print(f"{count} pages, {links} links of which {anchors} to anchors")
    # Where the fixture's hostile comment is shown, it is shown as text.
    texts = ["".join(parsed.text) for parsed in pages.values()]
    if any("alert(1)" in text for text in texts):
        failures.check(
            any("<script>alert(1)</script>" in text for text in texts),
            'the comment "<script>alert(1)</script>" is shown, but not as that text',
        )

    with tempfile.TemporaryDirectory(dir=work) as profile:
        browser = Browser(chromium, driver, profile)
        try:
            d = browser.driver
            browser.open(site / "index.html")
            browser.type_search("PrintTable")
            results = browser.wait_for(lambda: browser.results(), "results for PrintTable")
            failures.check(results[0][0] == "PrintTable", f"first result for PrintTable: {results[0][0]!r}")
            first = d.find_element(By.CSS_SELECTOR, "#site-search-results a")
            target = first.get_attribute("href")
            first.click()
            browser.wait_for(lambda: d.current_url == target, "the result's page")
            browser.wait_loaded()
            failures.check("PrintTable" in d.title, f"the result's page is titled {d.title!r}")

            # The link in, or right after, the element whose own text says
            # "Defined in".
            holders = d.find_elements(By.XPATH, "//*[text()[contains(., 'Defined in')]]")
            defined = []
            if holders:
                defined = holders[0].find_elements(By.XPATH, "descendant-or-self::a[contains(@href, '#L')]")
                defined = defined or holders[0].find_elements(By.XPATH, "following::a[contains(@href, '#L')][1]")
            if failures.check(defined, f'{d.current_url}: no "Defined in" link to a source line'):
                link = defined[0]
                link.click()
                browser.wait_for(lambda: re.search(r"#L\d+$", d.current_url), "the source line")
                browser.wait_loaded()
                number = re.search(r"#L(\d+)$", d.current_url).group(1)
                expected = declaration_line(fixture / "src/main.pb", r"\s*Procedure\.l\s+PrintTable\b")
                failures.check(int(number) == expected, f"Defined in leads to line {number}, not {expected}")
                failures.check(d.find_elements(By.ID, "L" + number), f"{d.current_url}: no element L{number}")
                d.back()
                browser.wait_loaded()

            # Modules, enumeration members, fields and import functions are
            # found too, each shown with its kind, and lead to their pages.
            browser.open(site / "index.html")
            for query, name, kind, title in [
                ("harbour", "Harbour", "module", "Harbour"),
                ("#tide_high", "#Tide_High", "enumeration member", "TideState"),
                ("height", "TideReading\\Height", "field", "TideReading"),
                ("MoonPhase()", "MoonPhase", "import function", "moon.lib"),
                ("tide high", "#Tide_High", "enumeration member", "TideState"),
            ]:
                browser.type_search(query)
                browser.wait_for(lambda: browser.results(), "results for " + repr(query))
                first = browser.result_parts()[0]
                if not failures.check(first[:2] == [name, kind], f"first result for {query!r}: {first}"):
                    continue
                browser.open_address(first[3])
                failures.check(title in d.title, f"{query!r} led to a page titled {d.title!r}")
                browser.open(site / "index.html")
            browser.open_address((site / "search.html").resolve().as_uri() + "?q=tide&kind=enumeration+member")
            shown = d.execute_script(
                "return Array.prototype.map.call(document.querySelectorAll('#site-search-page .site-search-name'),"
                " function (e) { return e.textContent; })"
            )
            failures.check(shown == ["#Tide_Low", "#Tide_High"], f"the results page for tide, kind enumeration member: {shown}")
            check_anchor_links(browser, site, failures)
            check_every_page_in_browser(browser, site, failures)
            check_sidebar(browser, site, failures)
            check_print(browser, site, failures)
            check_themes(browser, site, fixture, failures)
            check_every_page_fits(browser, site, failures)
        finally:
            browser.quit()


def check_anchor_links(browser, site, failures):
    """A parameter's and a section's link to copy: hidden until its row is
    hovered or it has the focus, reached by the keyboard, and leading to its
    own id."""
    from selenium.webdriver.common.by import By

    d = browser.driver
    pages = sorted((site / "procedures").glob("*.html"))
    page = next((p for p in pages if 'id="param-' in p.read_text(encoding="utf-8")), None)
    if not failures.check(page, "no procedure page has a parameter with an id"):
        return
    browser.open(page)
    for selector in ("tr[id^='param-'] a.anchor", "h2[id] a.anchor"):
        links = d.find_elements(By.CSS_SELECTOR, selector)
        if not failures.check(links, f"{page.name}: no {selector}"):
            continue
        link = links[0]
        opacity = lambda: float(d.execute_script("return getComputedStyle(arguments[0]).opacity", link))
        # A screen that cannot hover shows them all the time.
        touch = d.execute_script("return matchMedia('(hover: none)').matches")
        failures.check(opacity() == (1 if touch else 0), f"{page.name}: {selector} at opacity {opacity()}")
        d.execute_script("arguments[0].focus()", link)
        failures.check(d.switch_to.active_element == link, f"{page.name}: {selector} takes no focus")
        browser.wait_for(lambda: opacity() == 1, f"{selector} shown on focus")
        target = link.get_attribute("href").split("#", 1)[1]
        link.click()
        browser.wait_for(lambda: d.current_url.endswith("#" + target), f"the address of {selector}")
        failures.check(d.find_elements(By.ID, target), f"{page.name}: no element {target}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("part", choices=("search", "site"))
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--program")
    args = parser.parse_args()
    failures = Failures()
    if args.part == "search":
        run_search(args, failures)
    else:
        if not args.program:
            parser.error("site needs --program")
        run_site(args, failures)
    if failures.lines:
        print(f"{len(failures.lines)} problems")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
