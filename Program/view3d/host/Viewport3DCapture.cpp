// Viewport3D: rendering the current scene into an image without a window,
// through a second, offscreen instance of the same scene.

#include "view3d/host/Viewport3D.h"

#include "view3d/scene/AssetInstanceTable.h"
#include "view3d/scene/MeshUpload.h"
#include "view3d/scene/SceneGeometry3D.h"
#include "view3d/scene/TextPageGeometry.h"
#include "view3d/scene/Viewport3DBakeCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSurfaceFormat>

namespace Vorn {

QImage Viewport3D::grabHeadless(const QSize &size, const CaptureCamera *camera)
{
    if (!bakeCache->pushedOnce) {
        qWarning("[Viewport3D] grabHeadless: no baked geometry — call forceRebuildNow() first");
        return {};
    }
    const QColor clear = captureModeValue ? QColor(Qt::transparent) : backgroundColor();
    bool created = false;
    if (!headlessWidget) {
        headlessWidget = new QQuickWidget;
        headlessWidget->setAttribute(Qt::WA_DontShowOnScreen);
        headlessWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
        QSurfaceFormat format = headlessWidget->format();
        format.setSamples(4);
        format.setAlphaBufferSize(8);
        headlessWidget->setFormat(format);
        headlessWidget->rootContext()->setContextProperty(QStringLiteral("viewport"), this);
        headlessWidget->setSource(sceneUrl);
        if (headlessWidget->status() != QQuickWidget::Ready) {
            QStringList errors;
            for (const QQmlError &error : headlessWidget->errors())
                errors.append(error.toString());
            qWarning().nospace() << "[Viewport3D] grabHeadless: Viewport3DScene.qml not Ready, status="
                                 << int(headlessWidget->status()) << " errors=" << errors;
            delete headlessWidget;
            headlessWidget = nullptr;
            return {};
        }
        created = true;
    }
    headlessWidget->setClearColor(clear);
    headlessWidget->resize(size);
    QQuickItem *root = headlessWidget->rootObject();
    if (!root) {
        qWarning("[Viewport3D] grabHeadless: no root object");
        return {};
    }
    if (!root->findChild<SceneGeometry3D *>(QStringLiteral("geomFillsOpaque0")))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    for (int k = 0; k < kChunkCount; ++k) {
        for (int bucket = 0; bucket < 4; ++bucket) {
            static const char *const names[4] = {"geomFillsOpaque%1", "geomFillsBlend%1", "geomEdges%1",
                                                 "geomEdgeQuads%1"};
            SceneGeometry3D *live = chunkItem(bucket, k);
            auto *copy = root->findChild<SceneGeometry3D *>(QString::fromLatin1(names[bucket]).arg(k));
            if (live && copy)
                copy->copyDataFrom(*live);
        }
    }
    // The text pages, copied for this scene (the bytes are shared).
    delete headlessTextPages;
    headlessTextPages = new QObject(headlessWidget);
    QVariantList pages;
    for (const TextPageSlot &slot : std::as_const(textPageSlots)) {
        if (pages.size() >= textPageList.size())
            break;
        auto *geometry = new TextPageGeometry;
        auto *texture = new TextPageTexture;
        geometry->setParent(headlessTextPages);
        texture->setParent(headlessTextPages);
        geometry->setFaces(slot.geometry->vertexData(), slot.geometry->indexData(), slot.geometry->boundsMin(),
                           slot.geometry->boundsMax());
        texture->copyPage(*slot.texture);
        QVariantMap map;
        map.insert(QStringLiteral("geometry"), QVariant::fromValue<QObject *>(geometry));
        map.insert(QStringLiteral("texture"), QVariant::fromValue<QObject *>(texture));
        pages.append(map);
    }
    root->setProperty("textPagesOverride", pages);

    if (rigBraceInstanceTableItem) {
        if (auto *table = root->findChild<AssetInstanceTable *>(QStringLiteral("rigBraceInstanceTable")))
            table->copyFrom(rigBraceInstanceTableItem);
    }

    root->setProperty("framedOnce", true);
    if (camera) {
        root->setProperty("ortho", camera->ortho);
        root->setProperty("yaw", camera->yaw);
        root->setProperty("pitch", camera->pitch);
        root->setProperty("dist", camera->dist);
        root->setProperty("target", camera->target);
    } else if (QObject *live = sceneRoot()) {
        for (const char *name : {"ortho", "yaw", "pitch", "dist", "target"})
            root->setProperty(name, live->property(name));
    }

    headlessWidget->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (created) {
        (void)headlessWidget->grabFramebuffer();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    (void)headlessWidget->grabFramebuffer();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QImage image = headlessWidget->grabFramebuffer();
    headlessWidget->hide();
    return image;
}

} // namespace Vorn
