#pragma once

#include "app/pages/BrowserStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// The browser's bar and page, and under them the note that the user writes on a part of the page.
class BrowserPanel : public View {
public:
    BrowserPanel(BrowserStore& browser, PageNote::Receiver add);

private:
    Child bar();
    Child webPage();
    Child noteArea();
    bool hasNote() const { return !m_note->trimmed().isEmpty(); }
    void finishNote();

    BrowserStore& m_browser;
    PageNote::Receiver m_add;
    Live<QString> m_note;
};

} // namespace lumvane
