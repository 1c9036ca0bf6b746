#pragma once

#include <QByteArray>
#include <QStackedWidget>
#include <QString>

#include <optional>

class FailedLoadPanel;
class PdfPages;
class QLabel;
class QPlainTextEdit;
class WebAddressPrompt;
class ZoomablePictureView;

// The right-hand panel of the documents tab: one document shown as read-only text, as a picture
// that pans and zooms, or as PDF pages; a prompt while there is none; and the panel "Impossible
// d'afficher le document." when it cannot be shown. It only shows what it is given: the tab
// decides where the bytes come from.
class DocumentViewer : public QStackedWidget
{
    Q_OBJECT
public:
    enum class Page { prompt, text, picture, pdf, unreadable, webAddress, loadFailed };

    explicit DocumentViewer(QWidget* parent = nullptr);
    ~DocumentViewer() override;

    Page page() const;

    void showPrompt(const QString& text);
    void showText(const QString& text);
    // Shows the picture, read off the UI thread no larger than the screen (a picture beyond the
    // reader's cap shows the mark that says so); pictureShown() tells when it is in place. False
    // (and the panel) when the bytes are no picture.
    bool showPicture(const QByteArray& bytes, const std::optional<QString>& path = std::nullopt);
    // Loads the PDF from the bytes, which the viewer keeps as long as it shows them. Ends in
    // pdfShown() or, with the panel, in pdfFailed() (also when no PDF can be shown at all).
    void showPdf(QByteArray bytes, const std::optional<QString>& path = std::nullopt);
    // The panel; "Chemin spécifié: " and the path under it when there is one.
    void showUnreadable(const std::optional<QString>& path);
    // The document's web address and a button to fetch it (webAddressOpenRequested()).
    void showWebAddress(const QString& address);
    // Says that the document's file could not be read (`text`, plain), with "Réessayer"
    // (retryRequested()).
    void showLoadFailure(const QString& text);

    // The PDF shown, ready to print; null otherwise.
    PdfPages* shownPdf() const;

    QPlainTextEdit* textView() const { return m_text; }
    ZoomablePictureView* pictureView() const { return m_picture; }
    QLabel* pathLabel() const { return m_path; }
    WebAddressPrompt* webAddressPrompt() const { return m_webAddress; }
    FailedLoadPanel* loadFailure() const { return m_loadFailure; }

signals:
    void pdfShown();
    // The picture asked for last is read and shown.
    void pictureShown();
    // The user asked for the document at the web address shown.
    void webAddressOpenRequested();
    // The user asked to read the document's file again after a failure.
    void retryRequested();
    // `error` names the reader's failure, `description` says it in words.
    void pdfFailed(const QString& error, const QString& description);

private:
    void _pdfReady();
    void _pdfFailed(const QString& error, const QString& description);
    void _closePdf();
    // The PDF pages, made with the first PDF shown; null when none can be made.
    PdfPages* _pdfPages();

    QLabel* m_prompt;
    QPlainTextEdit* m_text;
    ZoomablePictureView* m_picture;
    QWidget* m_pdfPage;
    PdfPages* m_pdf = nullptr;
    std::optional<QString> m_pdfPath;
    bool m_pdfPending = false;
    // Counts what was asked to be shown: a picture read late shows only if nothing came since.
    quint64 m_shownRequest = 0;
    QWidget* m_unreadable;
    QLabel* m_path;
    WebAddressPrompt* m_webAddress;
    FailedLoadPanel* m_loadFailure;
};
