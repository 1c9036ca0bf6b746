#include "generous_waits.h"
#include "test_registry.h"

#include "presentation/kit/editor_keys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A small editor: a favourite mark made before its field (first in the Tab round, as a title
// row's control is), the field, and its save button, made the default when asked.
struct SmallEditor
{
    explicit SmallEditor(bool defaultSave)
        : favourite(new QPushButton(QStringLiteral("★"), &dialog))
        , save(new QPushButton(QStringLiteral("Enregistrer"), &dialog))
        , field(new QLineEdit(&dialog))
    {
        auto* column = new QVBoxLayout(&dialog);
        column->addWidget(favourite);
        column->addWidget(field);
        column->addWidget(save);
        save->setDefault(defaultSave);
    }

    bool shown()
    {
        dialog.show();
        dialog.activateWindow();
        return QTest::qWaitForWindowActive(&dialog);
    }

    QDialog dialog;
    QPushButton* favourite;
    QPushButton* save;
    QLineEdit* field;
};
} // namespace

// The keys that EditorKeys gives an editor dialog.
class TestEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    // Ctrl+S presses the save button once, and not while a save runs or the button is disabled.
    void ctrlSPressesTheSaveButtonOutsideASave_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("presses");
        QTest::newRow("idle") << false << true << 1;
        QTest::newRow("a save on its way") << true << true << 0;
        QTest::newRow("save disabled") << false << false << 0;
    }

    void ctrlSPressesTheSaveButtonOutsideASave()
    {
        QFETCH(bool, saving);
        QFETCH(bool, enabled);
        QFETCH(int, presses);
        SmallEditor editor(true);
        EditorKeys::install(&editor.dialog, editor.save, [&saving] { return saving; });
        editor.save->setEnabled(enabled);
        QVERIFY(editor.shown());
        QSignalSpy clicked(editor.save, &QPushButton::clicked);
        QTest::keyClick(editor.field, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(clicked.size(), presses);
    }

    // The editor opens on its field, not on the button before it nor on its default button;
    // Enter in the field presses the default button when the dialog names one, and no button
    // otherwise (Qt would make the first button of the Tab round, the favourite mark, the default).
    void opensOnItsFieldWhereEnterPressesOnlyTheDefault_data()
    {
        QTest::addColumn<bool>("defaultSave");
        QTest::newRow("a default save button") << true;
        QTest::newRow("no default button") << false;
    }

    void opensOnItsFieldWhereEnterPressesOnlyTheDefault()
    {
        QFETCH(bool, defaultSave);
        SmallEditor editor(defaultSave);
        EditorKeys::install(&editor.dialog, editor.save);
        QVERIFY(editor.shown());
        QTRY_COMPARE(QApplication::focusWidget(), editor.field);
        QSignalSpy favourite(editor.favourite, &QPushButton::clicked);
        QSignalSpy saved(editor.save, &QPushButton::clicked);
        QTest::keyClick(editor.field, Qt::Key_Return);
        QCOMPARE(favourite.size(), 0);
        QCOMPARE(saved.size(), defaultSave ? 1 : 0);
    }
};

AUMIRA_TEST(TestEditorKeys)
#include "tst_editor_keys.moc"
