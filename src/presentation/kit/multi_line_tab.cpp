/*
 * Two overloads, since the editors' common base class, QAbstractScrollArea, has no such setter.
 */
#include "presentation/kit/multi_line_tab.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace MultiLineTab {

void leaveOnTab(QPlainTextEdit* field)
{
    field->setTabChangesFocus(true);
}

void leaveOnTab(QTextEdit* field)
{
    field->setTabChangesFocus(true);
}

} // namespace MultiLineTab
