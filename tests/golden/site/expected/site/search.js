// Search box of every page of the site, and the results page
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

  // A text's words in small letters, each after a blank (" network
  // client"): letters and digits split at any other character, before a
  // capital after a small letter or a digit, before the last capital of a
  // run followed by a small letter, between letters and digits. So "#",
  // "()" and "::" count for nothing and "_" is a blank.
  var OTHER = /[^a-z0-9\u00c0-\u00d6\u00d8-\u00f6\u00f8-\uffff]+/g;
  var BOUNDARY = /([a-z0-9])(?=[A-Z])|([A-Z])(?=[A-Z][a-z])|([A-Za-z])(?=[0-9])|([0-9])(?=[A-Za-z])/g;
  function wordsOf(text) {
    var spaced = String(text).replace(BOUNDARY, "$1$2$3$4 ");
    return (" " + spaced.toLowerCase()).replace(OTHER, " ").replace(/ $/, "");
  }
  // A summary's words: prose, whose words are split by blanks and signs.
  function proseWordsOf(text) {
    return text ? (" " + text.toLowerCase()).replace(OTHER, " ").replace(/ $/, "") : "";
  }
  // The words run together, and a "1" for each letter that starts a word.
  function compactOf(words) { return words.replace(/ /g, ""); }
  function marksOf(words) { return words.replace(/[^ ]/g, "0").replace(/ 0/g, "1"); }

  // Made once, when the search is first used: each entry's qualified
  // name run together, its words and its summary's, and three texts of
  // all entries, each entry's part ended by "\n": the qualified names run
  // together (quals), their word starts (marks) and the summaries' words
  // (words), with where each entry's part starts.
  var prepared = false;
  var lengths, compacts, ownWords, summaryWords, quals, marks, words, qualAt, nameAt, wordsAt, seen, ranks;
  function prepare() {
    if (prepared) return;
    prepared = true;
    lengths = new Array(count);
    qualAt = new Int32Array(count + 1);
    nameAt = new Int32Array(count);
    wordsAt = new Int32Array(count + 1);
    seen = new Int32Array(count);
    compacts = new Array(count);
    ownWords = new Array(count);
    summaryWords = new Array(count);
    ranks = new Int8Array(count);
    var qualParts = new Array(count);
    var markParts = new Array(count);
    var wordParts = new Array(count);
    var q = 0;
    var w = 0;
    for (var k = 0; k < count; k++) {
      var name = String(entry(k)[0] || "");
      var shown = shownName(k);
      lengths[k] = Math.min(shown.length, LENGTHS - 1);
      var own = wordsOf(shown);
      var compact = compactOf(own);
      qualParts[k] = compacts[k] = compact;
      markParts[k] = marksOf(own);
      ownWords[k] = own;
      wordParts[k] = summaryWords[k] = proseWordsOf(summaryOf(k));
      qualAt[k] = q;
      // The name's letters end its qualified name's.
      nameAt[k] = q + Math.max(0, compact.length - name.toLowerCase().replace(OTHER, "").length);
      q += compact.length + 1;
      wordsAt[k] = w;
      w += wordParts[k].length + 1;
    }
    qualAt[count] = q;
    wordsAt[count] = w;
    quals = qualParts.join("\n") + "\n";
    marks = markParts.join("0") + "0";
    words = wordParts.join("\n") + "\n";
  }

  // The query's words ("kind:" words taken out) run together and each with
  // its blank, and the kinds allowed (null for any): a kind's name, its
  // plural ("kind:fields"), else the kinds it starts ("kind:enum").
  function allowedKinds(wanted) {
    var allowed = [];
    var want = compactOf(wordsOf(wanted));
    var single = want.replace(/e?s$/, "");
    var exact = false;
    for (var pass = 0; pass < 2 && !exact; pass++) {
      for (var i = 0; i < kinds.length; i++) {
        var kind = compactOf(wordsOf(kinds[i]));
        var match = pass === 0 ? kind === want || kind === single || kind === want.replace(/s$/, "")
                               : kind.lastIndexOf(want, 0) === 0;
        allowed[i] = match;
        if (match) exact = true;
      }
    }
    return allowed;
  }
  function parse(text, kind) {
    var parts = String(text).split(/\s+/);
    var rest = [];
    var allowed = kind ? allowedKinds(kind) : null;
    for (var p = 0; p < parts.length; p++) {
      var found = /^kind:(.*)$/i.exec(parts[p]);
      if (found) allowed = allowedKinds(found[1]);
      else if (parts[p]) rest.push(parts[p]);
    }
    var own = wordsOf(rest.join(" "));
    var list = own.split(" ");
    var spaced = [];
    for (var q = 0; q < list.length; q++) {
      if (list[q]) spaced.push(" " + list[q]);
    }
    return { compact: compactOf(own), words: spaced, allowed: allowed };
  }

  // Ranks: 0 the name or qualified name is the query, 1 starts with it, 2
  // has it at a word's start (or each of its words, in any order), 3 holds
  // it (or each word), 4 each word starts a word of the name or the
  // summary. Each text of all entries is searched once or twice, so a
  // keystroke costs a few scans whatever the number of entries.
  var stamp = 0;
  var touched = [];
  var allowed = null;
  function rank(k, r) {
    if (r < 0) return;
    if (allowed && !allowed[entry(k)[1]]) return;
    if (seen[k] !== stamp) {
      seen[k] = stamp;
      ranks[k] = r;
      touched.push(k);
    } else if (r < ranks[k]) {
      ranks[k] = r;
    }
  }
  // The entry whose part of a text holds position at, from k on.
  function owner(starts, k, at) {
    while (starts[k + 1] <= at) k++;
    return k;
  }
  // The entries whose qualified name holds part ("q"), or whose summary
  // has a word starting with it ("s"), in index order. The last few lists
  // are kept: while a word is typed on, its list is the list of its start,
  // the entries that do not hold it taken out, which costs far less than a
  // search of all entries once the list is short.
  var kept = [];
  function holders(where, part) {
    var c;
    for (c = 0; c < kept.length; c++) {
      var old = kept[c];
      if (old.where === where && old.part === part) return old.list;
    }
    var list = [];
    var from = null;
    for (c = 0; c < kept.length; c++) {
      if (kept[c].where === where && part.lastIndexOf(kept[c].part, 0) === 0 &&
          kept[c].list.length * 8 < count && (!from || kept[c].part.length > from.part.length)) {
        from = kept[c];
      }
    }
    var k;
    if (from) {
      var spaced = " " + part;
      for (c = 0; c < from.list.length; c++) {
        k = from.list[c];
        if (where === "q" ? compacts[k].indexOf(part) >= 0 : summaryWords[k].indexOf(spaced) >= 0) list.push(k);
      }
    } else {
      var text = where === "q" ? quals : words;
      var starts = where === "q" ? qualAt : wordsAt;
      k = 0;
      for (var at = text.indexOf(part); at >= 0; ) {
        k = owner(starts, k, at);
        var end = starts[k + 1] - 1;
        if (where === "s" && text.charCodeAt(at - 1) !== 32) {
          at = text.indexOf(part, at + 1);
          continue;
        }
        list.push(k);
        at = text.indexOf(part, end + 1);
      }
    }
    kept.unshift({ where: where, part: part, list: list });
    if (kept.length > 12) kept.pop();
    return list;
  }
  // The rank of entry k by its qualified name, -1 when it does not hold
  // compact.
  function nameRank(k, compact) {
    var own = compacts[k];
    var at = own.indexOf(compact);
    if (at < 0) return -1;
    var size = compact.length;
    var name = nameAt[k] - qualAt[k];
    if (own.length === size || (name + size === own.length && own.lastIndexOf(compact) === name)) return 0;
    if (at === 0 || own.startsWith(compact, name)) return 1;
    for (var base = qualAt[k]; at >= 0; at = own.indexOf(compact, at + 1)) {
      if (marks.charCodeAt(base + at) === 49) return 2;
    }
    return 3;
  }
  function rankNames(compact) {
    var k = 0;
    if (compact.length === 1) {
      // One letter: the names that start with it.
      var c = compact.charCodeAt(0);
      for (k = 0; k < count; k++) {
        var one = qualAt[k + 1] - 1;
        if (quals.charCodeAt(nameAt[k]) === c) rank(k, nameAt[k] + 1 === one ? 0 : 1);
        else if (quals.charCodeAt(qualAt[k]) === c) rank(k, qualAt[k] + 1 === one ? 0 : 1);
      }
      return;
    }
    var list = holders("q", compact);
    for (var h = 0; h < list.length; h++) rank(list[h], nameRank(list[h], compact));
  }
  // Every word of the query at a word's start of the name (2), in it (3),
  // at a word's start of the name or the summary (4). Only the entries
  // that hold the longest word can hold them all. A query of one word
  // finds summaries only when it has three letters or more.
  // Sorted lists of entries merged, and those in both.
  function union(a, b) {
    var out = [];
    var i = 0;
    var j = 0;
    while (i < a.length || j < b.length) {
      if (j === b.length || (i < a.length && a[i] < b[j])) out.push(a[i++]);
      else if (i === a.length || b[j] < a[i]) out.push(b[j++]);
      else {
        out.push(a[i++]);
        j++;
      }
    }
    return out;
  }
  function both(a, b) {
    var out = [];
    for (var i = 0, j = 0; i < a.length && j < b.length; ) {
      if (a[i] < b[j]) i++;
      else if (b[j] < a[i]) j++;
      else {
        out.push(a[i++]);
        j++;
      }
    }
    return out;
  }
  function rankWords(queryWords) {
    var n = queryWords.length;
    if (n === 1 && queryWords[0].length < 4) return;
    var c;
    if (n === 1) {
      // At a word's start of the name, the name's rank is better.
      var summaries = holders("s", queryWords[0].slice(1));
      for (c = 0; c < summaries.length; c++) rank(summaries[c], 4);
      return;
    }
    var candidates;
    if (typedOn(queryWords)) {
      // Typed on: only what the last words matched can match.
      candidates = lastWords.list;
    } else {
      // Only the entries that hold the two longest words can hold them all.
      var longest = queryWords.slice().sort(function (a, b) { return b.length - a.length; });
      var first = longest[0].slice(1);
      candidates = union(holders("q", first), holders("s", first));
      if (longest[1].length >= 4) {
        var second = longest[1].slice(1);
        candidates = both(candidates, union(holders("q", second), holders("s", second)));
      }
    }
    var parts = [];
    for (var q = 0; q < n; q++) parts.push(queryWords[q].slice(1));
    var matched = [];
    for (c = 0; c < candidates.length; c++) {
      var k = candidates[c];
      var compact = compacts[k];
      var w;
      for (w = 0; w < n && compact.indexOf(parts[w]) >= 0; w++);
      if (w === n) {
        matched.push(k);
        if (seen[k] === stamp && ranks[k] <= 2) continue;
        var mine = ownWords[k];
        for (w = 0; w < n && mine.indexOf(queryWords[w]) >= 0; w++);
        rank(k, w === n ? 2 : 3);
        continue;
      }
      var own = ownWords[k];
      var summary = summaryWords[k];
      for (w = 0; w < n && (own.indexOf(queryWords[w]) >= 0 || summary.indexOf(queryWords[w]) >= 0); w++);
      if (w === n) {
        matched.push(k);
        rank(k, 4);
      }
    }
    lastWords = { words: queryWords, list: matched };
  }
  // The words of the last query of several, and the entries they matched
  // whatever their kind, in index order.
  var lastWords = null;
  // Each word of the last query starts the word at its place in these.
  function typedOn(queryWords) {
    if (!lastWords || lastWords.words.length > queryWords.length) return false;
    for (var w = 0; w < lastWords.words.length; w++) {
      if (queryWords[w].lastIndexOf(lastWords.words[w], 0) !== 0) return false;
    }
    return true;
  }

  // The best limit entries for text (in order) and how many match. A score
  // is a whole number below 2^53: the rank, members after declarations,
  // the qualified name's length (up to 1023), then the entry's place.
  var LENGTHS = 1024;
  var PLACES = 1;
  while (PLACES <= count) PLACES *= 2;
  function search(text, kind, limit) {
    var best = [];
    var query = parse(text, kind);
    if (query.compact === "") return { best: best, total: 0 };
    prepare();
    stamp++;
    touched = [];
    allowed = query.allowed;
    rankNames(query.compact);
    rankWords(query.words);
    var total = touched.length;
    for (var t = 0; t < total; t++) {
      var k = touched[t];
      var score = ((ranks[k] * 2 + (k < itemCount ? 0 : 1)) * LENGTHS + lengths[k]) * PLACES + k;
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
