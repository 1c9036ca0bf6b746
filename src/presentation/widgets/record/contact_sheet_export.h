#pragma once

#include <QDateTime>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppContainer;
class Contact;
class GeneralTabOperations;

class QWidget;

// The contact sheet export of a contact's general tab: the dialog of sections, then the PDF
// written into the export folder under "<lastname>_<firstname>_<yyyyMMdd_HHmm>.pdf" (made safe
// for every system) and announced with "OUVRIR". The tab's busy flag is raised while it runs.
class ContactSheetExport : public QObject
{
    Q_OBJECT
public:
    // `contact` answers the contact the tab shows; `view` is the tab (dialogs open over it, and
    // nothing is told once it is gone).
    ContactSheetExport(AppContainer* container, GeneralTabOperations* operations,
        std::function<std::shared_ptr<const Contact>()> contact, QWidget* view);

    // The file name for `contact` exported at `now`.
    static QString fileName(const Contact& contact, const QDateTime& now);

    // Opens the dialog; returns at once.
    void showExportPdfDialog();
    // Builds, writes and announces the sheet with `sections`; reports its own failures.
    QCoro::Task<> handleExportPdf(QStringList sections);
    // The sheet's bytes. Throws when the reference data failed to load or the photo is not an
    // image.
    QByteArray generatePdf(const QStringList& sections) const;

    QDialog* currentDialog() const { return m_dialog; }

signals:
    void dialogOpened(QDialog* dialog);

private:
    AppContainer* m_container;
    GeneralTabOperations* m_operations;
    std::function<std::shared_ptr<const Contact>()> m_contact;
    QPointer<QWidget> m_view;
    QPointer<QDialog> m_dialog;
};
