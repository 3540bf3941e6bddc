// WebRTC obeys neither the content-security policy nor the request filter, so a page must not find it: not here, and
// not in a frame. no-frames.js cannot see into shadow trees, which are therefore watched from here, with functions
// taken before the page can replace them.
(() => {
  delete window.RTCPeerConnection;
  delete window.webkitRTCPeerConnection;

  const Observer = MutationObserver;
  const [attach, remove, find, observe, parse, write, search] = [
    Element.prototype.attachShadow,
    Element.prototype.remove,
    DocumentFragment.prototype.querySelector,
    Observer.prototype.observe,
    DOMParser.prototype.parseFromString,
    Document.prototype.write,
    RegExp.prototype.exec,
  ].map((method) => Function.prototype.call.bind(method));

  Element.prototype.attachShadow = function (options) {
    const root = attach(this, options);
    const removeFrames = () => {
      for (let frame; (frame = find(root, "iframe, frame")); ) remove(frame);
    };
    observe(new Observer(removeFrames), root, { __proto__: null, subtree: true, childList: true });
    return root;
  };

  // A shadow tree that markup declares could not be watched, so no parser gets to make one.
  delete window.XSLTProcessor;
  DOMParser.prototype.parseFromString = function (text, type) {
    return parse(this, text, type);
  };
  for (const [name, ending] of [["write", ""], ["writeln", "\n"]]) {
    Document.prototype[name] = function (...parts) {
      let text = "";
      for (let index = 0; index < parts.length; ++index) text += parts[index];
      const templateOrHalfATagName = /<(template|[a-z]*$)/i;
      if (!search(templateOrHalfATagName, text)) write(this, text + ending);
    };
  }
})();
