#pragma once

// Helpers of the view provider tests: a document whose providers follow it
// into a renderer (the way a canvas keeps them), typed object creation inside
// one named transaction, and a software picture of a world rectangle.

#include "GpuTestSupport.h"

#include "render2d/DocumentViewProviders.h"
#include "render2d/Renderable2D.h"
#include "render2d/Scene2DRenderer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObjectRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QSize>

#include <functional>

namespace ProviderTest {

// Scene: members in this order so that providers go before the renderer and
// the renderer before the document.
struct Scene
{
    Scene()
    {
        GpuTest::guiApp();
        Vorn::registerDocumentObjectTypes();
    }

    // make: a new object of type T made inside one transaction, set up by `setUp`.
    template <typename T>
    T *make(const std::function<void(T &)> &setUp = {})
    {
        document.openTransaction(QStringLiteral("Add"));
        T *object = document.createObject<T>();
        if (setUp)
            setUp(*object);
        document.commitTransaction();
        return object;
    }

    // edit: one named transaction around `change`.
    void edit(const std::function<void()> &change)
    {
        document.openTransaction(QStringLiteral("Edit"));
        change();
        document.commitTransaction();
    }

    Vorn::Renderable2D *primary(const Vorn::DocumentObject *object)
    {
        return renderer.getRenderable(object->id(), false);
    }

    // picture: the world rectangle painted by the software path at one pixel per
    // `unitsPerPixel` scene units, on white.
    QImage picture(const QRectF &world, double unitsPerPixel)
    {
        const QSize size(int(world.width() / unitsPerPixel), int(world.height() / unitsPerPixel));
        return renderer.renderToImage(world, size, Qt::white);
    }

    Vorn::Document document;
    Vorn::Scene2DRenderer renderer;
    Vorn::DocumentViewProviders providers{&document, &renderer};
};

// pdfFile: a one-page PDF of the given size in points with `area` (points)
// filled with `colour`.
inline QByteArray pdfFile(const QSizeF &page, const QRectF &area, const QColor &colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(page, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(area, colour);
    painter.end();
    return bytes;
}

// near: every channel within tolerance.
inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace ProviderTest
