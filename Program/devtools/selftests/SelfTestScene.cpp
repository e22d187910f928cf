#include "devtools/selftests/SelfTestScene.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneGroup.h"
#include "view3d/host/Viewport3D.h"

#include <QCoreApplication>

namespace Vorn {

SelfTestScene::SelfTestScene()
    : m_document(std::make_unique<Document>())
{
    auto owned = std::make_unique<GeneralSceneDescription>();
    owned->labelAttribute().set(QStringLiteral("Model"));
    auto *model = static_cast<GeneralSceneDescription *>(m_document->addObject(std::move(owned)));
    m_document->setActiveContainer(model);
    m_document->setActiveDesignLayer(m_document->addDesignLayer(QStringLiteral("Layer 1")));
    m_view = std::make_unique<Canvas2DView>();
    m_view->setAttribute(Qt::WA_DontShowOnScreen);
    m_view->setDocument(m_document.get());
    m_view->setCanvas(model);
    QCoreApplication::processEvents();
}

SelfTestScene::~SelfTestScene()
{
    if (m_viewport)
        m_viewport->setDocument(nullptr);
    if (m_view)
        m_view->setDocument(nullptr);
    m_viewport.reset();
    m_view.reset();
    m_document.reset();
}

SceneGroup *SelfTestScene::groupObjects(const QList<SceneObject *> &objects)
{
    m_document->openTransaction(QStringLiteral("Group"));
    auto *group = m_document->createObject<SceneGroup>();
    for (SceneObject *object : objects)
        group->appendChild(object);
    m_document->commitTransaction();
    m_view->linkGroupChildren({group});
    QCoreApplication::processEvents();
    return group;
}

Viewport3D *SelfTestScene::makeViewport()
{
    m_viewport = std::make_unique<Viewport3D>();
    m_viewport->setAttribute(Qt::WA_DontShowOnScreen);
    m_viewport->resize(1280, 960);
    m_viewport->setGridVisible(false);
    if (m_viewport->effectsEnabled())
        m_viewport->setEffectsEnabled(false);
    m_viewport->setCanvasView(m_view.get());
    m_viewport->setDocument(m_document.get());
    m_viewport->show();
    QCoreApplication::processEvents();
    return m_viewport.get();
}

} // namespace Vorn
