#pragma once

class QPlainTextEdit;
class QTextEdit;

// Multi-line fields hand Tab and Shift+Tab to the focus chain, as every other field does, instead
// of typing a tab: a keyboard alone can always leave them.
namespace MultiLineTab {

void leaveOnTab(QPlainTextEdit* field);
void leaveOnTab(QTextEdit* field);

} // namespace MultiLineTab
