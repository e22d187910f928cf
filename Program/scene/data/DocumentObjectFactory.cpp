#include "scene/data/DocumentObjectFactory.h"

#include <QDebug>
#include <QHash>

#include <algorithm>

namespace Vorn {

namespace {
QHash<QString, DocumentObjectFactory::Creator> &registry()
{
    static QHash<QString, DocumentObjectFactory::Creator> creators;
    return creators;
}
} // namespace

void DocumentObjectFactory::registerType(const QString &typeName, Creator creator)
{
    registry().insert(typeName, std::move(creator));
}

DocumentObject *DocumentObjectFactory::create(const QString &typeName)
{
    const auto &creators = registry();
    auto it = creators.constFind(typeName);
    if (it == creators.cend()) {
        qWarning() << "DocumentObjectFactory: unknown type" << typeName;
        return nullptr;
    }
    return (*it)();
}

DocumentObjectFactory::Creator DocumentObjectFactory::creatorOf(const QString &typeName)
{
    return registry().value(typeName);
}

QStringList DocumentObjectFactory::registeredTypes()
{
    QStringList names = registry().keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace Vorn
