#pragma once

class QLineEdit;
class QWidget;

namespace forms {

// Keeps a line edit to one line: text that arrives with line breaks (pasted with the
// keyboard or the context menu, dropped) keeps its first line only, put in where the
// text went, so a copied list or a label copied with its line end never reaches a
// field as one glued text.
void keepFirstLinePasted(QLineEdit* edit);
// The same for every line edit inside `form` (those inside spin boxes and date edits
// keep their own checks).
void keepFirstLinePasted(QWidget* form);

}  // namespace forms
