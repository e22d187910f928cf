#pragma once

#include "scene/data/DocumentObject.h"

#include <vector>

namespace Vorn {

class SceneObject;

// DesignLayer: a named, non-drawn object that scene objects are placed on. Its
// "Visibility" scales the opacity of its objects, "Locked" makes them not
// editable, and "StackOrder" places the layer among the other layers.
//
// The layer also hands out sort keys for new objects on it. The last key issued
// is cached in memory only (never saved, copied or recorded), so a bulk creation
// or a load scans the document once per layer instead of once per object; only
// the layer's own restack methods drop the cache.
class DesignLayer : public DocumentObject
{
    Q_OBJECT

public:
    DesignLayer();

    QString typeName() const override { return QStringLiteral("DesignLayer"); }

    // The key for a new object on this layer: the key after the greatest key on
    // the layer (scanned once, on the first request) or after the last key issued.
    // Writes nothing; the caller stores the key. `document` may be null, in which
    // case nothing is scanned but the cache still becomes valid.
    QString nextSortKey(Document *document);
    // takeSortKeys: what count calls of nextSortKey hand out, at once: returns the
    // key before the first of them; the k-th (from 1) is sortKeyAdvance(that, k).
    QString takeSortKeys(Document *document, qint64 count);

    // primeSortKeyCaches: does at once, over the pool, the scan that nextSortKey
    // would do on its first request, for every layer whose cache is not valid and
    // that holds an object without a key (the layers a pass of ensureSortKey over
    // the document is about to ask). The load calls it before that pass, so a
    // large document is not walked once more on the calling thread. Layers that
    // will not be asked keep their cache as it is.
    static void primeSortKeyCaches(Document *document);

    // The free restack operations of the same names, followed by dropping the key
    // cache (also when the operation throws). They do not check that the objects
    // lie on this layer.
    void bringToFront(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
    void sendToBack(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
    void bringForward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);
    void sendBackward(const std::vector<SceneObject *> &members, const std::vector<SceneObject *> &selected);

    AttributeString &nameAttribute() { return m_name; }
    AttributeString &descriptionAttribute() { return m_description; }
    AttributeFloat &visibilityAttribute() { return m_visibility; }
    AttributeBool &lockedAttribute() { return m_locked; }
    AttributeInt &stackOrderAttribute() { return m_stackOrder; }
    AttributeFloat &designLayerScaleAttribute() { return m_designLayerScale; }
    AttributeString &layerTypeAttribute() { return m_type; }
    QString name() const { return m_name.get(); }
    double visibility() const { return m_visibility.get(); }
    bool isLocked() const { return m_locked.get(); }
    qint32 stackOrder() const { return m_stackOrder.get(); }
    double designLayerScale() const { return m_designLayerScale.get(); }

    // The key cache: the last key issued (or the greatest found by the scan),
    // meaningful only while sortKeyCacheValid is true.
    QString sortKeyCache;
    bool sortKeyCacheValid = false;

private:
    // Makes the key cache valid: the greatest key on the layer, by one walk over
    // the document, unless it is valid already.
    void fillSortKeyCache(Document *document);

    AttributeString m_name;
    AttributeString m_description;
    AttributeFloat m_visibility;
    AttributeBool m_locked;
    AttributeInt m_stackOrder;
    AttributeFloat m_designLayerScale; // N of the drawing scale 1:N
    AttributeString m_type;            // free category text
};

} // namespace Vorn
