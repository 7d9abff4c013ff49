// A person at the screen, who works the topmost window and finds controls by what they say.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace ravelo::test::user {

// One thing to do in a window. It may close that window or open another.
using Step = std::function<void(QWidget& window)>;
using Script = std::vector<Step>;

// Calls `open`, and takes the steps in the modal windows that it shows. The test fails unless the
// last step closes the last window, and all along each access key leads to one control.
void Follow(const Script& script, const std::function<void()>& open);

// A button, by its text or its accessible name, a check box or a tab.
Step Click(const QString& text);
// Replaces the content of the field with that label.
Step Type(const QString& label, const QString& text);
// Picks from a list or a drop list; in a list of check boxes, toggles one.
Step Choose(const QString& label, const QString& choice);
// Sends keys to the control that has the focus; \t and \r are Tab and Enter.
Step Press(const QString& keys);
// Reads a message that contains these words, and answers OK.
Step Acknowledge(const QString& words);

// What a field shows: a password as dots, a list as its lines between bars.
Step See(const QString& label, const QString& shown);
// All the labels and check boxes on the current tab.
Step SeeFields(const QStringList& labels);

}  // namespace ravelo::test::user
