#include "ops/TransformOperations.h"

#include "ops/OperationStep.h"
#include "ops/RigAttachmentCopy.h"
#include "ops/SceneShapeQueries.h"

#include "scene/data/Document.h"
#include "scene/data/SceneObject.h"
#include "scene/data/SceneTransform.h"

#include <QSet>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace Vorn::Ops {

namespace {

// The scene objects of the list in input order, repeats kept.
QList<SceneObject *> transformSceneObjects(const QList<DocumentObject *> &objects)
{
    QList<SceneObject *> out;
    out.reserve(objects.size());
    for (DocumentObject *object : objects) {
        if (auto *scene = qobject_cast<SceneObject *>(object))
            out.append(scene);
    }
    return out;
}

glm::dmat4 transformTranslation(const glm::dvec3 &v)
{
    glm::dmat4 m(1.0);
    m[3] = glm::dvec4(v, 1.0);
    return m;
}

// T(p) * X * T(-p): the linear map X about the pivot p.
glm::dmat4 transformAboutPivot(const glm::dmat3 &linear, const glm::dvec3 &pivot)
{
    return transformTranslation(pivot) * glm::dmat4(linear) * transformTranslation(-pivot);
}

glm::dvec3 transformPivot(const QList<SceneObject *> &targets, const std::optional<glm::dvec3> &pivot)
{
    return pivot ? *pivot : objectsCentroid(targets);
}

QString transformUndoText(const char *base, TransformSpace space)
{
    QString text = QString::fromLatin1(base);
    if (space == TransformSpace::Local)
        text += QStringLiteral(" (Local)");
    return text;
}

// The shared frame of translate, rotate and scale: the targets, the step, and
// either the local edit of each target or one world matrix for all of them.
template <typename LocalEdit, typename WorldMatrix>
bool transformRun(Document *document, const QList<DocumentObject *> &objects, const char *undoBase,
                  TransformSpace space, LocalEdit localEdit, WorldMatrix worldMatrix)
{
    if (!document)
        return false;
    const QList<SceneObject *> targets = transformTargets(objects);
    if (targets.isEmpty())
        return false;
    OperationStep step(*document, transformUndoText(undoBase, space));
    if (space == TransformSpace::Local) {
        for (SceneObject *target : targets)
            localEdit(target);
    } else {
        const glm::dmat4 matrix = worldMatrix(targets);
        for (SceneObject *target : targets)
            applyWorldMatrix(target, matrix);
    }
    step.commit();
    return true;
}

} // namespace

QList<SceneObject *> transformTargets(const QList<DocumentObject *> &objects)
{
    QList<SceneObject *> unique;
    QSet<const SceneObject *> set;
    for (SceneObject *object : transformSceneObjects(objects)) {
        if (object->layerLocked() || set.contains(object))
            continue;
        set.insert(object);
        unique.append(object);
    }
    QList<SceneObject *> out;
    out.reserve(unique.size());
    for (SceneObject *object : std::as_const(unique)) {
        bool carried = false;
        // The chain of placement parents (the host an object hangs on, else its
        // group): a selected parent already carries the object, and moving it
        // again would move it twice. Bounded: a (wrong) cycle must not hang.
        const SceneObject *parent = object->placementParent();
        for (int guard = 0; parent && guard < 256 && !carried; ++guard) {
            carried = parent != object && set.contains(parent);
            parent = parent->placementParent();
        }
        if (!carried)
            out.append(object);
    }
    return out;
}

void applyWorldMatrix(SceneObject *object, const glm::dmat4 &matrix)
{
    if (!object)
        return;
    object->setWorldMatrix(matrix * object->worldMatrix());
}

glm::dmat4 reflectionMatrix(const glm::dvec3 &planePoint, const glm::dvec3 &planeNormal)
{
    const double length = glm::length(planeNormal);
    if (length < 1e-12)
        return glm::dmat4(1.0);
    const glm::dvec3 n = planeNormal / length;
    glm::dmat4 m(glm::dmat3(1.0) - 2.0 * glm::outerProduct(n, n));
    m[3] = glm::dvec4(2.0 * glm::dot(planePoint, n) * n, 1.0);
    return m;
}

bool translate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &vector,
               TransformSpace space)
{
    return transformRun(document, objects, "Transform Translate", space,
                        [&vector](SceneObject *target) {
                            target->locationAttribute().set(target->locationAttribute().get() + vector);
                        },
                        [&vector](const QList<SceneObject *> &) { return transformTranslation(vector); });
}

bool rotate(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &angles,
            TransformSpace space, std::optional<glm::dvec3> pivot)
{
    return transformRun(document, objects, "Transform Rotate", space,
                        [&angles](SceneObject *target) {
                            target->rotationAttribute().set(target->rotationAttribute().get() + angles);
                        },
                        [&angles, &pivot](const QList<SceneObject *> &targets) {
                            return transformAboutPivot(rotationMatrix(angles), transformPivot(targets, pivot));
                        });
}

bool scale(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &factors,
           TransformSpace space, std::optional<glm::dvec3> pivot)
{
    // Written as "not above 0" so that NaN factors are refused too.
    if (!(factors.x > 0.0) || !(factors.y > 0.0) || !(factors.z > 0.0))
        return false;
    return transformRun(document, objects, "Transform Scale", space,
                        [&factors](SceneObject *target) {
                            target->scaleAttribute().set(target->scaleAttribute().get() * factors);
                        },
                        [&factors, &pivot](const QList<SceneObject *> &targets) {
                            const glm::dmat3 linear(glm::dvec3(factors.x, 0.0, 0.0), glm::dvec3(0.0, factors.y, 0.0),
                                                    glm::dvec3(0.0, 0.0, factors.z));
                            return transformAboutPivot(linear, transformPivot(targets, pivot));
                        });
}

QList<SceneObject *> duplicate(Document *document, const QList<DocumentObject *> &objects,
                               const glm::dvec3 &offset)
{
    QList<SceneObject *> copies;
    if (!document)
        return copies;
    const QList<SceneObject *> sources = transformSceneObjects(objects);
    if (sources.isEmpty())
        return copies;
    OperationStep step(*document, QStringLiteral("Duplicate"));
    QList<CopyPair> pairs;
    pairs.reserve(sources.size());
    copies.reserve(sources.size());
    const bool move = offset != glm::dvec3(0.0);
    for (SceneObject *source : sources) {
        SceneObject *copy = source->clone(document);
        if (!copy)
            continue;
        if (move)
            copy->locationAttribute().set(copy->locationAttribute().get() + offset);
        copies.append(copy);
        pairs.append(CopyPair(source, copy));
    }
    fixUpRigAttachmentsAfterCopy(document, pairs);
    step.commit();
    return copies;
}

QList<SceneObject *> array(Document *document, const QList<DocumentObject *> &objects, const glm::dvec3 &step,
                           int count)
{
    QList<SceneObject *> copies;
    if (!document || count <= 0)
        return copies;
    const QList<SceneObject *> sources = transformSceneObjects(objects);
    if (sources.isEmpty())
        return copies;
    OperationStep undoStep(*document, QStringLiteral("Array"));
    const QList<RigAttachmentRecord> attachments = collectRigAttachments(document, sources);
    copies.reserve(sources.size() * qsizetype(count));
    for (int k = 1; k <= count; ++k) {
        QList<CopyPair> pass;
        pass.reserve(sources.size());
        for (SceneObject *source : sources) {
            SceneObject *copy = source->clone(document);
            if (!copy)
                continue;
            copy->locationAttribute().set(copy->locationAttribute().get() + double(k) * step);
            copies.append(copy);
            pass.append(CopyPair(source, copy));
        }
        relinkCopiedRigAttachments(document, pass, attachments);
    }
    undoStep.commit();
    return copies;
}

QList<SceneObject *> mirror(Document *document, const QList<DocumentObject *> &objects,
                            const glm::dvec3 &planePoint, const glm::dvec3 &planeNormal, bool copy)
{
    QList<SceneObject *> out;
    if (!document || glm::length(planeNormal) < 1e-12)
        return out;
    const QList<SceneObject *> sources = transformSceneObjects(objects);
    if (sources.isEmpty())
        return out;
    const glm::dmat4 reflection = reflectionMatrix(planePoint, planeNormal);
    OperationStep step(*document, QStringLiteral("Mirror"));
    QList<CopyPair> pairs;
    out.reserve(sources.size());
    for (SceneObject *source : sources) {
        SceneObject *target = source;
        if (copy) {
            target = source->clone(document);
            if (!target)
                continue;
            pairs.append(CopyPair(source, target));
        }
        target->setLocalTransform(decomposeTransform(reflection * transformMatrix(target->localTransform())));
        out.append(target);
    }
    fixUpRigAttachmentsAfterCopy(document, pairs);
    step.commit();
    return out;
}

} // namespace Vorn::Ops
