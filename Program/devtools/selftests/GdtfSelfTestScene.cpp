#include "devtools/selftests/GdtfSelfTestScene.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/AssetInstance.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/LightingDevice.h"

#include <QCoreApplication>

namespace Vorn {

GdtfSelfTestScene::GdtfSelfTestScene()
    : m_document(std::make_unique<Document>())
{
    auto owned = std::make_unique<GeneralSceneDescription>();
    owned->labelAttribute().set(QStringLiteral("Model"));
    auto *model = static_cast<GeneralSceneDescription *>(m_document->addObject(std::move(owned)));
    m_document->setActiveContainer(model);
    m_document->setActiveDesignLayer(m_document->addDesignLayer(QStringLiteral("Layer 1")));
    m_view = std::make_unique<Canvas2DView>();
    m_view->chromeSuppressed = true;
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->setDocument(m_document.get());
    m_view->setCanvas(model);
    QCoreApplication::processEvents();
}

GdtfSelfTestScene::~GdtfSelfTestScene()
{
    m_view->setDocument(nullptr);
    m_view.reset();
    m_document.reset();
}

LightingDevice *GdtfSelfTestScene::lastDevice() const
{
    LightingDevice *found = nullptr;
    for (const auto &object : m_document->objects()) {
        if (auto *device = qobject_cast<LightingDevice *>(object.get()))
            found = device;
    }
    return found;
}

AssetInstance *GdtfSelfTestScene::lastSymbol() const
{
    AssetInstance *found = nullptr;
    for (const auto &object : m_document->objects()) {
        if (auto *instance = qobject_cast<AssetInstance *>(object.get()))
            found = instance;
    }
    return found;
}

} // namespace Vorn
