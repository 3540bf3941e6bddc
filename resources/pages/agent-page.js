// What an agent's page may ask of the application, and the report of its height.
(() => {
  const post = (message) => parent.postMessage(message, "*");
  window.sendPrompt = (text) => void post({ prompt: String(text) });
  window.openLink = (address) => void post({ link: String(address) });
  window.drawingFailed = () => void post({ failed: true });

  const root = () => document.getElementById("lumvane-root") ?? document.body;
  let posted = 0;

  function measure() {
    const margin = parseFloat(getComputedStyle(root()).marginBottom) || 0;
    const height = Math.ceil(root().getBoundingClientRect().bottom + scrollY + margin);
    if (!height || height === posted) return;
    posted = height;
    post({ height });
  }

  document.addEventListener("DOMContentLoaded", () => {
    new ResizeObserver(measure).observe(root());
    measure();
  });
  addEventListener("load", measure);
})();
