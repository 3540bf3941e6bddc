// The map page posts its messages to this handler.
window.webkit = {
  messageHandlers: {
    lumvane: {
      postMessage: (body) => dispatchEvent(new CustomEvent("lumvane-message", { detail: JSON.stringify(body) })),
    },
  },
};
