#pragma once

#include "scene/data/UniqueId.h"

#include <QList>
#include <QRandomGenerator>
#include <QRectF>
#include <QString>

#include <functional>

namespace Vorn {

class DesignLayer;
class Document;
class ObjectType;
class SceneObject2D;

// ZOrderView: a named world rectangle the stacking-order test renders after
// every step.
struct ZOrderView
{
    QString name;
    QRectF rect;
};

// ZOrderStep: one edit of the stacking-order test, named; the action changes
// the document (the caller opens the transaction around it).
struct ZOrderStep
{
    QString name;
    std::function<void()> action;
};

// StackMove: the four restacking operations of a design layer.
enum class StackMove { Front, Back, Forward, Backward };

// ZOrderScene: the synthetic drawing of the stacking-order test and its 25
// edits. Every random number comes from one generator with a fixed seed,
// drawn in a fixed order, so two runs of a scene build the same document and
// apply the same edits to the same objects; that is what lets pictures of a
// run be compared with those of an earlier one.
//
// "dense" builds the large scene (four layers, 20,000 shapes); any other
// scene word builds the overlap scene (three layers, 900 shapes). The scene
// refers to the document and must not outlive it; the step actions refer to
// the scene.
class ZOrderScene
{
public:
    ZOrderScene(Document &document, const QString &scene);

    // build: adds the object type, the layers, shapes, lines and texts (in one
    // bulk add) and sets up the two views.
    void build();
    // steps: the 25 edits in order; step 0 ("initial") does nothing.
    [[nodiscard]] QList<ZOrderStep> steps();

    [[nodiscard]] const QList<ZOrderView> &views() const { return m_views; }
    [[nodiscard]] const QList<DesignLayer *> &layers() const { return m_layers; }
    [[nodiscard]] const QList<UniqueId> &opaqueIds() const { return m_opaque; }
    [[nodiscard]] const QList<UniqueId> &translucentIds() const { return m_translucent; }

    // addRandomShape: a rectangle or circle at a random place on the layer,
    // translucent about one time in three.
    void addRandomShape(DesignLayer *layer);
    // pickListedObject: the n-th (from 0) object of the list that the document
    // still holds as a scene object (on the layer, when one is given); a new
    // id that matches nothing when the list runs out first.
    [[nodiscard]] UniqueId pickListedObject(const QList<UniqueId> &ids, int n, DesignLayer *layer) const;
    // restack: moves the listed objects within their own layers.
    void restack(const QList<UniqueId> &ids, StackMove move);

private:
    [[nodiscard]] double draw();
    [[nodiscard]] double rnd(double lo, double hi);
    [[nodiscard]] qint32 randomColour();
    // styleShape: stroke 8, random stroke and fill colours, full or half fill
    // opacity; the id joins the opaque or the translucent list.
    void styleShape(SceneObject2D *shape, bool translucent);
    void addLine(DesignLayer *layer);
    void addText(DesignLayer *layer, const QString &label, double x, double y);
    void addRectangle(DesignLayer *layer, double halfWidth, double halfHeight, double x, double y, bool translucent);
    void addCircle(DesignLayer *layer, double radius, double x, double y, bool translucent);
    [[nodiscard]] UniqueId opaque(int n, DesignLayer *layer = nullptr) const;
    [[nodiscard]] UniqueId translucent(int n, DesignLayer *layer = nullptr) const;

    Document &m_document;
    bool m_dense = false;
    QRandomGenerator m_random;
    ObjectType *m_type = nullptr;
    QList<DesignLayer *> m_layers;
    QList<UniqueId> m_opaque;
    QList<UniqueId> m_translucent;
    double m_halfWidth = 0.0;
    double m_halfHeight = 0.0;
    QList<ZOrderView> m_views;
};

} // namespace Vorn
