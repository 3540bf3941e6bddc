async (source, theme) => {
  try {
    mermaid.initialize({ startOnLoad: false, securityLevel: "strict", theme, fontFamily: "-apple-system, sans-serif" });
    const { svg } = await mermaid.render("diagram", source);
    document.getElementById("lumvane-root").innerHTML = svg;
  } catch {
    drawingFailed();
  }
}
