#include "devtools/selftests/SelfTestScene.h"

#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/EquipmentObject.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/ObjectType.h"
#include "scene/data/ObjectTypeResolution.h"
#include "scene/data/SceneGroup.h"
#include "scene/data/StageObject.h"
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

StageObject *SelfTestScene::addStageDeck(const QString &shape, double width, double depth, double x, double y,
                                         double z)
{
    m_document->openTransaction(QStringLiteral("Place Stage Deck"));
    ObjectType *type = ensureObjectType(m_document.get(), QStringLiteral("Stage Deck"));
    auto *equipment = m_document->createObject<EquipmentObject>(nullptr, type);
    equipment->labelAttribute().set(QStringLiteral("Stage Deck"));
    applyTypeSchema(equipment, type);
    equipment->setNumberParameter(QStringLiteral("width"), width);
    equipment->setNumberParameter(QStringLiteral("depth"), depth);
    equipment->setNumberParameter(QStringLiteral("height"), 6000.0);
    equipment->setStringParameter(QStringLiteral("deckShape"), shape);
    equipment->representation2DAttribute().set(AssetInstance::RepresentationParametric);
    equipment->strokeFill().isClosed.set(true);
    equipment->strokeFill().useClassFillColor.set(true);
    equipment->strokeFill().useClassStrokeColor.set(true);
    StageObject *stage = StageObject::create(m_document.get(), equipment, glm::dvec3(x, y, z));
    m_document->commitTransaction();
    if (stage)
        m_view->linkGroupChildren({stage});
    QCoreApplication::processEvents();
    return stage;
}

void SelfTestScene::releaseViewport()
{
    if (!m_viewport)
        return;
    m_viewport->setDocument(nullptr);
    m_viewport->setActiveTool(nullptr);
    m_viewport.reset();
}

Viewport3D *SelfTestScene::makeViewport(const QSize &size, Tool *tool)
{
    m_viewport = std::make_unique<Viewport3D>();
    m_viewport->setAttribute(Qt::WA_DontShowOnScreen);
    m_viewport->resize(size);
    m_viewport->setGridVisible(false);
    if (m_viewport->effectsEnabled())
        m_viewport->setEffectsEnabled(false);
    m_viewport->setCanvasView(m_view.get());
    m_viewport->setDocument(m_document.get());
    if (tool)
        m_viewport->setActiveTool(tool);
    m_viewport->show();
    QCoreApplication::processEvents();
    return m_viewport.get();
}

} // namespace Vorn
