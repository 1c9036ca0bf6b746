#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QStackedWidget>
#include <QString>

#include <optional>

class QLabel;
class QPdfDocument;
class QPdfView;
class QPlainTextEdit;
class ZoomablePictureView;

// The right-hand panel of the documents tab: one document shown as read-only text, as a picture
// that pans and zooms, or as PDF pages; a prompt while there is none; and the panel "Impossible
// d'afficher le document." when it cannot be shown. It only shows what it is given: the tab
// decides where the bytes come from.
class DocumentViewer : public QStackedWidget
{
    Q_OBJECT
public:
    enum class Page { prompt, text, picture, pdf, unreadable };

    explicit DocumentViewer(QWidget* parent = nullptr);
    ~DocumentViewer() override;

    Page page() const;

    void showPrompt(const QString& text);
    void showText(const QString& text);
    // Decodes and shows the picture; false (and the panel) when the bytes are no picture.
    bool showPicture(const QByteArray& bytes, const std::optional<QString>& path = std::nullopt);
    // Loads the PDF from the bytes, which the viewer keeps as long as it shows them. Ends in
    // pdfShown() or, with the panel, in pdfFailed().
    void showPdf(QByteArray bytes, const std::optional<QString>& path = std::nullopt);
    // The panel; "Chemin spécifié: " and the path under it when there is one.
    void showUnreadable(const std::optional<QString>& path);

    // The PDF shown, ready to print; null otherwise.
    QPdfDocument* shownPdf() const;

    QPlainTextEdit* textView() const { return m_text; }
    ZoomablePictureView* pictureView() const { return m_picture; }
    QPdfView* pdfView() const { return m_pdfView; }
    QLabel* promptLabel() const { return m_prompt; }
    QLabel* pathLabel() const { return m_path; }

signals:
    void pdfShown();
    // `error` names the reader's failure, `description` says it in words.
    void pdfFailed(const QString& error, const QString& description);

private:
    void _pdfStatusChanged();
    void _closePdf();

    QLabel* m_prompt;
    QPlainTextEdit* m_text;
    ZoomablePictureView* m_picture;
    QPdfView* m_pdfView;
    QPdfDocument* m_pdf;
    QBuffer m_pdfBytes;
    std::optional<QString> m_pdfPath;
    bool m_pdfPending = false;
    QWidget* m_unreadable;
    QLabel* m_path;
};
