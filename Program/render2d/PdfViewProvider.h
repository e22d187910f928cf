#pragma once

#include "render2d/SceneObject2DViewProvider.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class QPdfDocument;

namespace Vorn {

// PdfDocumentEntry: one opened PDF file from the asset store, shared by every
// provider that shows one of its pages and parsed once while any of them
// holds it.
struct PdfDocumentEntry
{
    PdfDocumentEntry();
    ~PdfDocumentEntry();
    PdfDocumentEntry(const PdfDocumentEntry &) = delete;
    PdfDocumentEntry &operator=(const PdfDocumentEntry &) = delete;

    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<QPdfDocument> document;
    bool loaded = false;
};

// PdfViewProvider: an imported PDF page drawn as one textured rectangle: the
// page rasterised once (its longer side 4096 pixels) and mapped onto the
// object's rectangle, turned and scaled with it. A move or turn only moves the
// quad; the page is rendered again only for another asset or page. A page that
// cannot be had draws nothing (its rectangle still picks) and is tried again
// at the next rebuild.
class PdfViewProvider : public SceneObject2DViewProvider
{
    Q_OBJECT

public:
    PdfViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent = nullptr);
    ~PdfViewProvider() override;

    void setDocumentStore(DocumentStore *store) override;
    void doUpdate2DRepresentation() override;
    const QImage &pageImage() const { return m_pageImage; }
    int renderCount() const { return m_renderCount; }

public Q_SLOTS:
    void applyTheme() override;

private:
    void refreshRaster();

    QString m_cachedAssetId;
    int m_cachedPageIndex = -1;
    QImage m_pageImage;
    int m_renderCount = 0;
    QString m_warnedKey;
};

} // namespace Vorn
