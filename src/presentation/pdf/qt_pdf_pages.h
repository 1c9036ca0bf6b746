#pragma once

#include "data/platform/pdf_pages.h"

#include <QBuffer>
#include <QObject>
#include <QPdfView>
#include <QPointer>

class QPdfDocument;

// PDF pages read and drawn by Qt's PDF module. The view is the pages' own until it is laid out.
class QtPdfPages : public PdfPages
{
    Q_OBJECT
public:
    explicit QtPdfPages(QObject* parent = nullptr);
    ~QtPdfPages() override;

    QWidget* widget() override;
    void load(QByteArray bytes) override;
    void clear() override;
    bool isReady() const override;
    QCoro::Task<bool> print(QWidget* parent, DialogRunner runDialog) override;

protected:
    // The view's keys besides the arrows and page keys it has: Home and End go to the first and
    // last page, Space and Shift+Space turn a screen down and up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _statusChanged();

    QPointer<QPdfView> m_view;
    QPdfDocument* m_document;
    QBuffer m_bytes;
    bool m_pending = false;
};

// Makes QtPdfPages.
class QtPdfPagesFactory : public QObject, public PdfPagesFactory
{
    Q_OBJECT
public:
    using QObject::QObject;

    PdfPages* create(QObject* parent) override;
};
