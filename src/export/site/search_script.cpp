#include "export/site/search_script.h"

namespace scrivel {

// Kept as the file it becomes; tests/browser reads it from here too.
const char* const kSearchScript =
    R"search_js(// Search box of every page of the site, and the results page
// (search.html?q=...&kind=...): finds the entries of window.SCRIVEL_SEARCH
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
  var RESULTS_PAGE = "search.html";

  var LIMIT = 20;
  var PAGE = 100;
  var kinds = index.kinds || [];
  var modules = index.modules || [""];
  var items = index.items;
  var members = index.members || [];
  var itemCount = items.length;
  var count = itemCount + members.length;

  // Entry k: an item below itemCount, else a member.
  function entry(k) { return k < itemCount ? items[k] : members[k - itemCount]; }
  function holder(k) { return k < itemCount ? k : members[k - itemCount][2]; }
  function kindOf(k) { return String(kinds[entry(k)[1]] || ""); }
  function urlOf(k) { var it = items[holder(k)]; return it ? String(it[3] || "") : ""; }
  function summaryOf(k) { var s = entry(k)[k < itemCount ? 4 : 3]; return s ? String(s) : ""; }
  function moduleOf(k) { var it = items[holder(k)]; return it ? String(modules[it[2]] || "") : ""; }
  // "Module::Name"; a field or method "Module::Parent\Name", as code names it.
  function shownName(k) {
    var name = String(entry(k)[0] || "");
    if (k >= itemCount) {
      var kind = kindOf(k);
      var parent = items[holder(k)];
      if (parent && (kind === "field" || kind === "method")) name = String(parent[0]) + "\\" + name;
    }
    var module = moduleOf(k);
    return module ? module + "::" + name : name;
  }

  // A text's letters and digits in small letters, and a "1" for each that
  // starts a word ("0" else): after any other character, a capital after a
  // small letter or a digit, the last capital of a run before a small
  // letter, a digit after a letter and a letter after a digit. So "#", "()"
  // and "::" count for nothing and "_" is a blank.
  var CASELESS = 1;
  var SMALL = 2;
  var CAPITAL = 3;
  var DIGIT = 4;
  function typeOf(c) {
    var code = c.charCodeAt(0);
    if (code >= 48 && code <= 57) return DIGIT;
    if (code >= 97 && code <= 122) return SMALL;
    if (code >= 65 && code <= 90) return CAPITAL;
    if (code < 0xc0 || code === 0xd7 || code === 0xf7) return 0;
    var lower = c.toLowerCase();
    if (lower !== c.toUpperCase()) return c === lower ? SMALL : CAPITAL;
    return CASELESS;
  }
  function split(text) {
    var compact = "";
    var marks = "";
    var previous = 0;
    for (var i = 0; i < text.length; i++) {
      var c = text.charAt(i);
      var type = typeOf(c);
      if (type === 0) {
        previous = 0;
        continue;
      }
      var start =
        previous === 0 ||
        (type === CAPITAL && (previous === SMALL || previous === DIGIT)) ||
        (type === CAPITAL && previous === CAPITAL && i + 1 < text.length && typeOf(text.charAt(i + 1)) === SMALL) ||
        ((type === DIGIT) !== (previous === DIGIT));
      var small = type === CAPITAL ? c.toLowerCase() : c;
      compact += small;
      marks += start ? "1" : "0";
      for (var extra = 1; extra < small.length; extra++) marks += "0";
      previous = type;
    }
    return { compact: compact, marks: marks };
  }
  // The words of a split text, each after a blank: " network client".
  function wordsOf(parts) {
    var words = "";
    for (var i = 0; i < parts.compact.length; i++) {
      if (parts.marks.charCodeAt(i) === 49) words += " ";
      words += parts.compact.charAt(i);
    }
    return words;
  }

  // Keys made once, when the search is first used: the name, the qualified
  // name with its word starts, its words and the summary's words.
  var names = null;
  var lengths;
  var quals;
  var marks;
  var nameWords;
  var summaryWords;
  function prepare() {
    if (names) return;
    names = new Array(count);
    lengths = new Array(count);
    quals = new Array(count);
    marks = new Array(count);
    nameWords = new Array(count);
    summaryWords = new Array(count);
    for (var k = 0; k < count; k++) {
      var qual = split(shownName(k));
      var name = String(entry(k)[0] || "");
      names[k] = split(name).compact;
      lengths[k] = Math.min(name.length, LENGTHS - 1);
      quals[k] = qual.compact;
      marks[k] = qual.marks;
      nameWords[k] = wordsOf(qual);
      summaryWords[k] = wordsOf(split(summaryOf(k)));
    }
  }

  // The query's text with its "kind:" words taken out, and the kinds they
  // allow (null for any): a kind's name, its start ("kind:enum"), a
  // plural ("kind:fields").
  function allowedKinds(wanted) {
    var allowed = [];
    var want = split(wanted).compact;
    var single = want.replace(/e?s$/, "");
    var exact = false;
    for (var pass = 0; pass < 2 && !exact; pass++) {
      for (var i = 0; i < kinds.length; i++) {
        var kind = split(String(kinds[i])).compact;
        var match = pass === 0 ? kind === want || kind === single || kind === want.replace(/s$/, "")
                               : kind.lastIndexOf(want, 0) === 0;
        allowed[i] = match;
        if (match) exact = true;
      }
    }
    return allowed;
  }
  function parse(text, kind) {
    var words = String(text).split(/\s+/);
    var rest = [];
    var allowed = kind ? allowedKinds(kind) : null;
    for (var w = 0; w < words.length; w++) {
      var found = /^kind:(.*)$/i.exec(words[w]);
      if (found) allowed = allowedKinds(found[1]);
      else if (words[w]) rest.push(words[w]);
    }
    var parts = split(rest.join(" "));
    var queryWords = wordsOf(parts).split(" ");
    var spaced = [];
    for (var q = 0; q < queryWords.length; q++) {
      if (queryWords[q]) spaced.push(" " + queryWords[q]);
    }
    return { compact: parts.compact, words: spaced, allowed: allowed };
  }

  // Rank of entry k: 0 its name or qualified name is the query, 1 starts
  // with it, 2 has it at a word's start (or each of its words, in any
  // order), 3 holds it (or each word), 4 each word starts a word of the
  // name or the summary; -1 no match.
  function rankOf(k, query) {
    var compact = query.compact;
    var n = names[k];
    var q = quals[k];
    if (n === compact || q === compact) return 0;
    if (n.lastIndexOf(compact, 0) === 0 || q.lastIndexOf(compact, 0) === 0) return 1;
    var at = q.indexOf(compact);
    if (at >= 0) {
      var m = marks[k];
      for (; at >= 0; at = q.indexOf(compact, at + 1)) {
        if (m.charCodeAt(at) === 49) return 2;
      }
      return 3;
    }
    var words = query.words;
    var w;
    if (words.length > 1) {
      var own = nameWords[k];
      for (w = 0; w < words.length && own.indexOf(words[w]) >= 0; w++);
      if (w === words.length) return 2;
      for (w = 0; w < words.length && q.indexOf(words[w].slice(1)) >= 0; w++);
      if (w === words.length) return 3;
    }
    var summary = summaryWords[k];
    if (summary.length === 0 && words.length === 1) return -1;
    for (w = 0; w < words.length; w++) {
      if (summary.indexOf(words[w]) < 0 && nameWords[k].indexOf(words[w]) < 0) return -1;
    }
    return 4;
  }

  // The best limit entries for text (in order) and how many match. A score
  // is a whole number below 2^53: the rank, members after declarations,
  // the name's length (up to 1023), then the entry's place.
  var LENGTHS = 1024;
  var PLACES = 1;
  while (PLACES <= count) PLACES *= 2;
  function search(text, kind, limit) {
    var best = [];
    var total = 0;
    var query = parse(text, kind);
    if (query.compact === "") return { best: best, total: 0 };
    prepare();
    var allowed = query.allowed;
    for (var k = 0; k < count; k++) {
      if (allowed && !allowed[entry(k)[1]]) continue;
      var rank = rankOf(k, query);
      if (rank < 0) continue;
      total++;
      var score = ((rank * 2 + (k < itemCount ? 0 : 1)) * LENGTHS + lengths[k]) * PLACES + k;
      if (best.length === limit && score >= best[limit - 1]) continue;
      var lo = 0;
      var hi = best.length;
      while (lo < hi) {
        var mid = (lo + hi) >> 1;
        if (best[mid] < score) lo = mid + 1;
        else hi = mid;
      }
      best.splice(lo, 0, score);
      if (best.length > limit) best.pop();
    }
    for (var b = 0; b < best.length; b++) best[b] = best[b] % PLACES;
    return { best: best, total: total };
  }

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text) e.textContent = text;
    return e;
  }

  // One result: its name, kind, the declaration a member belongs to, and
  // its summary; texts as text, never markup.
  function result(k) {
    var item = element("li", "", "");
    item.setAttribute("role", "option");
    var link = element("a", "", "");
    link.href = base + urlOf(k);
    link.appendChild(element("span", "site-search-name", shownName(k)));
    link.appendChild(document.createTextNode(" "));
    link.appendChild(element("span", "site-search-kind", kindOf(k)));
    if (k >= itemCount) {
      link.appendChild(document.createTextNode(" "));
      link.appendChild(element("span", "site-search-in", "in " + String(items[holder(k)][0] || "")));
    }
    var summary = summaryOf(k);
    if (summary) {
      link.appendChild(document.createTextNode(" "));
      link.appendChild(element("span", "site-search-summary", summary));
    }
    item.appendChild(link);
    return item;
  }
  function resultList(found, from, to) {
    var list = element("ul", "", "");
    list.setAttribute("role", "listbox");
    for (var r = from; r < to && r < found.length; r++) list.appendChild(result(found[r]));
    return list;
  }
  function pageAddress(query, kind, from) {
    var address = base + RESULTS_PAGE + "?q=" + encodeURIComponent(query);
    if (kind) address += "&kind=" + encodeURIComponent(kind);
    if (from) address += "&from=" + from;
    return address;
  }

  var active = -1;
  function links() { return panel.getElementsByTagName("a"); }
  function mark(next) {
    var all = links();
    if (active >= 0 && active < all.length) {
      all[active].parentNode.removeAttribute("aria-selected");
      all[active].parentNode.classList.remove("active");
    }
    active = next;
    if (active >= 0 && active < all.length) {
      all[active].parentNode.setAttribute("aria-selected", "true");
      all[active].parentNode.classList.add("active");
      if (all[active].scrollIntoView) all[active].scrollIntoView({ block: "nearest" });
    }
  }

  function show() {
    active = -1;
    while (panel.firstChild) panel.removeChild(panel.firstChild);
    var text = box.value.trim();
    if (text === "") {
      panel.hidden = true;
      return;
    }
    var found = search(text, "", LIMIT);
    if (found.best.length === 0) {
      panel.appendChild(element("p", "site-search-none", "No match"));
    } else {
      panel.appendChild(resultList(found.best, 0, LIMIT));
      if (found.total > found.best.length) {
        var more = element("p", "site-search-more", "");
        more.appendChild(element("a", "", "(" + (found.total - found.best.length) + " more)"));
        more.firstChild.href = pageAddress(text, "", 0);
        panel.appendChild(more);
      }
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
    prepare();
    if (box.value.trim() !== "") panel.hidden = false;
  });

  // The results page: a form of the query and a kind, and every match, a
  // page of them at a time.
  var page = document.getElementById("site-search-page");
  function parameter(name) {
    var pairs = window.location.search.replace(/^\?/, "").split("&");
    for (var p = 0; p < pairs.length; p++) {
      var at = pairs[p].indexOf("=");
      var key = at < 0 ? pairs[p] : pairs[p].slice(0, at);
      if (key !== name) continue;
      try {
        return decodeURIComponent(pairs[p].slice(at + 1).replace(/\+/g, " "));
      } catch (e) {
        return "";
      }
    }
    return "";
  }
  if (page) {
    var query = parameter("q").trim();
    var kind = parameter("kind");
    var from = Math.max(0, parseInt(parameter("from"), 10) || 0);
    while (page.firstChild) page.removeChild(page.firstChild);
    var form = element("form", "site-search-form", "");
    form.setAttribute("method", "get");
    form.setAttribute("action", RESULTS_PAGE);
    var input = element("input", "", "");
    input.type = "search";
    input.name = "q";
    input.id = "site-search-query";
    input.value = query;
    input.setAttribute("aria-label", "Search for");
    var select = element("select", "", "");
    select.name = "kind";
    select.id = "site-search-kind";
    select.setAttribute("aria-label", "Kind");
    select.appendChild(element("option", "", "All kinds"));
    select.firstChild.value = "";
    for (var i = 0; i < kinds.length; i++) {
      var option = element("option", "", String(kinds[i]));
      option.value = String(kinds[i]);
      if (option.value === kind) option.selected = true;
      select.appendChild(option);
    }
    select.addEventListener("change", function () { form.submit(); });
    var button = element("button", "", "Search");
    button.type = "submit";
    form.appendChild(input);
    form.appendChild(document.createTextNode(" "));
    form.appendChild(select);
    form.appendChild(document.createTextNode(" "));
    form.appendChild(button);
    page.appendChild(form);
    if (query !== "") {
      var found = search(query, kind, from + PAGE);
      var to = Math.min(found.total, from + PAGE);
      page.appendChild(element("p", "site-search-count",
        found.total === 0 ? "No match"
          : found.total + (found.total === 1 ? " match" : " matches") +
            (found.total > PAGE ? ", " + (from + 1) + " to " + to + " shown" : "")));
      page.appendChild(resultList(found.best, from, to));
      var pages = element("p", "site-search-pages", "");
      if (from > 0) {
        var previous = element("a", "", "Previous");
        previous.href = pageAddress(query, kind, Math.max(0, from - PAGE));
        pages.appendChild(previous);
      }
      if (to < found.total) {
        if (from > 0) pages.appendChild(document.createTextNode(" "));
        var next = element("a", "", "Next (" + (found.total - to) + " more)");
        next.href = pageAddress(query, kind, to);
        pages.appendChild(next);
      }
      if (pages.firstChild) page.appendChild(pages);
    }
  }
})();
)search_js";

}  // namespace scrivel
