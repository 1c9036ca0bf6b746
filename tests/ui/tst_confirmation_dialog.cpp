/*
 * Builds ConfirmationDialog directly, with no presenter between, and checks it in two ways. The
 * first test never shows the dialog: it reads the disc's colours and the confirm button's style
 * sheet right after construction. The second opens it over a real window and follows it in order:
 * size, card position, text format, a click outside that must change nothing, then the confirm
 * click that ends it. The later steps need the earlier ones, since the clicks count on a dialog
 * that is exposed and a card that has settled.
 */
#include "test_registry.h"

#include "presentation/widgets/shared/confirmation_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The look and the manners of the question over the window.
class TestConfirmationDialog : public QObject
{
    Q_OBJECT

private slots:
    // The two rows cover both inks: black on the light amber, white on the darker red.
    void iconAndLabelReadOnTheColour_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("amber") << QColor(0xFF, 0xC1, 0x07) << QColor(Qt::black);
        QTest::newRow("red") << QColor(0xF4, 0x43, 0x36) << QColor(Qt::white);
    }

    void iconAndLabelReadOnTheColour()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, ink);
        ConfirmationDialog dialog(QStringLiteral("Titre"), QStringLiteral("Message"),
            QStringLiteral("OK"), color, DialogIconDisc::Icon::help);
        QCOMPARE(dialog.iconDisc()->fill(), color);
        QCOMPARE(dialog.iconDisc()->ink(), ink);
        auto* confirm = dialog.findChild<QPushButton*>(QStringLiteral("confirmButton"));
        // QColor::name() gives lower-case "#rrggbb", so the amber row looks for "color: #000000"
        // and "background: #ffc107". The search is case-sensitive, and the style sheet must use
        // the same spelling and the single space.
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("color: ") + ink.name()));
        QVERIFY(confirm->styleSheet().contains(QStringLiteral("background: ") + color.name()));
    }

    void coversTheWindowAndIgnoresClicksOutside()
    {
        QWidget window;
        window.resize(900, 700);
        window.show();
        // The dialog is measured against this window, so the window must be on screen with its
        // final size first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ConfirmationDialog dialog(QStringLiteral("Supprimer Agenda ?"),
            QStringLiteral("<b>Cette</b> action"), QStringLiteral("Supprimer"),
            QColor(0xFF, 0x52, 0x52), DialogIconDisc::Icon::deleteForever, &window);
        // The spy is connected before open(), so that an early finish would be counted too.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), window.size());
        auto* card = dialog.findChild<QWidget*>(QStringLiteral("confirmationCard"));
        QVERIFY(card->width() <= 450);
        // The card slides in; under load its animation can end late.
        QTRY_COMPARE(card->geometry().center(), dialog.rect().center());
        // Texts from outside are shown as written.
        QLabel* message = nullptr;
        for (QLabel* label : card->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("<b>Cette</b> action"))
                message = label;
        QVERIFY(message && message->textFormat() == Qt::PlainText);

        // The card is at most 450 wide and centred in 900, so it starts near x = 225 or further
        // right; the point (5, 5) is well outside it.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(5, 5));
        // Gives a close that is only queued the time to happen before the dialog is checked.
        QTest::qWait(20);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.size(), 0);

        // Pictures are saved only on request, and before the confirm click, while the dialog is
        // still open.
        if (qEnvironmentVariableIsSet("AUMIRA_SCREENSHOTS"))
            dialog.grab().save(qEnvironmentVariable("AUMIRA_SCREENSHOTS") + "/confirmation.png");
        QTest::mouseClick(
            card->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        // The first argument of QDialog::finished is the result code.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    }
};

AUMIRA_TEST(TestConfirmationDialog)
#include "tst_confirmation_dialog.moc"
