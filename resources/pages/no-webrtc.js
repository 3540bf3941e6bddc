// WebRTC obeys neither the content-security policy nor the request filter, so a page must not find it: not here, and
// not in a frame. no-frames.js cannot see into shadow trees, which are therefore watched from here, with functions
// taken before the page can replace them.
(() => {
  delete window.RTCPeerConnection;
  delete window.webkitRTCPeerConnection;

  const Observer = MutationObserver;
  const [attach, remove, find, observe] = [
    Element.prototype.attachShadow,
    Element.prototype.remove,
    DocumentFragment.prototype.querySelector,
    Observer.prototype.observe,
  ].map((method) => Function.prototype.call.bind(method));

  Element.prototype.attachShadow = function (options) {
    const root = attach(this, options);
    const removeFrames = () => {
      for (let frame; (frame = find(root, "iframe, frame")); ) remove(frame);
    };
    observe(new Observer(removeFrames), root, { __proto__: null, subtree: true, childList: true });
    return root;
  };
})();
