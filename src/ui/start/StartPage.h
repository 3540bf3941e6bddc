#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Page.h"
#include "ui/kit/Toggle.h"

namespace lumvane {

class Button;
class TextArea;

// The frame of the pages that start a session: the Coordinator above a column of cards, and at the bottom a field in
// which Return starts it, with a row of controls.
class StartPage : public Page {
protected:
    explicit StartPage(const Value<QString>& placeholder);

    // Return calls `start`, unless a start is under way or has succeeded.
    void setParts(std::initializer_list<Child> cards, Stack controls, Action start);

    // The field rests until `work` fails, and shows the failure under the cards. Success empties it, and the page
    // starts nothing more.
    void submit(Task<> work);

    QString typed() const { return *m_text; }
    void focusField();

    static Stack rowCard(std::initializer_list<Child> rows);
    static Button& quiet(Button& menu);
    static CheckBox& quiet(CheckBox& box);

private:
    Child scrolling(std::initializer_list<Child> cards);
    void setStarting(bool starting);
    void fitField(const QWidget& area, const QWidget& content);

    Live<QString> m_text;
    Live<bool> m_starting;
    Live<std::optional<QString>> m_error;
    TextArea* m_field;
    int m_fieldLines = 0;
    TaskScope m_scope;
};

} // namespace lumvane
