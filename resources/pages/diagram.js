async (source, theme) => {
  try {
    const fontFamily = "Inter, -apple-system, sans-serif";
    mermaid.initialize({ startOnLoad: false, securityLevel: "strict", theme, fontFamily });
    const { svg } = await mermaid.render("diagram", source);
    document.getElementById("lumvane-root").innerHTML = svg;
  } catch {
    drawingFailed();
  }
}
