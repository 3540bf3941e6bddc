#pragma once

namespace lumvane::test {

// The least that the site's map page does. It keeps what it is given in `scenes` and `answers`.
inline constexpr char mapSitePage[] = R"(<!doctype html>
<p><a id="agent" href="/town/agents/1">An agent</a> <a id="away" href="https://example.com/">Another site</a>
<script>
  window.scenes = [];
  window.answers = {};
  window.post = (message) => window.webkit.messageHandlers.lumvane.postMessage(message);
  window.lumvaneMap = { set: (scene) => scenes.push(scene), answered: (n, result) => (answers[n] = result) };
  requestAnimationFrame(() => post({ type: "ready" }));
</script>)";

} // namespace lumvane::test
