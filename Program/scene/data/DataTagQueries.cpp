#include "scene/data/DataTagQueries.h"

#include "scene/data/Asset.h"
#include "scene/data/DataTag.h"
#include "scene/data/DataTagInstance.h"
#include "scene/data/Document.h"
#include "scene/data/LeaderSettings.h"
#include "scene/data/ObjectType.h"
#include "scene/data/TextObject.h"

namespace Vorn {

namespace {

// A recorded copy of one attribute value between objects that both have it.
void dataTagCopyAttribute(const DocumentObject &from, DocumentObject &to, const QString &name)
{
    const Attribute *source = from.attribute(name);
    Attribute *target = to.attribute(name);
    if (!source || !target || source->typeName() != target->typeName() || source->value() == target->value())
        return;
    target->notifyBeforeChange();
    target->setValue(source->value());
    target->notifyAfterChange();
}

QString dataTagStringOf(const DocumentObject &object, const char *name)
{
    const auto *text = dynamic_cast<const AttributeString *>(object.attribute(QLatin1String(name)));
    return text ? text->get() : QString();
}

} // namespace

bool isDataTagStyle(const Asset *asset)
{
    const auto *flag = asset ? dynamic_cast<const AttributeBool *>(asset->attribute(QStringLiteral("IsDataTagStyle")))
                             : nullptr;
    return flag && flag->get();
}

bool tagStyleAppliesTo(const Asset *style, DocumentObject *object)
{
    if (!style)
        return false;
    const QString appliesTo = dataTagStringOf(*style, "TagAppliesTo").trimmed();
    if (appliesTo.isEmpty() || !object)
        return true;
    auto *scene = qobject_cast<SceneObject *>(object);
    auto *type = scene ? qobject_cast<ObjectType *>(scene->objectTypeLink().target()) : nullptr;
    if (!type)
        return false;
    if (type->path().contains(appliesTo, Qt::CaseInsensitive))
        return true;
    return type->label().compare(appliesTo, Qt::CaseInsensitive) == 0;
}

QList<DataTagInstance *> findDataTags(Document *document, DocumentObject *object, const Asset *style)
{
    QList<DataTagInstance *> out;
    if (!document || !object)
        return out;
    document->rebuildLinkIndexIfDirty();
    for (const UniqueId &referrer : document->linkIndex().referrersOf(object->id())) {
        auto *tag = qobject_cast<DataTagInstance *>(document->findObject(referrer));
        if (tag && tag->targetObjectLink().targetId() == object->id()
            && (!style || tag->styleLink().targetId() == style->id()))
            out.append(tag);
    }
    return out;
}

bool migrateDataTagStyle(Document *document, Asset *style)
{
    if (!document || !document->hasOpenTransaction() || !isDataTagStyle(style)
        || style->dataTagStyleFormatAttribute().get() != 0)
        return false;
    DataTag *single = nullptr;
    for (DocumentObject *child : style->childObjectsAttribute().targets()) {
        if ((single = qobject_cast<DataTag *>(child)))
            break;
    }
    if (!single) {
        style->dataTagStyleFormatAttribute().set(1);
        return true;
    }

    auto *text = document->createObject<TextObject>();
    for (const char *name : {"Location", "Width", "Height", "FontSize", "FontFamily", "FontBold", "FontItalic",
                             "TextColor", "Alignment"})
        dataTagCopyAttribute(*single, *text, QLatin1String(name));
    QString field = dataTagStringOf(*single, "AttributeName");
    if (field.isEmpty())
        field = QStringLiteral("Label");
    QString pattern = dataTagStringOf(*single, "FormatString");
    if (pattern.isEmpty())
        pattern = QStringLiteral("{value}");
    pattern.replace(QStringLiteral("{value}"), QStringLiteral("{object.%1}").arg(field));
    text->richTextAttribute().set(QStringLiteral("<p>") + pattern.toHtmlEscaped() + QStringLiteral("</p>"));
    text->parentAssetLink().set(style);
    style->childObjectsAttribute().append(text);

    LeaderSettings leader = readLeaderSettings(style->tagLeader());
    const auto *showLeader = dynamic_cast<const AttributeBool *>(single->attribute(QStringLiteral("ShowLeader")));
    leader.objectEnd = showLeader && showLeader->get() ? 1 : 0;
    const auto *lineColor = dynamic_cast<const AttributeInt *>(single->attribute(QStringLiteral("LineColor")));
    leader.strokeColor = (lineColor ? quint32(lineColor->get()) : 0u) | 0xff000000u;
    writeLeaderSettings(style->tagLeader(), leader);

    style->childObjectsAttribute().remove(single);
    document->removeObjects({single->id()});
    style->dataTagStyleFormatAttribute().set(1);
    return true;
}

} // namespace Vorn
