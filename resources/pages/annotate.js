// Lets the user point at an element of the page and pick it.
(() => {
  const mostParts = 5;
  const longestText = 400;
  let on = false;
  let held = null;
  let highlight = null;

  function place(element) {
    if (!element) {
      if (highlight) highlight.style.display = "none";
      return;
    }
    if (!highlight) {
      highlight = document.createElementNS("http://www.w3.org/1999/xhtml", "div");
      highlight.style.cssText =
        "all:initial;position:fixed;z-index:2147483647;pointer-events:none;border:2px solid #3b82f6;" +
        "background:rgba(59,130,246,.12);border-radius:3px;display:none";
    }
    if (!highlight.isConnected) document.documentElement.append(highlight);
    const { left, top, width, height } = element.getBoundingClientRect();
    Object.assign(highlight.style, {
      display: "block",
      left: `${left - 2}px`,
      top: `${top - 2}px`,
      width: `${width}px`,
      height: `${height}px`,
    });
  }

  function step(element) {
    const classes = [...element.classList].slice(0, 2).map((name) => `.${CSS.escape(name)}`);
    const alike = [...(element.parentElement?.children ?? [])].filter((other) => other.localName === element.localName);
    const position = alike.length > 1 ? `:nth-of-type(${alike.indexOf(element) + 1})` : "";
    return element.localName + classes.join("") + position;
  }

  function selector(element) {
    const parts = [];
    for (let at = element; at && at !== document.documentElement && parts.length < mostParts; at = at.parentElement) {
      const id = at.getAttribute("id"); // a form's `id` property may be one of its fields
      parts.unshift(id ? `#${CSS.escape(id)}` : step(at));
      if (id) break;
    }
    return parts.join(" > ") || element.localName;
  }

  function textOf(element) {
    const value = element.type === "password" ? "" : element.value;
    const text = String(element.innerText || element.alt || value || "").slice(0, longestText);
    return text.replace(/[\uD800-\uDBFF]$/, "");
  }

  function swallow(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }

  // Only the user points and picks: events that the site makes up are left to the site.
  function whileOn(type, handle) {
    addEventListener(type, (event) => on && event.isTrusted && handle(event), true);
  }

  whileOn("mousemove", ({ target }) => held || place(target));
  for (const type of ["mousedown", "mouseup", "pointerdown", "pointerup", "dblclick"]) whileOn(type, swallow);
  for (const type of ["scroll", "resize"]) whileOn(type, () => place(held));
  whileOn("click", (event) => {
    swallow(event);
    if (event.target === document.documentElement) return;
    held = event.target;
    place(held);
    lumvanePost({ element: selector(held), text: textOf(held) });
  });

  window.lumvaneAnnotate = {
    start() {
      on = true;
    },
    stop() {
      on = false;
      this.clear();
    },
    clear() {
      held = null;
      place(null);
    },
  };
})();
