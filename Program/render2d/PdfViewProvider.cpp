#include "render2d/PdfViewProvider.h"

#include "render2d/PlacementTransform2D.h"
#include "render2d/Renderable2D.h"
#include "scene/data/PdfObject.h"
#include "store/DocumentStore.h"
#include "store/ImageAsset.h"

#include <QHash>
#include <QPdfDocument>

#include <cmath>

namespace Vorn {

namespace {

QHash<QString, std::weak_ptr<PdfDocumentEntry>> &pdfDocumentRegistry()
{
    static QHash<QString, std::weak_ptr<PdfDocumentEntry>> registry;
    return registry;
}

std::shared_ptr<PdfDocumentEntry> pdfEntryFor(const QString &key, const ImageAsset &asset)
{
    QHash<QString, std::weak_ptr<PdfDocumentEntry>> &registry = pdfDocumentRegistry();
    if (std::shared_ptr<PdfDocumentEntry> held = registry.value(key).lock())
        return held;
    auto entry = std::make_shared<PdfDocumentEntry>();
    entry->bytes = asset.data();
    entry->buffer.setBuffer(&entry->bytes);
    entry->buffer.open(QIODevice::ReadOnly);
    entry->document = std::make_unique<QPdfDocument>();
    entry->document->load(&entry->buffer);
    entry->loaded = entry->document->pageCount() > 0;
    registry.insert(key, entry);
    return entry;
}

} // namespace

PdfDocumentEntry::PdfDocumentEntry() = default;

PdfDocumentEntry::~PdfDocumentEntry()
{
    // The document reads from the buffer: it goes first.
    document.reset();
}

PdfViewProvider::PdfViewProvider(DocumentObject *object, Scene2DRenderer *renderer, QObject *parent)
    : SceneObject2DViewProvider(object, renderer, parent)
{
    update2DRepresentation();
}

PdfViewProvider::~PdfViewProvider() = default;

void PdfViewProvider::setDocumentStore(DocumentStore *store)
{
    if (store == documentStore())
        return;
    SceneObject2DViewProvider::setDocumentStore(store);
    update2DRepresentation();
}

void PdfViewProvider::doUpdate2DRepresentation()
{
    const auto *pdf = qobject_cast<const PdfObject *>(object());
    Renderable2D *r = primaryRenderable();
    QRectF rect;
    QTransform t;
    if (pdf) {
        const double w = pdf->widthAttribute().get();
        const double h = pdf->heightAttribute().get();
        rect = QRectF(-w / 2.0, -h / 2.0, w, h);
        t = worldTransform2D(pdf);
        if (r) {
            QPainterPath path;
            path.addRect(rect);
            r->setPath(t.map(path));
        }
    }
    refreshRaster();
    if (r) {
        if (m_pageImage.isNull()) {
            r->fillMode = 0;
            r->hasImageQuad = false;
        } else {
            r->fillMode = 3;
            if (r->image.cacheKey() != m_pageImage.cacheKey())
                r->setImage(m_pageImage);
            r->hasImageQuad = true;
            r->fillOpacity = 1.0;
            r->imageQuad[0] = t.map(rect.topLeft());
            r->imageQuad[1] = t.map(rect.topRight());
            r->imageQuad[2] = t.map(rect.bottomLeft());
            r->imageQuad[3] = t.map(rect.bottomRight());
        }
    }
    applyTheme();
}

void PdfViewProvider::applyTheme()
{
    if (Renderable2D *r = primaryRenderable())
        r->strokeEnabled = false;
}

void PdfViewProvider::refreshRaster()
{
    const auto *pdf = qobject_cast<const PdfObject *>(object());
    if (!pdf)
        return;
    const QString key = pdf->sourceAssetIdAttribute().get();
    const int page = pdf->pageNumberAttribute().get() - 1;
    if (key.isEmpty() || !documentStore())
        return;
    if (key == m_cachedAssetId && page == m_cachedPageIndex && !m_pageImage.isNull())
        return;
    std::shared_ptr<PdfDocumentEntry> entry;
    {
        const std::shared_ptr<LibraryAsset> asset = documentStore()->assetStore().asset(key);
        if (const auto *image = dynamic_cast<const ImageAsset *>(asset.get()))
            entry = pdfEntryFor(key, *image);
    }
    m_cachedAssetId = key;
    m_cachedPageIndex = page;
    m_pageImage = QImage();
    if (entry && entry->loaded && page >= 0 && page < entry->document->pageCount()) {
        const QSizeF points = entry->document->pagePointSize(page);
        if (points.width() > 0.0 && points.height() > 0.0) {
            const double s = points.width() < points.height() ? 4096.0 / points.height() : 4096.0 / points.width();
            const QSize pixels(std::max(1, int(std::lround(points.width() * s))),
                               std::max(1, int(std::lround(points.height() * s))));
            const QImage rendered = entry->document->render(page, pixels);
            ++m_renderCount;
            if (!rendered.isNull())
                m_pageImage = rendered.convertToFormat(QImage::Format_RGBA8888);
        }
    }
    const QString failure = key + QLatin1Char('#') + QString::number(page);
    if (m_pageImage.isNull() && m_warnedKey != failure) {
        m_warnedKey = failure;
        qWarning("PdfViewProvider: page %d of the PDF asset %s is missing or cannot be rendered; nothing is drawn",
                 page + 1, qPrintable(key));
    }
}

} // namespace Vorn
