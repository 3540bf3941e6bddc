// Defines lumvanePost, the way to the application. Messages wait until the channel is up.
(() => {
  const waiting = [];
  let deliver = (json) => waiting.push(json);
  window.lumvanePost = (message) => deliver(JSON.stringify(message));
  new QWebChannel(qt.webChannelTransport, ({ objects }) => {
    deliver = (json) => objects.listener.post(json);
    waiting.splice(0).forEach(deliver);
  });
})();
