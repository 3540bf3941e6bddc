#pragma once

// The room between a view's parts and inside its frames, each named for what it keeps apart. A view takes its
// spacings, paddings and gaps from here, as it takes its colours from Theme.
namespace lumvane::Space {

// Rows of a list that read as one.
inline constexpr int hairline = 1;
// Lines of one thing: a title over its detail.
inline constexpr int stacked = 2;
// The lines of a tile or a tip.
inline constexpr int tileLines = 3;
// A mark, a light or an icon beside its word.
inline constexpr int beside = 4;
// The parts of a tag or of a small card's header.
inline constexpr int tagParts = 5;
// The parts of a row.
inline constexpr int parts = 6;
// Above and below the contents of a bar or a compact control.
inline constexpr int barInset = 7;
// The items of a list, the buttons of a bar.
inline constexpr int items = 8;
// The rows of a card or a form.
inline constexpr int rows = 10;
// The groups of a card, and a card's own padding.
inline constexpr int group = 12;
// The blocks of a column: a field and its controls, a message and the next.
inline constexpr int block = 14;
// The cards of a page.
inline constexpr int cards = 16;
// The steps of a guide.
inline constexpr int steps = 18;
// The sections of a page, and a page's margin.
inline constexpr int sections = 20;
// Columns side by side.
inline constexpr int columns = 24;
// Bands of a page that stand apart.
inline constexpr int bands = 32;
// Around what stands alone in the middle of a page.
inline constexpr int page = 40;

} // namespace lumvane::Space

// The radius of a shape's corners, named for the shape.
namespace lumvane::Corner {

// A colour's swatch, a chart's bar.
inline constexpr int swatch = 2;
// The ring around a link that has the focus.
inline constexpr int link = 3;
// A tag, a small field's outline.
inline constexpr int tag = 4;
// A menu's lit item, a name plate.
inline constexpr int plate = 5;
// A button, a picker's option, a well inside a card.
inline constexpr int control = 6;
// A row that lights under the pointer, a tip, a frame of options.
inline constexpr int row = 8;
// A card within a card.
inline constexpr int inner = 10;
// Just inside the border of a card or a sheet.
inline constexpr int inset = 11;
// A card, a sheet, a panel that floats.
inline constexpr int card = 12;
// A field to write a message in.
inline constexpr int field = 16;
// A message's bubble.
inline constexpr int bubble = 18;

} // namespace lumvane::Corner

// The least height of a row, named for the row, so that rows of one kind line up from view to view.
namespace lumvane::Height {

// A check box beside the first line of an item.
inline constexpr int box = 18;
// A figure and its button at the end of an item.
inline constexpr int figure = 20;
// A note, a fold's title or a link between the rows of a list.
inline constexpr int note = 24;
// A label over the rows it groups, a line of work under way.
inline constexpr int label = 26;
// A row of the sidebar.
inline constexpr int listRow = 28;
// A row that opens a list below it.
inline constexpr int disclosure = 32;
// A row of a card that the pointer lights, a figure of a card.
inline constexpr int cardRow = 34;
// A line that stands alone where a list would be.
inline constexpr int lone = 40;
// A band's row: a title and its detail beside their action.
inline constexpr int band = 44;

} // namespace lumvane::Height

// The least width of what stands in a column, so that a column of them lines up.
namespace lumvane::Width {

// A size at the end of a row, "999 MB" and the like.
inline constexpr int figure = 56;
// A button at the end of a row.
inline constexpr int rowButton = 68;
// A button of an alert.
inline constexpr int alertButton = 72;

} // namespace lumvane::Width
