// What a one-line box takes: every text of ours ends up in an ini file or a fixed field.
#pragma once

#include <QLineEdit>

namespace ravelo {

// Keeps what is typed or pasted into the box to one line: a line break is dropped, as no ini value
// can hold one. With a `longest`, the text is cut to that many UTF-16 units at a whole character,
// so that a pair of surrogates is never split, where the box's own maximum length would split it.
void KeepToOneLine(QLineEdit& box, int longest = -1);

}  // namespace ravelo
