#include "io/gdtf/GdtfMeshMap.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Vorn {

QHash<QString, QString> parseGdtfMeshMap(const QString &text)
{
    QHash<QString, QString> map;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), it.value().toString());
    return map;
}

} // namespace Vorn
