/*
 * Checks how the notes of a case are labelled, edited, linked and printed. Four small builders
 * make the records: noteLine and noteCase fill the cases handed to the PDF writer, while
 * editedLine and editedCase give the line and the case that the editor dialog opens on. Slots with
 * a partner ending in _data run once per row of that table and fetch its columns by name. The
 * editor tests build their own RecordFixture, whose server, toasts and queued dialog answers stand
 * in for the outside world; answers are queued before the click that opens the dialog. Requests
 * finish later, so their effects are waited for with the QTRY macros.
 */
#include "pdf_text.h"
#include "record_fixture.h"
#include "test_registry.h"

#include "generated/s_en.h"
#include "generated/s_es.h"
#include "generated/s_fr.h"
#include "presentation/widgets/record_tabs/cases/case_history_editor_dialog.h"
#include "presentation/widgets/record_tabs/cases/case_tab.h"
#include "presentation/widgets/record_tabs/cases/note_html.h"
#include "presentation/widgets/record_tabs/cases/note_toolbar.h"
#include "presentation/widgets/record_tabs/cases/notes_pdf_writer.h"
#include "presentation/widgets/record_tabs/cases/template_name_dialog.h"

#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {
// The subject goes into the description field, and the HTML is encoded here, so callers pass
// readable markup.
CaseHistory noteLine(int id, const QString& subject, const QDateTime& updated, const QString& html)
{
    CaseHistory line;
    line.id = id;
    line.description = subject;
    line.updateDate = updated;
    line.resourceName = QStringLiteral("claire");
    line.note = NoteHtml::encode(html);
    return line;
}

Case noteCase(int id, const QString& name, QList<CaseHistory> lines)
{
    Case record;
    record.id = id;
    record.name = name;
    // notesPdf() looks for these two keys under their French labels, "En cours" and "Haute"; a
    // change here must be made there too.
    record.state = QStringLiteral("in.progress");
    record.priority = QStringLiteral("high");
    // The id doubles as the day in March 2025, so it must stay between 1 and 31: case 2 is created
    // on 2025-03-02 at 09:00, while 32 would give an invalid date.
    record.createDate = QDateTime(QDate(2025, 3, id), QTime(9, 0));
    record.lstCaseHistory = std::move(lines);
    return record;
}

// A case of the tenant to edit, and its line.
Case editedCase(std::optional<QString> state, std::optional<QString> priority)
{
    Case record;
    record.id = 1;
    record.idClient = RecordFixture::tenant;
    record.description = QStringLiteral("Suivi");
    record.name = QStringLiteral("Suivi");
    // Passing nullopt makes a case without a state or a priority, which is what the test of the
    // editor's fallbacks needs.
    record.state = std::move(state);
    record.priority = std::move(priority);
    return record;
}

CaseHistory editedLine(std::optional<QString> note)
{
    CaseHistory line;
    line.id = 5;
    // Matches the id that editedCase() gives its case, so the two builders can be used as a pair.
    line.idCase = 1;
    line.description = QStringLiteral("Séance");
    // The date is kept as text. The editor has to read it as 14:30 on 2 April and hand back
    // exactly this string when it is left alone.
    line.date = QStringLiteral("2025-04-02 14:30:00");
    // Unlike noteLine(), this does not encode the note, so that storedNoteForms() can pass it
    // plain, encoded once or encoded twice.
    line.note = std::move(note);
    return line;
}
} // namespace

// The case states and priorities, the note editor with its templates, and the notes PDF.
class TestCaseNotes : public QObject
{
    Q_OBJECT

private slots:
    void labels_data()
    {
        QTest::addColumn<bool>("isState");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fr");
        QTest::addColumn<QString>("es");
        QTest::addColumn<QString>("en");
        // The key serves as both row name and value. Qt Test turns a char pointer into a QString
        // from UTF-8, so the accented labels compare correctly.
        const auto state = [](const char* key, const char* fr, const char* es, const char* en) {
            QTest::newRow(key) << true << key << fr << es << en;
        };
        state("open", "Ouvert", "Abierto", "Open");
        state("analyze", "Analyse", "Análisis", "Analyze");
        state("ready.for.work", "Prêt à travailler", "Listo para trabajar", "Ready for Work");
        state("work.in.progress", "Travail en cours", "Trabajo en curso", "Work in Progress");
        state("ready.for.test", "Prêt pour test", "Listo para prueba", "Ready for Test");
        state("test.in.progress", "Test en cours", "Prueba en curso", "Test in Progress");
        state("in.progress", "En cours", "En curso", "In Progress");
        state("resolved", "Résolu", "Resuelto", "Resolved");
        state("unresolved", "Non résolu", "No resuelto", "Unresolved");
        state("to.complete", "À compléter", "Por completar", "To Complete");
        state("close", "Fermé", "Cerrado", "Closed");
        // Keys match by exact case: "open" gives "Ouvert" in French, but "Open" is no known key
        // and comes back unchanged in the three languages, as "archived" does.
        state("Open", "Open", "Open", "Open");
        state("archived", "archived", "archived", "archived");
        const auto priority = [](const char* key, const char* fr, const char* es, const char* en) {
            // The prefix tells priority rows from state rows in the test output. The row name may
            // be a temporary, because newRow() copies it.
            QTest::newRow(QByteArray("priority ").append(key).constData())
                << false << key << fr << es << en;
        };
        priority("normal", "Normale", "Normal", "Normal");
        priority("blocking", "Bloquante", "Bloqueante", "Blocking");
        priority("critical", "Critique", "Crítica", "Critical");
        priority("high", "Haute", "Alta", "High");
        priority("low", "Basse", "Baja", "Low");
        priority("urgent", "urgent", "urgent", "urgent");
    }

    void labels()
    {
        QFETCH(bool, isState);
        QFETCH(QString, key);
        QFETCH(QString, fr);
        QFETCH(QString, es);
        QFETCH(QString, en);
        // Picks the lookup by the row's kind, so the same four comparisons serve states and
        // priorities.
        const auto label = [&](const S* texts) {
            return isState ? CaseTab::getStateLabel(key, texts)
                           : CaseTab::getPriorityLabel(key, texts);
        };
        const SFr french;
        const SEs spanish;
        const SEn english;
        QCOMPARE(label(&french), fr);
        QCOMPARE(label(&spanish), es);
        QCOMPARE(label(&english), en);
        // Without a table of texts the key itself is the label, for known keys too:
        // "ready.for.work" stays "ready.for.work".
        QCOMPARE(label(nullptr), key);
    }

    // Blank fields are refused under them; the dialog stays open.
    void editorRefusesBlankFields_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("titleError");
        QTest::addColumn<bool>("subjectError");
        // Blanks alone count as no text, here three spaces and in the last row a space with a tab.
        QTest::newRow("blank title") << "   "
                                     << "Sujet" << true << false;
        QTest::newRow("empty subject") << "Titre"
                                       << "" << false << true;
        QTest::newRow("both") << ""
                              << " \t" << true << true;
    }

    void editorRefusesBlankFields()
    {
        QFETCH(QString, title);
        QFETCH(QString, subject);
        QFETCH(bool, titleError);
        QFETCH(bool, subjectError);
        RecordFixture fixture;
        CaseHistoryEditorDialog editor(&fixture.container(), editedLine(std::nullopt),
            editedCase(QStringLiteral("open"), QStringLiteral("normal")));
        editor.titleField()->setText(title);
        editor.subjectField()->setText(subject);
        // Connected before the click, since click() runs the button's handlers at once and an
        // acceptance would otherwise go uncounted.
        QSignalSpy accepted(&editor, &QDialog::accepted);
        editor.saveButton()->click();
        QCOMPARE(accepted.count(), 0);
        // The dialog is never shown here, so isVisible() would be false for both labels.
        // isVisibleTo() tells whether a label would show if the dialog did.
        QCOMPARE(editor.titleError()->isVisibleTo(&editor), titleError);
        QCOMPARE(editor.subjectError()->isVisibleTo(&editor), subjectError);
        // Both texts are compared in each row, also for the label that stays hidden, so the
        // wording must not depend on which field was refused.
        QCOMPARE(editor.titleError()->text(), QStringLiteral("Le titre est requis"));
        QCOMPARE(editor.subjectError()->text(), QStringLiteral("La description est requise"));
    }

    // A missing state shows "open" but is handed back as none unless chosen; a missing priority
    // is handed back as "normal"; the title keeps its blanks; the note survives a round trip.
    void editorHandsBackWhatWasTyped()
    {
        RecordFixture fixture;
        CaseHistoryEditorDialog editor(
            &fixture.container(), editedLine(std::nullopt), editedCase(std::nullopt, std::nullopt));
        QCOMPARE(editor.stateBox()->currentData().toString(), QStringLiteral("open"));
        QCOMPARE(editor.selectedDate(), QDateTime(QDate(2025, 4, 2), QTime(14, 30)));
        editor.titleField()->setText(QStringLiteral("  Suivi d'été"));
        // "Œ" and "—" lie outside Latin-1, so a note encoded through anything narrower than
        // Unicode would lose them on the way back.
        editor.noteEditor()->setHtml(
            QStringLiteral("<p>Œuvre <b>déjà</b> vue — naïve &amp; sûre</p><ul><li>ïle</li></ul>"));
        editor.saveButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const CaseHistoryEdit edit = editor.edit();
        QCOMPARE(edit.title, QStringLiteral("  Suivi d'été"));
        QVERIFY(!edit.state);
        QCOMPARE(edit.priority, QStringLiteral("normal"));
        QCOMPARE(edit.line.date, std::optional<QString>("2025-04-02 14:30:00"));
        const QString html = NoteHtml::decode(edit.line.note);
        // QTextEdit writes a style block at the head of its HTML. The stored note must come
        // without it, yet keep the bold, which is written inline as a font-weight.
        QVERIFY(!html.contains(QStringLiteral("<style")));
        QVERIFY(html.contains(QStringLiteral("font-weight")));

        // Opened again, the stored note shows the same text.
        CaseHistoryEditorDialog reopened(
            &fixture.container(), edit.line, editedCase(std::nullopt, std::nullopt));
        // The paragraph and the list item become one line of plain text each, and the entity reads
        // as "&" again.
        QCOMPARE(reopened.noteEditor()->toPlainText(),
            QStringLiteral("Œuvre déjà vue — naïve & sûre\nïle"));

        CaseHistoryEditorDialog chosen(
            &fixture.container(), editedLine(std::nullopt), editedCase(std::nullopt, std::nullopt));
        // Index 7 is the eighth entry of the box and must be "resolved", as in the order of
        // labels_data(): "open" is 0 and "in.progress" is 6. A state added before it shifts this
        // number.
        chosen.stateBox()->setCurrentIndex(7);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test emits it to count as one.
        emit chosen.stateBox()->activated(7);
        chosen.saveButton()->click();
        QCOMPARE(chosen.edit().state, std::optional<QString>("resolved"));
    }

    // Notes stored as plain HTML or as Base64 once or twice all open formatted.
    void storedNoteForms_data()
    {
        QTest::addColumn<QString>("stored");
        const QString html = QStringLiteral("<p>Texte <b>gras</b> é</p>");
        QTest::newRow("plain HTML") << html;
        QTest::newRow("Base64") << NoteHtml::encode(html);
        // Encoded twice, the note needs two rounds of decoding; stopping after one would show
        // Base64 in the editor.
        QTest::newRow("double Base64") << NoteHtml::encode(NoteHtml::encode(html));
    }

    void storedNoteForms()
    {
        QFETCH(QString, stored);
        RecordFixture fixture;
        CaseHistoryEditorDialog editor(&fixture.container(), editedLine(stored),
            editedCase(QStringLiteral("open"), QStringLiteral("normal")));
        QCOMPARE(editor.noteEditor()->toPlainText(), QStringLiteral("Texte gras é"));
        // The plain text would be the same if the tags had merely been dropped; the font-weight
        // shows that the bold was kept.
        QVERIFY(editor.noteEditor()->toHtml().contains(QStringLiteral("font-weight")));
    }

    // The tenant's templates are listed, applied over the note, and a new one is saved.
    void templates()
    {
        RecordFixture fixture;
        // The row fits the filter checked below: the tenant's id 7, the resource "case" and not
        // deleted. Its text is plain HTML, not Base64.
        fixture.server().store().insert("public.settings",
            { { "id", 30 }, { "id_client", RecordFixture::tenant }, { "is_deleted", 0 },
                { "resource", "case" }, { "name", "Bilan" },
                { "text", "<h3>Bilan initial</h3><p>Antécédents</p>" } });
        CaseHistoryEditorDialog editor(&fixture.container(), editedLine(std::nullopt),
            editedCase(QStringLiteral("open"), QStringLiteral("normal")));
        // The editor asks for the templates while it is being built and the reply comes later, so
        // the list is waited for before the box is used.
        QTRY_COMPARE(editor.templates().size(), 1);
        const std::optional<testserver::SeenCall> listed = fixture.server().lastCall("/objects");
        QVERIFY(listed
            && listed->body.find("id_client = 7 AND resource='case' AND is_deleted=0")
                != std::string::npos);
        QCOMPARE(editor.templateBox()->itemText(0), QStringLiteral("Bilan"));
        // Text that the template must replace entirely, while the subject set next must survive.
        editor.noteEditor()->setPlainText(QStringLiteral("perdu"));
        editor.subjectField()->setText(QStringLiteral("Sujet gardé"));
        emit editor.templateBox()->activated(0);
        QCOMPARE(editor.noteEditor()->toPlainText(), QStringLiteral("Bilan initial\nAntécédents"));
        QCOMPARE(editor.subjectField()->text(), QStringLiteral("Sujet gardé"));
        // No entry stays current once a template is applied, so the box does not claim that the
        // note still matches it.
        QCOMPARE(editor.templateBox()->currentIndex(), -1);
        QCOMPARE(fixture.env().toasts().messages(ToasterColor::green),
            QStringList { "Modèle 'Bilan' appliqué." });

        // The answer has to be in place before the click that opens the name dialog. The blanks
        // around the name are there to be trimmed.
        fixture.env().dialogOpener().whenOpens<TemplateNameDialog>([](TemplateNameDialog* ask) {
            ask->nameField()->setText(QStringLiteral("  Compte-rendu type "));
            ask->accept();
        });
        editor.saveTemplateButton()->click();
        QTRY_COMPARE(editor.templates().size(), 2);
        std::optional<Json> saved;
        // The server picks the new row's id, so the row is found as the one that is not the seeded
        // 30. This relies on a single template having been added.
        for (const Json& row :
            fixture.server().store().list("public.settings", std::nullopt, {}, std::nullopt)) {
            if (row.value("id", 0) != 30)
                saved = row;
        }
        QVERIFY(saved);
        QCOMPARE(textOf(*saved, "name"), QStringLiteral("Compte-rendu type"));
        QCOMPARE(textOf(*saved, "resource"), QStringLiteral("case"));
        QCOMPARE(textOf(*saved, "id_client"), QStringLiteral("7"));
        QCOMPARE(textOf(*saved, "resource_name"), QStringLiteral("claire"));
        // Base64 has no accented letters, so finding this word shows that a template is saved as
        // readable HTML.
        QVERIFY(textOf(*saved, "text").contains(QStringLiteral("Antécédents")));

        // A template that is not saved is told.
        fixture.server().failNext("/object/save", 500);
        fixture.env().dialogOpener().whenOpens<TemplateNameDialog>([](TemplateNameDialog* ask) {
            ask->nameField()->setText(QStringLiteral("Refusé"));
            ask->accept();
        });
        editor.saveTemplateButton()->click();
        QTRY_COMPARE(fixture.env().toasts().messages(ToasterColor::red),
            QStringList { "Erreur sauvegarde modèle" });
    }

    void noTemplateShowsAucunModele()
    {
        RecordFixture fixture;
        CaseHistoryEditorDialog editor(&fixture.container(), editedLine(std::nullopt),
            editedCase(QStringLiteral("open"), QStringLiteral("normal")));
        // No template is seeded, so nothing in the list tells that the reply is in. The test waits
        // for the request to reach the server, then leaves the reply a moment to be handled.
        QTRY_VERIFY(fixture.server().callCount("/objects") >= 1);
        QTest::qWait(100);
        QVERIFY(editor.noTemplateLabel()->isVisibleTo(&editor)
            || !editor.templateBox()->isVisibleTo(&editor));
        QCOMPARE(editor.noTemplateLabel()->text(), QStringLiteral("Aucun modèle"));
    }

    void fileNames_data()
    {
        QTest::addColumn<bool>("company");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("name");
        // The comma and the space of "Suivi, mars" give a single underscore, accents stay, and
        // 14:07:40 is written 1407 without its seconds.
        QTest::newRow("one case of a contact")
            << false << true << "Note_Suivi_mars_Martin_Léa_20250305_1407.pdf";
        // Without a single case the prefix is "Notes" and no case name follows; only the owner's
        // name and the time remain.
        QTest::newRow("all cases of a company")
            << true << false << "Notes_Alpha_Beta_20250305_1407.pdf";
    }

    void fileNames()
    {
        QFETCH(bool, company);
        QFETCH(bool, single);
        QFETCH(QString, name);
        Contact contact;
        contact.lastname = QStringLiteral("Martin");
        contact.firstname = QStringLiteral("Léa");
        Company firm;
        firm.name = QStringLiteral("Alpha Beta");
        Case record;
        record.name = QStringLiteral("Suivi, mars");
        const QDateTime at(QDate(2025, 3, 5), QTime(14, 7, 40));
        // Contact and Company are unrelated to the conditional operator, so one side is cast to
        // their common base. The result is a reference to the object itself, not a sliced copy.
        const MotherObject& owner = company ? static_cast<const MotherObject&>(firm) : contact;
        QCOMPARE(NotesPdfWriter::fileName(owner, single ? &record : nullptr, at), name);
    }

    // Three cases over several pages: titles, lines newest first, the notes as plain text with
    // their entities as blanks, no style text, and the footer's page count.
    void notesPdf()
    {
        QString longNote;
        // 250 paragraphs, used in two of the cases, make the PDF run over several pages, which the
        // footer checks below need.
        for (int paragraph = 0; paragraph < 250; ++paragraph)
            longNote += QStringLiteral("<p>Paragraphe %1 de la note détaillée.</p>").arg(paragraph);
        const QDateTime day(QDate(2025, 3, 10), QTime(9, 0));
        const QList<Case> cases {
            noteCase(1, QStringLiteral("Suivi lombalgie"),
                { noteLine(1, QStringLiteral("Ancienne séance"), day,
                      QStringLiteral("<p>genou &amp; hanche</p>")),
                    noteLine(2, QStringLiteral("Nouvelle séance"), day.addDays(5), longNote) }),
            noteCase(2, QStringLiteral("Bilan postural"),
                { noteLine(3, QStringLiteral("Évaluation"), day, longNote) }),
            noteCase(3, QStringLiteral("Entorse"), {}),
        };
        const SFr french;
        const NotesPdfWriter::Input input { QStringLiteral("Léa Martin"), cases,
            QStringLiteral("claire"), QDateTime(QDate(2025, 3, 5), QTime(14, 7)), &french };
        // No text means that pdftotext could not run, so the test is skipped rather than failed.
        const std::optional<QString> text = pdfTextOf(NotesPdfWriter::write(input));
        if (!text)
            QSKIP("pdftotext is not available");
        QVERIFY(text->contains(QStringLiteral("Notes de suivi : Léa Martin")));
        for (const char* title : { "Suivi lombalgie", "Bilan postural", "Entorse" })
            QVERIFY2(text->contains(QString::fromUtf8(title)), title);
        QVERIFY(text->contains(QStringLiteral("État: En cours")));
        QVERIFY(text->contains(QStringLiteral("Priorité: Haute")));
        // The newer line is five days younger but second in the input, so finding it first shows
        // that the writer orders the lines by date.
        QVERIFY(text->indexOf(QStringLiteral("Nouvelle séance"))
            < text->indexOf(QStringLiteral("Ancienne séance")));
        // The note's characters print as typed, no entity's name left.
        QVERIFY(text->contains(QStringLiteral("genou & hanche")));
        // These three checks work only while no title, subject or note above contains "amp",
        // "font-" or a brace; keep new sample text free of them.
        QVERIFY(!text->contains(QStringLiteral("amp")));
        QVERIFY(!text->contains(QStringLiteral("font-")));
        QVERIFY(!text->contains(QStringLiteral("{")));
        // A form feed closes a page in the extracted text. Three pages with a feed after each
        // count 3; with none after the last, the two feeds give 2 + 1.
        const int pages = int(text->count(QChar('\f'))) + (text->endsWith(QChar('\f')) ? 0 : 1);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // arg() fills both places of the same marker, so four pages give "Page 4/4".
        const QString last
            = QStringLiteral("Exporté par claire le 05/03/2025 14:07 - Page %1/%1").arg(pages);
        QVERIFY2(text->contains(last), qPrintable(*text));
        // The first page already carries the total, so the writer must know the page count before
        // it finishes that page's footer.
        QVERIFY(text->contains(QStringLiteral("Page 1/%1").arg(pages)));
    }
    // The note as printed: plain text, each tag a blank, each character written as an entity
    // back to itself; what is not an entity, or names no character, stays as written.
    void printedText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("printed");
        // The opening and closing tags each leave a blank, hence the one at either end of the
        // expected text.
        QTest::newRow("named") << "<p>4 séances &amp; exercices &lt;maison&gt;</p>"
                               << " 4 séances & exercices <maison> ";
        // The non-breaking space stays U+00A0 and does not become an ordinary blank.
        QTest::newRow("quotes and blank")
            << "&quot;a&apos;&nbsp;b" << QString("\"a'") + QChar(0xA0) + "b";
        // Decimal 233 and hexadecimal E9 are both "é", and the X may be a capital. The last number
        // lies above U+FFFF, so it must become a surrogate pair, not one truncated unit.
        QTest::newRow("numbers") << "&#233;t&#xE9; &#X1F600;"
                                 << QString("été ") + QString::fromUcs4(U"\U0001F600", 1);
        // Tags must be removed before entities are decoded. In the other order, the decoded angle
        // brackets would be taken for tags and only "gras" with blanks would be left.
        QTest::newRow("decoded text is not markup") << "&lt;b&gt;gras&lt;/b&gt;"
                                                    << "<b>gras</b>";
        // A lone ampersand, an unknown name, the number 0, half of a surrogate pair and a name
        // without its semicolon are all left as written.
        QTest::newRow("not entities") << "a & b &unknown; &#0; &#xD800; &amp"
                                      << "a & b &unknown; &#0; &#xD800; &amp";
    }

    void printedText()
    {
        QFETCH(QString, html);
        QFETCH(QString, printed);
        QCOMPARE(NoteHtml::printedText(html), printed);
    }

    // The link button asks for the address through the dialog seam, as every question is asked:
    // the trimmed address becomes a link over the selection, or is written as one where nothing
    // is selected; a blank answer or a cancel changes nothing.
    void linkAskedThroughTheSeam_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("href");
        QTest::newRow("written") << " https://a.example " << true << false
                                 << "Note https://a.example"
                                 << "https://a.example";
        QTest::newRow("over the selection") << "https://b.example" << true << true << "Note"
                                            << "https://b.example";
        QTest::newRow("blank") << "   " << true << false << "Note"
                               << "";
        // The address typed is usable, so only the cancel can be what keeps the note unchanged.
        QTest::newRow("cancelled") << "https://c.example" << false << false << "Note"
                                   << "";
    }

    void linkAskedThroughTheSeam()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, selected);
        TestEnvironment env;
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("Note"));
        QTextCursor cursor = editor.textCursor();
        cursor.movePosition(QTextCursor::End);
        // Moving from the end to the start while keeping the anchor selects the whole word.
        // Otherwise a blank is typed first, so a written address stands apart from "Note".
        if (selected)
            cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        else
            cursor.insertText(QStringLiteral(" "));
        // textCursor() returns a copy, so the selection counts only once the cursor is given back
        // to the editor.
        editor.setTextCursor(cursor);
        NoteToolbar toolbar(&editor);
        env.dialogOpener().whenOpens<QInputDialog>([typed, accepted](QInputDialog* ask) {
            QCOMPARE(ask->labelText(), QStringLiteral("Adresse du lien"));
            ask->setTextValue(typed);
            if (accepted)
                ask->accept();
            else
                ask->reject();
        });
        QToolButton* link = nullptr;
        // The button is found by its visible text, so renaming it makes the check below fail.
        for (QToolButton* button : toolbar.findChildren<QToolButton*>())
            if (button->text() == QStringLiteral("Lien"))
                link = button;
        QVERIFY(link);
        link->click();
        // The question is answered after the click returns. The test first waits for the answer to
        // be used, then for the dialog to be gone, before it reads the note.
        QTRY_COMPARE(env.dialogOpener().pendingAnswers(), 0);
        QTRY_VERIFY(toolbar.findChildren<QInputDialog*>().isEmpty());
        // Trimmed, because the blank typed above is still there when no link was written.
        QTEST(editor.toPlainText().trimmed(), "text");
        QTextCursor last(editor.document());
        last.movePosition(QTextCursor::End);
        // charFormat() describes the character before the cursor, so one step back from the end it
        // reads the last but one: the "t" of "Note", inside the link when the whole word carries
        // it.
        last.movePosition(QTextCursor::PreviousCharacter);
        QTEST(last.charFormat().anchorHref(), "href");
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class is
// defined.
AUMIRA_TEST(TestCaseNotes)
#include "tst_case_notes.moc"
