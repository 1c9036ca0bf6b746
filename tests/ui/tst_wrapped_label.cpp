/*
 * Compares WrappedLabel with a plain QLabel given the same text, by asking both for heightForWidth
 * at three widths, applying one change to both and asking again. Each data row supplies that
 * change as a function, so a single test body covers text, font, margin, indent and wrapping.
 */
#include "test_registry.h"
#include "utils/widgets/wrapped_label.h"

#include <QTest>

#include <functional>

// Lets QTest store the function in a data column and QFETCH read it back by its type.
Q_DECLARE_METATYPE(std::function<void(QLabel*)>)

// The word-wrapped label that remembers its heights: it answers what a plain word-wrapped label
// answers, after any change of what the height depends on.
class TestWrappedLabel : public QObject
{
    Q_OBJECT

private slots:
    void heightFollowsItsLabel_data()
    {
        using Change = std::function<void(QLabel*)>;
        QTest::addColumn<Change>("change");
        QTest::newRow("longer text") << Change([](QLabel* label) {
            label->setText(QStringLiteral("Une note bien plus longue qui tient sur plusieurs "
                                          "lignes dès que la place manque un peu"));
        });
        QTest::newRow("larger font") << Change([](QLabel* label) {
            QFont font = label->font();
            font.setPointSize(font.pointSize() * 2);
            label->setFont(font);
        });
        QTest::newRow("margins") << Change([](QLabel* label) { label->setMargin(12); });
        QTest::newRow("indent") << Change([](QLabel* label) { label->setIndent(40); });
        QTest::newRow("no wrapping") << Change([](QLabel* label) { label->setWordWrap(false); });
    }

    void heightFollowsItsLabel()
    {
        QFETCH(std::function<void(QLabel*)>, change);
        const QString text = QStringLiteral("12 avenue Foch, Lyon");
        WrappedLabel wrapped(text);
        QLabel plain(text);
        // The plain label needs these two settings to match the wrapped one from the start, before
        // any change.
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(true);
        const QList<int> widths { 40, 90, 400 };
        // This first pass makes the wrapped label compute its heights, so the second pass would
        // show one kept past the change.
        for (int width : widths)
            QCOMPARE(wrapped.heightForWidth(width), plain.heightForWidth(width));
        change(&wrapped);
        change(&plain);
        for (int width : widths)
            QCOMPARE(wrapped.heightForWidth(width), plain.heightForWidth(width));
    }
};

AUMIRA_TEST(TestWrappedLabel)
#include "tst_wrapped_label.moc"
