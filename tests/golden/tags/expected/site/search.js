// Search box of every page of the site: finds items of window.SCRIVEL_SEARCH
// (search-index.js) by name, "Module::Name" or words of the summary.
// No modules and no fetch, so it works from file:// as well.
(function () {
  "use strict";
  var index = window.SCRIVEL_SEARCH;
  var box = document.getElementById("site-search");
  var panel = document.getElementById("site-search-results");
  if (!index || !index.items || !box || !panel) return;

  // The path from this page to the site root, read from this script's own
  // src ("../../search.js" gives "../../"), so links work from any page.
  var self = document.currentScript;
  if (!self) {
    var scripts = document.getElementsByTagName("script");
    for (var s = scripts.length - 1; s >= 0; s--) {
      if (/(^|\/)search\.js$/.test(scripts[s].getAttribute("src") || "")) {
        self = scripts[s];
        break;
      }
    }
  }
  var src = self ? self.getAttribute("src") || "" : "";
  var base = src.slice(0, src.lastIndexOf("/") + 1) + (index.root || "");

  var LIMIT = 20;
  var items = index.items;
  var count = items.length;
  // Keys made once: names and qualified names in lower case, and the
  // summary's words, each after a blank, so " word" finds a word's start.
  var names = new Array(count);
  var bare = new Array(count);
  var quals = new Array(count);
  var words = new Array(count);
  for (var i = 0; i < count; i++) {
    var item = items[i];
    names[i] = String(item.n || "").toLowerCase();
    bare[i] = names[i].replace(/^#/, "");
    quals[i] = String(item.q || item.n || "").toLowerCase();
    words[i] = " " + String(item.s || "").toLowerCase().replace(/[^a-z0-9_\u00c0-\uffff]+/g, " ");
  }

  // The best LIMIT scores seen so far, in order; a score is the rank, then
  // the name's length, then the item's place in the index.
  var best = [];
  function keep(score) {
    if (best.length === LIMIT && score >= best[LIMIT - 1]) return;
    var lo = 0;
    var hi = best.length;
    while (lo < hi) {
      var mid = (lo + hi) >> 1;
      if (best[mid] < score) lo = mid + 1;
      else hi = mid;
    }
    best.splice(lo, 0, score);
    if (best.length > LIMIT) best.pop();
  }

  // Scores are whole numbers below 2^53: rank, name length (up to 1023),
  // then the place of the item, each in a span of its own.
  var LENGTHS = 1024;
  var PLACES = 1;
  while (PLACES <= count) PLACES *= 2;
  function rankOf(k, query, queryWords) {
    var n = names[k];
    var q = quals[k];
    if (n === query || q === query || bare[k] === query) return 0;
    if (n.lastIndexOf(query, 0) === 0 || q.lastIndexOf(query, 0) === 0 ||
        bare[k].lastIndexOf(query, 0) === 0) return 1;
    if (n.indexOf(query) >= 0 || q.indexOf(query) >= 0) return 2;
    if (queryWords.length === 0) return -1;
    for (var w = 0; w < queryWords.length; w++) {
      if (words[k].indexOf(queryWords[w]) < 0) return -1;
    }
    return 3;
  }

  function search(text) {
    best.length = 0;
    var query = text.trim().toLowerCase();
    if (query === "") return best;
    // Each word of the query with the blank that starts a summary word.
    var queryWords = [];
    var parts = query.split(/[^a-z0-9_\u00c0-\uffff]+/);
    for (var p = 0; p < parts.length; p++) {
      if (parts[p]) queryWords.push(" " + parts[p]);
    }
    for (var k = 0; k < count; k++) {
      var rank = rankOf(k, query, queryWords);
      if (rank >= 0) {
        keep((rank * LENGTHS + Math.min(names[k].length, LENGTHS - 1)) * PLACES + k);
      }
    }
    return best;
  }

  var active = -1;
  function links() { return panel.getElementsByTagName("a"); }
  function mark(next) {
    var all = links();
    if (active >= 0 && active < all.length) {
      all[active].parentNode.removeAttribute("aria-selected");
      all[active].parentNode.className = "";
    }
    active = next;
    if (active >= 0 && active < all.length) {
      all[active].parentNode.setAttribute("aria-selected", "true");
      all[active].parentNode.className = "active";
      if (all[active].scrollIntoView) all[active].scrollIntoView({ block: "nearest" });
    }
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  function show() {
    var found = search(box.value);
    active = -1;
    while (panel.firstChild) panel.removeChild(panel.firstChild);
    if (box.value.trim() === "") {
      panel.hidden = true;
      return;
    }
    if (found.length === 0) {
      panel.appendChild(element("p", "site-search-none", "No match"));
    } else {
      var list = element("ul", "", "");
      list.setAttribute("role", "listbox");
      for (var r = 0; r < found.length; r++) {
        var item = items[found[r] % PLACES];
        var entry = element("li", "", "");
        entry.setAttribute("role", "option");
        var link = element("a", "", "");
        link.href = base + String(item.u || "");
        link.appendChild(element("span", "site-search-name", String(item.q || item.n || "")));
        link.appendChild(document.createTextNode(" "));
        link.appendChild(element("span", "site-search-kind", String(item.k || "")));
        if (item.s) {
          link.appendChild(document.createTextNode(" "));
          link.appendChild(element("span", "site-search-summary", String(item.s)));
        }
        entry.appendChild(link);
        list.appendChild(entry);
      }
      panel.appendChild(list);
    }
    panel.hidden = false;
  }

  function clear() {
    box.value = "";
    show();
  }

  box.setAttribute("aria-controls", panel.id);
  panel.hidden = true;
  box.addEventListener("input", show);
  box.addEventListener("keydown", function (event) {
    var all = links();
    if (event.key === "ArrowDown" || event.key === "Down") {
      if (all.length) mark((active + 1) % all.length);
      event.preventDefault();
    } else if (event.key === "ArrowUp" || event.key === "Up") {
      if (all.length) mark(active <= 0 ? all.length - 1 : active - 1);
      event.preventDefault();
    } else if (event.key === "Enter") {
      if (all.length) window.location.href = all[active >= 0 ? active : 0].href;
      event.preventDefault();
    } else if (event.key === "Escape" || event.key === "Esc") {
      if (box.value === "") box.blur();
      clear();
      event.preventDefault();
    }
  });

  function typing(target) {
    if (!target || !target.tagName) return false;
    var tag = target.tagName.toLowerCase();
    return tag === "input" || tag === "textarea" || tag === "select" || target.isContentEditable;
  }
  document.addEventListener("keydown", function (event) {
    if (event.key !== "/" || event.ctrlKey || event.metaKey || event.altKey) return;
    if (typing(event.target)) return;
    event.preventDefault();
    box.focus();
    box.select();
  });
  document.addEventListener("click", function (event) {
    if (event.target !== box && !panel.contains(event.target)) panel.hidden = true;
  });
  box.addEventListener("focus", function () {
    if (box.value.trim() !== "") panel.hidden = false;
  });
})();
