#include "scene/data/TextSizeScale.h"

#include "scene/data/Asset.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/DimensionObject.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/SceneObject.h"
#include "scene/data/TextObject.h"

#include <QRegularExpression>

namespace Vorn {

namespace {

constexpr double kTextScalePaper = 254.0 / 72.0;
constexpr double kTextScaleModel = 254.0;
// The asset walk visits the object and 63 ancestors.
constexpr int kTextScaleAssetWalk = 64;
// Bounds the walk to the top, so a cycle of "ParentGroup" links ends.
constexpr int kTextScaleTopWalk = 256;

const SceneObject *textScaleParent(const SceneObject *object)
{
    return qobject_cast<const SceneObject *>(object->parentGroupLink().target());
}

double textScaleMigratedSize(double size)
{
    return size > 0.0 ? size * 72.0 : 864.0;
}

} // namespace

bool isPaperworkText(const DocumentObject *object)
{
    if (!object)
        return false;
    if (const auto *scene = qobject_cast<const SceneObject *>(object)) {
        const SceneObject *current = scene;
        for (int visited = 0; current && visited < kTextScaleAssetWalk; ++visited) {
            if (const auto *asset = qobject_cast<const Asset *>(current->parentAssetLink().target())) {
                if (asset->isTitleBlockPartAttribute().get() || asset->isDataTagStyleAttribute().get())
                    return true;
                break;
            }
            current = textScaleParent(current);
        }
        current = scene;
        for (int visited = 0; current && visited < kTextScaleTopWalk; ++visited) {
            if (qobject_cast<const DataTagInstance *>(current))
                return true;
            current = textScaleParent(current);
        }
    }
    if (Document *document = object->document()) {
        // containerOf only reads; it takes a mutable pointer for its callers that edit.
        const auto *container
            = qobject_cast<const GeneralSceneDescription *>(document->containerOf(const_cast<DocumentObject *>(object)));
        if (container && !container->isModelSpace())
            return true;
    }
    return false;
}

double textSizeScale(const DocumentObject *object)
{
    return isPaperworkText(object) ? kTextScalePaper : kTextScaleModel;
}

double textPointScale(const DocumentObject *object)
{
    return isPaperworkText(object) ? 1.0 / 72.0 : 1.0;
}

double canvasTextSizeScale(const DocumentObject *container)
{
    const auto *scene = qobject_cast<const GeneralSceneDescription *>(container);
    return scene && !scene->isModelSpace() ? kTextScalePaper : kTextScaleModel;
}

void migrateFontSizePoints(DocumentObject *object)
{
    if (auto *text = qobject_cast<TextObject *>(object)) {
        text->fontSizeAttribute().set(textScaleMigratedSize(text->fontSizeAttribute().get()));
        static const QRegularExpression pointSize(QStringLiteral("font-size\\s*:\\s*([0-9]*\\.?[0-9]+)\\s*pt"));
        const QString &rich = text->richTextAttribute().get();
        QString out;
        out.reserve(rich.size());
        qsizetype copied = 0;
        QRegularExpressionMatchIterator it = pointSize.globalMatch(rich);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(rich).mid(copied, m.capturedStart() - copied);
            out += QStringLiteral("font-size:%1pt").arg(m.captured(1).toDouble() * 72.0, 0, 'g', 6);
            copied = m.capturedEnd();
        }
        out += QStringView(rich).mid(copied);
        text->richTextAttribute().set(out);
    } else if (auto *dimension = qobject_cast<DimensionObject *>(object)) {
        dimension->fontSizeAttribute().set(textScaleMigratedSize(dimension->fontSizeAttribute().get()));
    }
}

void migratePaperworkFontSizes(Document *document)
{
    if (!document)
        return;
    GeneralSceneDescription *modelSpace = nullptr;
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        auto *scene = qobject_cast<GeneralSceneDescription *>(object.get());
        if (scene && scene->paperSetupAttribute().targetId().isNull()) {
            modelSpace = scene;
            break;
        }
    }
    if (!modelSpace || modelSpace->paperTextScaleAttribute().get() > 0)
        return;
    const bool wasReplaying = document->replaying;
    document->replaying = true;
    for (const std::unique_ptr<DocumentObject> &object : document->objects()) {
        if (isPaperworkText(object.get()))
            migrateFontSizePoints(object.get());
    }
    modelSpace->paperTextScaleAttribute().set(1);
    document->replaying = wasReplaying;
}

} // namespace Vorn
