#include "devtools/benches/ZOrderScene.h"

#include "scene/data/CircleObject.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/LineObject.h"
#include "scene/data/ObjectType.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/SceneObject2D.h"
#include "scene/data/TextObject.h"

#include <QColor>
#include <QHash>

#include <vector>

namespace Vorn {

namespace {

// The one seed of every run: equal runs build equal documents.
constexpr quint32 kZOrderSceneSeed = 0x5EEDF00Du;
constexpr double kZOrderSceneLineWidth = 40.0 / 3.0;

using ZOrderSceneLayerOp = void (DesignLayer::*)(const std::vector<SceneObject *> &,
                                                 const std::vector<SceneObject *> &);

ZOrderSceneLayerOp zOrderSceneLayerOp(StackMove move)
{
    switch (move) {
    case StackMove::Front:
        return &DesignLayer::bringToFront;
    case StackMove::Back:
        return &DesignLayer::sendToBack;
    case StackMove::Forward:
        return &DesignLayer::bringForward;
    case StackMove::Backward:
        break;
    }
    return &DesignLayer::sendBackward;
}

QString zOrderSceneRichText(const QString &label)
{
    return QStringLiteral("<p>%1</p>").arg(label);
}

} // namespace

ZOrderScene::ZOrderScene(Document &document, const QString &scene)
    : m_document(document)
    , m_dense(scene == QLatin1String("dense"))
    , m_random(kZOrderSceneSeed)
    , m_halfWidth(m_dense ? 1500000.0 : 600000.0)
    , m_halfHeight(m_dense ? 1000000.0 : 400000.0)
{
}

double ZOrderScene::draw()
{
    return m_random.generateDouble();
}

double ZOrderScene::rnd(double lo, double hi)
{
    return lo + draw() * (hi - lo);
}

qint32 ZOrderScene::randomColour()
{
    const int hue = int(draw() * 359.0);
    return qint32(QColor::fromHsv(hue, 200, 230, 255).rgba());
}

void ZOrderScene::build()
{
    m_type = m_document.addObjectTypePath(QStringLiteral("ZORDER-TEST"), nullptr);
    m_document.beginBulkAdd();
    const QStringList names = m_dense ? QStringList{QStringLiteral("Back"), QStringLiteral("Mid"),
                                                    QStringLiteral("Front"), QStringLiteral("Top")}
                                      : QStringList{QStringLiteral("Back"), QStringLiteral("Mid"),
                                                    QStringLiteral("Front")};
    for (const QString &name : names)
        m_layers.append(m_document.addDesignLayer(name));
    const int layerCount = int(m_layers.size());
    const int shapes = m_dense ? 20000 : 900;
    for (int i = 0; i < shapes; ++i)
        addRandomShape(m_layers.at(i % layerCount));
    const int lines = m_dense ? 40 : 12;
    for (int j = 0; j < lines; ++j)
        addLine(m_layers.at(j % layerCount));
    if (!m_dense) {
        for (int j = 0; j < 8; ++j) {
            const QString label = QStringLiteral("Label %1").arg(j);
            const double y = rnd(-m_halfHeight, m_halfHeight);
            const double x = rnd(-m_halfWidth, m_halfWidth);
            addText(m_layers.at(j % layerCount), label, x, y);
        }
    }
    m_document.endBulkAdd();
    const double w = m_halfWidth, h = m_halfHeight;
    m_views = {{QStringLiteral("fit"), QRectF(-w, -h, 2.0 * w, 2.0 * h)},
               {QStringLiteral("zoom"), m_dense ? QRectF(-150000.0, -100000.0, 300000.0, 200000.0)
                                                : QRectF(-200000.0, -130000.0, 400000.0, 260000.0)}};
}

void ZOrderScene::styleShape(SceneObject2D *shape, bool translucent)
{
    shape->strokeFill().strokeWidth.set(8.0);
    shape->strokeFill().strokeColor.set(randomColour());
    shape->strokeFill().fillColor.set(randomColour());
    shape->strokeFill().fillOpacity.set(translucent ? 0.5 : 1.0);
    (translucent ? m_translucent : m_opaque).append(shape->id());
}

void ZOrderScene::addRectangle(DesignLayer *layer, double halfWidth, double halfHeight, double x, double y,
                               bool translucent)
{
    auto *rectangle = m_document.createObject<RectangleObject>(layer, m_type);
    rectangle->corner1Attribute().set(-halfWidth, -halfHeight, 0.0);
    rectangle->corner2Attribute().set(halfWidth, halfHeight, 0.0);
    rectangle->locationAttribute().set(x, y, 0.0);
    styleShape(rectangle, translucent);
}

void ZOrderScene::addCircle(DesignLayer *layer, double radius, double x, double y, bool translucent)
{
    auto *circle = m_document.createObject<CircleObject>(layer, m_type);
    circle->radiusAttribute().set(radius);
    circle->locationAttribute().set(x, y, 0.0);
    styleShape(circle, translucent);
}

void ZOrderScene::addRandomShape(DesignLayer *layer)
{
    const bool translucent = draw() < 0.35;
    const double x = rnd(-m_halfWidth, m_halfWidth);
    const double y = rnd(-m_halfHeight, m_halfHeight);
    if (draw() < 0.5) {
        const double height = rnd(15000.0, 60000.0);
        const double width = rnd(15000.0, 60000.0);
        addRectangle(layer, width / 2.0, height / 2.0, x, y, translucent);
    } else {
        addCircle(layer, rnd(8000.0, 30000.0), x, y, translucent);
    }
}

void ZOrderScene::addLine(DesignLayer *layer)
{
    auto *line = m_document.createObject<LineObject>(layer, m_type);
    const double w = m_halfWidth, h = m_halfHeight;
    if (m_dense) {
        // Lines across the whole height.
        const double x1 = rnd(-w, w);
        const double x2 = rnd(-w, w);
        line->startPointAttribute().set(x2, -h, 0.0);
        line->endPointAttribute().set(x1, h, 0.0);
    } else {
        // Lines across the whole width.
        const double y1 = rnd(-h, h);
        const double y2 = rnd(-h, h);
        line->startPointAttribute().set(-w, y2, 0.0);
        line->endPointAttribute().set(w, y1, 0.0);
    }
    line->strokeFill().strokeWidth.set(kZOrderSceneLineWidth);
    line->strokeFill().strokeColor.set(randomColour());
}

void ZOrderScene::addText(DesignLayer *layer, const QString &label, double x, double y)
{
    auto *text = m_document.createObject<TextObject>(layer, m_type);
    text->richTextAttribute().set(zOrderSceneRichText(label));
    text->fontSizeAttribute().set(48.0);
    text->textColorAttribute().set(qint32(QColor(Qt::white).rgba()));
    text->locationAttribute().set(x, y, 0.0);
}

UniqueId ZOrderScene::pickListedObject(const QList<UniqueId> &ids, int n, DesignLayer *layer) const
{
    int counted = 0;
    for (const UniqueId &id : ids) {
        if (id.isNull())
            continue;
        auto *scene = qobject_cast<SceneObject *>(m_document.findObject(id));
        if (!scene)
            continue;
        if (layer && scene->designLayerLink().target() != layer)
            continue;
        if (counted == n)
            return id;
        ++counted;
    }
    // Matches no object: the edit that uses it changes nothing.
    return UniqueId::create();
}

UniqueId ZOrderScene::opaque(int n, DesignLayer *layer) const
{
    return pickListedObject(m_opaque, n, layer);
}

UniqueId ZOrderScene::translucent(int n, DesignLayer *layer) const
{
    return pickListedObject(m_translucent, n, layer);
}

void ZOrderScene::restack(const QList<UniqueId> &ids, StackMove move)
{
    QList<DesignLayer *> order;
    QHash<DesignLayer *, std::vector<SceneObject *>> groups;
    for (const UniqueId &id : ids) {
        if (id.isNull())
            continue;
        auto *scene = qobject_cast<SceneObject *>(m_document.findObject(id));
        auto *layer = scene ? qobject_cast<DesignLayer *>(scene->designLayerLink().target()) : nullptr;
        if (!layer)
            continue;
        if (!groups.contains(layer))
            order.append(layer);
        groups[layer].push_back(scene);
    }
    const ZOrderSceneLayerOp op = zOrderSceneLayerOp(move);
    for (DesignLayer *layer : std::as_const(order)) {
        std::vector<SceneObject *> members;
        for (const auto &object : m_document.objects()) {
            auto *scene = qobject_cast<SceneObject *>(object.get());
            if (scene && scene->designLayerLink().target() == layer)
                members.push_back(scene);
        }
        (layer->*op)(members, groups.value(layer));
    }
}

QList<ZOrderStep> ZOrderScene::steps()
{
    DesignLayer *first = m_layers.first();
    DesignLayer *second = m_layers.at(1);
    DesignLayer *last = m_layers.last();
    const double w = m_halfWidth, h = m_halfHeight;
    const auto step = [](const char *name, std::function<void()> action) {
        return ZOrderStep{QLatin1String(name), std::move(action)};
    };
    return {
        step("initial", [] {}),
        step("add-opaque-top", [this, last] { addRectangle(last, 60000.0, 40000.0, 20000.0, 10000.0, false); }),
        step("add-translucent-top", [this, last] { addCircle(last, 70000.0, -30000.0, -20000.0, true); }),
        step("add-opaque-into-back",
             [this, first] { addRectangle(first, 75000.0, 45000.0, 60000.0, -40000.0, false); }),
        step("add-translucent-into-mid", [this, second] { addCircle(second, 80000.0, -80000.0, 50000.0, true); }),
        step("front-opaque", [this, second] { restack({opaque(3, second)}, StackMove::Front); }),
        step("front-translucent", [this, second] { restack({translucent(2, second)}, StackMove::Front); }),
        step("back-opaque", [this, last] { restack({opaque(5, last)}, StackMove::Back); }),
        step("back-translucent", [this, last] { restack({translucent(4, last)}, StackMove::Back); }),
        step("forward-3", [this] { restack({opaque(7), opaque(18), opaque(29)}, StackMove::Forward); }),
        step("backward-3",
             [this] { restack({translucent(9), translucent(22), translucent(35)}, StackMove::Backward); }),
        step("move-to-back-layer",
             [this, first, last] {
                 if (auto *scene = qobject_cast<SceneObject *>(m_document.findObject(opaque(8, last))))
                     scene->designLayerLink().set(first);
             }),
        step("delete-5",
             [this] {
                 const QList<UniqueId> ids{opaque(20), opaque(37), opaque(54), translucent(20), translucent(37)};
                 m_document.removeObjects(ids);
             }),
        step("undo-delete", [this] { m_document.undo(); }),
        step("undo-move-layer", [this] { m_document.undo(); }),
        step("opacity-flip",
             [this, second] {
                 if (auto *shape = qobject_cast<SceneObject2D *>(m_document.findObject(opaque(10, second))))
                     shape->strokeFill().fillOpacity.set(0.5);
             }),
        step("bulk-add-60",
             [this] {
                 for (int i = 0; i < 60; ++i)
                     addRandomShape(m_layers.at(i % int(m_layers.size())));
             }),
        step("bulk-front-150",
             [this] {
                 QList<UniqueId> translucentPicks;
                 for (int n = 1; n <= 148; n += 3)
                     translucentPicks.append(translucent(n));
                 QList<UniqueId> ids;
                 for (int n = 1; n <= 298; n += 3)
                     ids.append(opaque(n));
                 ids.append(translucentPicks);
                 restack(ids, StackMove::Front);
             }),
        step("add-oversized-line",
             [this, second, w, h] {
                 auto *line = m_document.createObject<LineObject>(second, m_type);
                 line->startPointAttribute().set(-w, -h, 0.0);
                 line->endPointAttribute().set(w, h, 0.0);
                 line->strokeFill().strokeWidth.set(kZOrderSceneLineWidth);
                 line->strokeFill().strokeColor.set(randomColour());
             }),
        step("add-text", [this, last] { addText(last, QStringLiteral("Added"), 0.0, 0.0); }),
        step("hide-object",
             [this, last] {
                 if (auto *scene = qobject_cast<SceneObject *>(m_document.findObject(opaque(12, last))))
                     scene->visibleAttribute().set(false);
             }),
        step("show-object",
             [this, last] {
                 if (auto *scene = qobject_cast<SceneObject *>(m_document.findObject(opaque(12, last))))
                     scene->visibleAttribute().set(true);
             }),
        step("resize-rect",
             [this, second] {
                 if (auto *rectangle = qobject_cast<RectangleObject *>(m_document.findObject(opaque(1, second))))
                     rectangle->corner2Attribute().set(rectangle->corner2Attribute().get() * 1.5);
             }),
        step("undo-resize", [this] { m_document.undo(); }),
        step("redo-resize", [this] { m_document.redo(); }),
    };
}

} // namespace Vorn
