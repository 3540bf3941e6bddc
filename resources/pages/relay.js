// Passes on what the site's own scripts post, which cannot reach the channel themselves.
addEventListener("lumvane-message", ({ detail }) => lumvanePost(JSON.parse(detail)), true);
