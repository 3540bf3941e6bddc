// Tells the application of each release of a mouse button that reaches a frame, before the page's own handlers hear
// of it, so that what they post counts however long the computer took to get there. Only the user makes a release
// that is trusted, and the page's scripts cannot read the token, nor reach the top document that is told.
addEventListener("pointerup", (event) => event.isTrusted && top.postMessage({ released: "TOKEN" }, "*"), true);
