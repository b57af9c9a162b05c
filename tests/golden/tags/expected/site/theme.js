(function () {
  "use strict";
  var key = "scrivel-theme";
  var root = document.documentElement;
  var names = { "": "Theme: system", dark: "Theme: dark", light: "Theme: light" };
  var next = { "": "dark", dark: "light", light: "" };
  function stored() {
    try {
      var value = window.localStorage.getItem(key);
      return value === "dark" || value === "light" ? value : "";
    } catch (e) {
      return "";
    }
  }
  var choice = stored();
  function apply(button) {
    if (choice) root.setAttribute("data-theme", choice);
    else root.removeAttribute("data-theme");
    if (button) button.textContent = names[choice];
  }
  apply(null);
  function ready() {
    var button = document.getElementById("site-theme");
    if (!button) return;
    apply(button);
    button.hidden = false;
    button.addEventListener("click", function () {
      choice = next[choice];
      try {
        if (choice) window.localStorage.setItem(key, choice);
        else window.localStorage.removeItem(key);
      } catch (e) {
        // The choice lasts for this page.
      }
      apply(button);
    });
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", ready);
  else ready();
})();
