// Tells of each new document and passes on its messages, with an origin that the page's own scripts cannot forge.
lumvanePost({ origin: location.origin, committed: true });
addEventListener("lumvane-message", ({ detail }) => lumvanePost({ origin: location.origin, body: JSON.parse(detail) }));
