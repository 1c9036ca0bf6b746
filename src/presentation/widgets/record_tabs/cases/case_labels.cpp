/*
 * Maps the text keys of a case's state and priority to catalogue labels, and picks the dot colour
 * and the listed title of a case. Two constant tables pair each key with a pointer to a catalogue
 * method, and both the key lists and the label lookups read them, so a menu and its labels cannot
 * drift apart. The colours do not come from the tables: stateColor names its keys itself, so a new
 * state has to be considered there too.
 */
#include "presentation/widgets/record_tabs/cases/case_labels.h"

#include "config/themes/fixed_palette.h"
#include "data/models/case.h"
#include "generated/s.h"

#include <array>
#include <utility>

namespace {
using CaseLabelText = QString (S::*)() const;

// The row order is the order stateKeys() returns. The size is written out, so change it with the
// rows: a missing row would leave a null key and a null method pointer at the end.
constexpr std::array<std::pair<const char*, CaseLabelText>, 11> caseStateTexts { {
    { "open", &S::open },
    { "analyze", &S::analyze },
    { "ready.for.work", &S::readyForWork },
    { "work.in.progress", &S::workInProgress },
    { "ready.for.test", &S::readyForTest },
    { "test.in.progress", &S::testInProgress },
    { "in.progress", &S::inProgress },
    { "resolved", &S::resolved },
    { "unresolved", &S::unresolved },
    { "to.complete", &S::toComplete },
    { "close", &S::close },
} };

constexpr std::array<std::pair<const char*, CaseLabelText>, 5> casePriorityTexts { {
    { "normal", &S::normal },
    { "blocking", &S::blocking },
    { "critical", &S::critical },
    { "high", &S::high },
    { "low", &S::low },
} };

template<std::size_t N>
QString caseLabelOf(const std::array<std::pair<const char*, CaseLabelText>, N>& table,
    const QString& key, const S* texts)
{
    if (!texts)
        return key;
    for (const auto& [code, text] : table) {
        // The match is case-sensitive: "open" gives the catalogue's text, while "Open" falls
        // through and comes back unchanged.
        if (key == QLatin1String(code))
            return (texts->*text)();
    }
    return key;
}

template<std::size_t N>
QStringList caseKeysOf(const std::array<std::pair<const char*, CaseLabelText>, N>& table)
{
    QStringList keys;
    for (const auto& entry : table)
        keys.append(QString::fromLatin1(entry.first));
    return keys;
}
} // namespace

namespace CaseLabels {

const QStringList& stateKeys()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList keys = caseKeysOf(caseStateTexts);
    return keys;
}

const QStringList& priorityKeys()
{
    static const QStringList keys = caseKeysOf(casePriorityTexts);
    return keys;
}

QString stateLabel(const QString& key, const S* texts)
{
    return caseLabelOf(caseStateTexts, key, texts);
}

QString priorityLabel(const QString& key, const S* texts)
{
    return caseLabelOf(casePriorityTexts, key, texts);
}

QColor stateColor(const std::optional<QString>& state)
{
    if (!state)
        return FixedPalette::orange();
    // Lowered here only: "OPEN" gets the green dot, though stateLabel() would not find it.
    const QString key = state->toLower();
    static const QStringList working { QStringLiteral("open"), QStringLiteral("analyze"),
        QStringLiteral("work.in.progress"), QStringLiteral("test.in.progress"),
        QStringLiteral("in.progress") };
    if (working.contains(key))
        return FixedPalette::green();
    if (key == QLatin1String("resolved") || key == QLatin1String("close"))
        return FixedPalette::red();
    // Reached by "ready.for.work", "ready.for.test", "unresolved", "to.complete" and any unknown
    // key.
    return FixedPalette::orange();
}

} // namespace CaseLabels

QString CaseLabels::title(const Case& record)
{
    // An absent name and an empty one count the same; a name of spaces only is kept. A non-empty
    // result also proves that the optional holds a value to dereference.
    if (!record.name.value_or(QString()).isEmpty())
        return *record.name;
    if (!record.description.value_or(QString()).isEmpty())
        return *record.description;
    return QStringLiteral("S/O");
}
