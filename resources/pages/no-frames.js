// The content-security policy lets a frame with `srcdoc` or a "javascript:" address through, and its scripts would find
// WebRTC again. Only the top document, which is ours, may hold a frame.
if (window !== top) {
  const removeFrames = () => document.querySelectorAll("iframe, frame").forEach((frame) => frame.remove());
  new MutationObserver(removeFrames).observe(document, { subtree: true, childList: true });
  removeFrames();
}
